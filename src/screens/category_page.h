// The page of a category screen: its items as the screen lists them and its dialogs ask about them.
#pragma once

#include <array>

#include "catalogue/catalogue.h"
#include "catalogue/item_line.h"

namespace quorven {

// The items of the category on show, split from its item lines and numbered
// from 1 as the screen numbers them; the purchase and the return dialog take
// an item's name, price and note from here alike.
struct CategoryPage {
  int Category = 0;                            // its number on the main menu, which its purchase records keep
  int Count = 0;                               // the items shown: those before the category's first empty item line
  std::array<ItemParts, kMaxItems + 1> Items;  // entry 0 and those past Count stay empty
};

}  // namespace quorven
