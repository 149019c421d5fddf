// The choice between screen and printer, and the printed report it leads to.
#include "report/purchases_report.h"

#include "console/line_input.h"

namespace quorven {

void ShowPurchases(Run& run) {
  Console& console = run.Console;
  const Catalogue& shop = run.Catalogue;
  console.ClearScreen();
  console.SetTextColor(shop.ForeColor);
  WriteLineAt(console, 1, 1, "(1)Screen (2)Printer");
  WriteLineAt(console, 2, 1, "Select:");

  for (;;) {
    console.SetTextColor(shop.AccentColor);
    console.MoveCursor(2, 9);
    const std::string answer = ReadTextEntry(console, run.Host);
    if (answer == "1") {
      ListPurchases(run);
      return;
    }
    if (answer == "2") break;
    Beep(run.Host);
    console.MoveCursor(2, 9);
    console.WriteText(std::string(5, ' '));
  }

  // The screen keeps the device choice while the report goes to the printer;
  // given up at the printer message, it is back to the main menu, nothing lost.
  HandOverPrintJob(run, WritePrintedReport(run));
}

}  // namespace quorven
