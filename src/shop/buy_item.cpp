// The purchase dialog on row 23 of the category screen.
#include "shop/buy_item.h"

#include <optional>

#include "console/line_input.h"
#include "console/number_form.h"
#include "money/money_line.h"

namespace quorven {
namespace {

// The refusal every dialog message shares: bell, the text at row 23, column 32,
// and a pause during which no key is read.
void ShowRefusal(Run& run, std::string_view message) {
  Beep(run.Host);
  run.Console.MoveCursor(23, 32);
  run.Console.WriteText(message);
  run.Host.Pause(PauseLength::Medium);
}

// What the purchase would leave behind, or nothing when a value cannot be held
// in single precision (an enormous quantity, price or cost).
struct Purchase {
  float Cost = 0;
  float FundsLeft = 0;
};

std::optional<Purchase> PricePurchase(long double price, float quantity, float funds) {
  std::optional<float> cost = ToSingle(price * quantity);
  if (!cost) return std::nullopt;
  std::optional<float> left = ToSingle(static_cast<long double>(funds) - *cost);
  if (!left) return std::nullopt;
  return Purchase{*cost, *left};
}

}  // namespace

void BuyItem(Run& run, int item) {
  // A fractional answer of at most one half names no item.
  if (item < 1 || item > kMaxItems) return;
  Console& screen = run.Console;
  const Catalogue& shop = run.Catalogue;
  const std::string& name = run.ScreenItemNames[item];
  const long double price = NumberFromText(run.ScreenItemPrices[item]);

  for (;;) {
    screen.SetTextColor(shop.ForeColor);
    screen.MoveCursor(23, 32);
    screen.WriteText("  NUMBER WANTED:");
    screen.SetTextColor(shop.AccentColor);
    screen.MoveCursor(23, 49);
    const std::optional<float> quantity = ToSingle(ReadNumberEntry(screen, run.Host));
    screen.SetTextColor(shop.ForeColor);
    screen.MoveCursor(23, 49);
    screen.WriteText("   ");
    if (quantity && *quantity == 0) return;

    std::optional<Purchase> purchase;
    if (quantity) purchase = PricePurchase(price, *quantity, run.Funds);
    const RecordSearch search = FindPurchaseRecord(run.PurchaseList, name, run.CurrentCategory);
    std::optional<float> recorded = quantity;
    if (quantity && search.Found)
      recorded = ToSingle(static_cast<long double>(run.PurchaseList.Slot(search.Slot).Quantity) + *quantity);

    // A cost beyond Funds, or any value too large to hold, is refused alike.
    if (!purchase || !recorded || run.Funds < purchase->Cost) {
      ShowRefusal(run, "INSUFFICENT FUNDS!");
      screen.MoveCursor(23, 32);
      screen.WriteText(std::string(18, ' '));
      continue;
    }
    if (!search.Found && run.PurchaseList.Full()) {
      // The prompt's label covers the message when it comes back.
      ShowRefusal(run, "LIST FULL!      ");
      return;
    }

    if (search.Found)
      run.PurchaseList.Slot(search.Slot).Quantity = *recorded;
    else
      run.PurchaseList.Records.push_back(PurchaseRecord{*recorded, name, run.CurrentCategory});
    run.Funds = purchase->FundsLeft;
    ShowMoneyLine(run);
    return;
  }
}

}  // namespace quorven
