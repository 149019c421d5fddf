// The choice between screen and printer, and the printed report it leads to.
#include "report/purchases_report.h"

#include "console/failure.h"
#include "console/line_input.h"

namespace quorven {

void ShowPurchases(Run& run) {
  Console& screen = run.Console;
  const Catalogue& shop = run.Catalogue;
  screen.ClearScreen();
  screen.SetTextColor(shop.ForeColor);
  WriteLineAt(screen, 1, 1, "(1)Screen (2)Printer");
  WriteLineAt(screen, 2, 1, "Select:");

  for (;;) {
    screen.SetTextColor(shop.AccentColor);
    screen.MoveCursor(2, 9);
    const std::string answer = ReadTextEntry(screen, run.Host);
    if (answer == "1") {
      ListPurchases(run);
      return;
    }
    if (answer == "2") break;
    Beep(run.Host);
    screen.MoveCursor(2, 9);
    screen.WriteText(std::string(5, ' '));
  }

  // The screen keeps the device choice while the report goes to the printer.
  run.Printer.Discard();
  WritePrintedReport(run);
  try {
    HandOverPrintJob(run);
  } catch (const PrintingAbandoned&) {
    // Given up at the printer message: back to the main menu, nothing lost.
  }
  run.Printer.Discard();
  run.PrinterOutput = false;
}

}  // namespace quorven
