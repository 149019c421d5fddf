// The purchase dialog on row 23 of the category screen.
#include "screens/buy_item.h"

#include <optional>
#include <string>
#include <string_view>

#include "console/line_input.h"
#include "console/number_form.h"
#include "screens/dialog_row.h"
#include "screens/money_line.h"
#include "screens/prompt_row.h"
#include "screens/purse_notice.h"

namespace quorven {
namespace {

// Wider than a label: its cells are blanked again before the prompt comes back.
constexpr std::string_view kNoFundsMessage = "INSUFFICENT FUNDS!";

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

void BuyItem(Run& run, const CategoryPage& page, int item) {
  // A fractional answer of at most one half names no item.
  if (item < 1 || item > kMaxItems) return;
  Console& console = run.Console;
  const std::string& name = page.Items[item].Name;
  const float category = static_cast<float>(page.Category);
  const long double price = NumberFromText(page.Items[item].Price);

  ShowItemNote(run, page.Items[item]);
  for (;;) {
    const std::optional<float> quantity = ReadDialogNumber(run, "  NUMBER WANTED:");
    if (quantity && *quantity == 0) {
      BlankItemNote(run);
      return;
    }

    std::optional<Purchase> purchase;
    if (quantity) purchase = PricePurchase(price, *quantity, run.Funds);
    const RecordSearch search = FindPurchaseRecord(run.PurchaseList, name, category);
    std::optional<float> recorded = quantity;
    if (quantity && search.Found)
      recorded = ToSingle(static_cast<long double>(run.PurchaseList.Slot(search.Slot).Quantity) + *quantity);

    // A cost beyond Funds, or any value too large to hold, is refused alike.
    if (!purchase || !recorded || run.Funds < purchase->Cost) {
      ShowDialogMessage(run, kNoFundsMessage, PauseLength::Medium);
      console.MoveCursor(kPromptRow, kPromptLabelColumn);
      console.WriteText(std::string(kNoFundsMessage.size(), ' '));
      continue;
    }
    if (!search.Found && run.PurchaseList.Full()) {
      // The prompt's label covers the message when it comes back.
      ShowDialogMessage(run, "LIST FULL!      ", PauseLength::Medium);
      BlankItemNote(run);
      return;
    }

    if (search.Found)
      run.PurchaseList.Slot(search.Slot).Quantity = *recorded;
    else
      run.PurchaseList.Records.push_back(PurchaseRecord{*recorded, name, category});
    run.Funds = purchase->FundsLeft;
    KeepPurse(run);
    BlankItemNote(run);
    ShowMoneyLine(run);
    return;
  }
}

}  // namespace quorven
