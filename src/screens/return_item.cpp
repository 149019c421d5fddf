// The return dialog on row 23 of the category screen.
#include "screens/return_item.h"

#include <optional>

#include "console/line_input.h"
#include "console/number_form.h"
#include "screens/dialog_row.h"
#include "screens/money_line.h"
#include "screens/prompt_row.h"
#include "screens/purse_notice.h"
#include "screens/read_selection.h"

namespace quorven {
namespace {

void BlankReturnLabel(Run& run) {
  run.Console.MoveCursor(kPromptRow, kReturnLabelColumn);
  run.Console.WriteText(std::string(15, ' '));
}

void RefuseReturn(Run& run, std::string_view message) {
  ShowDialogMessage(run, message, PauseLength::Long);
  BlankReturnLabel(run);
}

}  // namespace

void ReturnItem(Run& run, const CategoryPage& page) {
  Console& console = run.Console;
  const Catalogue& shop = run.Catalogue;
  console.SetTextColor(shop.ForeColor);
  console.MoveCursor(kPromptRow, kReturnLabelColumn);
  console.WriteText("ITEM RETURN -->");

  // "R" here opens a second dialog, which runs to its end before this one asks again.
  const int item = ReadSelection(run, page.Count, [&run, &page] { ReturnItem(run, page); }).SelectionValue;
  // An empty answer or "D" names no item: the dialog ends with nothing changed.
  if (item < 1 || item > kMaxItems) {
    console.SetTextColor(shop.ForeColor);  // the prompt left the answer's colour
    BlankReturnLabel(run);
    return;
  }

  ShowItemNote(run, page.Items[item]);
  const std::optional<float> returned = ReadDialogNumber(run, "NUMBER RETURNED:");
  BlankItemNote(run);
  if (returned && *returned == 0) {
    BlankReturnLabel(run);
    return;
  }

  const RecordSearch search =
      FindPurchaseRecord(run.PurchaseList, page.Items[item].Name, static_cast<float>(page.Category));
  if (!search.Found) {
    RefuseReturn(run, "NOT PURCHASED   ");
    return;
  }
  PurchaseRecord& record = run.PurchaseList.Slot(search.Slot);
  if (!returned || record.Quantity < *returned) {
    RefuseReturn(run, "  TOO MANY!     ");
    return;
  }

  const long double price = NumberFromText(page.Items[item].Price);
  const std::optional<float> refund = ToSingle(price * *returned);
  std::optional<float> funds;
  if (refund) funds = ToSingle(static_cast<long double>(*refund) + run.Funds);
  const std::optional<float> remaining = ToSingle(static_cast<long double>(record.Quantity) - *returned);
  // A refund, a new Funds or a quantity too large to hold: refused like too many.
  if (!funds || !remaining) {
    RefuseReturn(run, "  TOO MANY!     ");
    return;
  }

  run.Funds = *funds;
  if (*remaining != 0)
    record.Quantity = *remaining;
  else
    RemovePurchaseRecord(run.PurchaseList, search.Slot);
  KeepPurse(run);
  BlankReturnLabel(run);
  ShowMoneyLine(run);
}

}  // namespace quorven
