// A shop in colours unlike the defaults (7 and 15) and unlike each other, so
// that a screen check tells text in the shop's colour from text in its accent.
#pragma once

#include <utility>
#include <vector>

#include "support/screen_grid.h"
#include "support/session.h"

namespace quorven::testing {

inline constexpr int kShopFore = 3;
inline constexpr int kShopAccent = 14;

// For the expected screens: 'f' the shop's text colour, 'a' its accent.
inline const Looks kShopLooks = {{'f', Look{.Fore = kShopFore}}, {'a', Look{.Fore = kShopAccent}}};

inline ShopSpec ColouredShop(std::vector<CategorySpec> categories = {}) {
  ShopSpec shop;
  shop.ForeColor = kShopFore;
  shop.AccentColor = kShopAccent;
  shop.Categories = std::move(categories);
  return shop;
}

}  // namespace quorven::testing
