// Fuzzes a whole run in memory: any keys, the quit, display and return letters,
// signs, points and exponents included, through every screen and dialog of a
// small shop with awkward items, and a printer that sometimes times out.
//
// Input: one byte a key. CR and LF are Enter; bytes 0x80-0x8F are the cursor and
// function keys; 0xF0-0xFF make the printer refuse the next job; any other byte
// is the key of that code.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/keys.h"
#include "run/run_state.h"
#include "support/session.h"

namespace {

using quorven::testing::Session;

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

quorven::testing::ShopSpec AwkwardShop() {
  quorven::testing::ShopSpec shop;
  shop.ForeColor = 11;
  shop.AccentColor = 30;
  // Names inside other names, the same name in two categories, prices with a
  // point, an exponent, a sign, a base, a blank, none, and one near the top of
  // the single range.
  shop.Categories.push_back({"Tools",
                             {"Rope=1", "Rope ladder=.5^long", "Nail= .5", "Huge=3e38", "Free=", "Minus=-.5",
                              "Hex=&H10", "Exp=1D2", "Tiny=1e-40"}});
  shop.Categories.push_back({"Again", {"Rope=2", "=3", "Sack=^x"}});
  std::vector<std::string> many;
  for (int k = 1; k <= 50; ++k) many.push_back("Item number " + std::to_string(k) + "=" + std::to_string(k) + ".25");
  shop.Categories.push_back({"A long title that runs past the money line of this screen", many});
  shop.Categories.push_back({"Empty", {}});
  return shop;
}

int KeyOf(uint8_t byte) {
  static const int kSpecial[] = {
      quorven::kKeyLeft,      quorven::kKeyRight,  quorven::kKeyUp,       quorven::kKeyDown,
      quorven::kKeyHome,      quorven::kKeyEnd,    quorven::kKeyPageUp,   quorven::kKeyPageDown,
      quorven::kKeyInsert,    quorven::kKeyDelete, quorven::kKeyFunction, quorven::kKeyOther,
      quorven::kKeyBackspace, quorven::kKeyRubout, quorven::kKeyEscape,   quorven::kKeyTab};
  if (byte == '\r' || byte == '\n') return quorven::kKeyEnter;
  if (byte >= 0x80 && byte <= 0x8F) return kSpecial[byte - 0x80];
  return byte;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const quorven::testing::ShopSpec shop = AwkwardShop();
  Session session(shop);
  for (size_t k = 0; k < size; ++k) {
    if (data[k] >= 0xF0)
      session.host.PrinterAnswers.push_back(quorven::PrintResult::Refused("No default destination."));
    else
      session.host.Press(KeyOf(data[k]));
  }
  const quorven::Run& run = session.run;
  session.host.BeforeKey = [&] {
    const quorven::Console& screen = run.Console;
    Check(screen.CursorRow() >= 1 && screen.CursorRow() <= quorven::kRows, "cursor row on the screen");
    Check(screen.CursorColumn() >= 1 && screen.CursorColumn() <= quorven::kColumns, "cursor column on the screen");
    Check(run.PurchaseList.Records.size() <= quorven::kPurchaseListCapacity, "at most 1500 records");
    Check(std::isfinite(run.Funds), "funds stay finite: a purchase beyond the range is refused");
  };
  session.Play("");
  return 0;
}
