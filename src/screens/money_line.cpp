// The money line: Funds with three decimals after "MONEY:" on row 1.
#include "screens/money_line.h"

#include <cmath>

#include "console/number_form.h"

namespace quorven {

void ShowMoneyLine(Run& run) {
  Console& console = run.Console;
  console.SetTextColor(run.Catalogue.AccentColor);
  console.MoveCursor(1, 47);
  // One digit place per power of ten above 9; the quotient stays in single
  // precision. The finiteness test only guards the loop itself.
  int places = 1;
  for (float w = run.Funds; w > 9 && std::isfinite(w); w = w / 10) ++places;
  console.WriteText(FormatNumberField(places, run.Funds));
  console.WriteText("     ");  // wipes the end of a longer amount shown before
  console.SetTextColor(run.Catalogue.ForeColor);
}

}  // namespace quorven
