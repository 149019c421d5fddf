// The coins a gold piece is worth, by the rules the referee plays.
#pragma once

namespace quorven {

// First edition counts 20 silver and 200 copper to the gold piece; second
// edition 10 and 100. Platinum (5 gold) and electrum (half a gold) are the same in both.
enum class CoinEdition { First, Second };

struct CoinRates {
  int SilverPerGold;
  int CopperPerGold;
};

constexpr CoinRates RatesOf(CoinEdition edition) {
  return edition == CoinEdition::Second ? CoinRates{10, 100} : CoinRates{20, 200};
}

}  // namespace quorven
