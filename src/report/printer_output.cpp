// The printed report, and its hand-over to the print system, asked again at
// the printer message after each refusal.
#include "report/purchases_report.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "console/cp437.h"
#include "console/keys.h"
#include "console/line_input.h"
#include "console/number_form.h"
#include "money/coin_breakdown.h"

namespace quorven {
namespace {

// A line end on row 24 would scroll the screen, and so would its 80th column.
constexpr int kLastTextRow = 24;

// Where a row of a long text ends and the next row's text starts: at the last
// blank within 80 columns, the blanks about it dropped; else after 80 columns.
struct RowBreak {
  size_t End;
  size_t Next;
};

RowBreak BreakRow(std::string_view rest) {
  constexpr size_t kNone = std::string_view::npos;
  if (rest.size() <= kColumns) return {rest.size(), rest.size()};
  const size_t blank = rest.find_last_of(' ', kColumns);
  const size_t glyph = blank == kNone ? kNone : rest.find_last_not_of(' ', blank);
  if (glyph == kNone) return {kColumns, kColumns};
  return {glyph + 1, std::min(rest.find_first_not_of(' ', blank), rest.size())};
}

// Writes a text of the print system's or the file system's from column 1 of
// the cursor's row on, glyph by glyph: each row broken by BreakRow and ended
// with a line end, except row 24, which takes what is left cut to 79 columns.
void WriteWrapped(Console& console, const std::string& text) {
  std::string_view rest = text;
  while (!rest.empty()) {
    if (console.CursorRow() >= kLastTextRow) {
      console.WriteText(rest.substr(0, kColumns - 1));
      return;
    }
    const RowBreak row = BreakRow(rest);
    console.WriteText(rest.substr(0, row.End));
    // A row that fills all 80 columns has moved the cursor to the next one already.
    if (console.CursorColumn() != 1) console.WriteLineEnd();
    rest.remove_prefix(row.Next);
  }
}

// Shows a message of the printer's on a cleared screen and with the bell:
// what happened on row 1, the key to press on row 2, what else to know on row
// 3 and the reason from row 4 on; returns the key that answers it.
int ShowPrinterMessage(Run& run, const char* happened, const char* hint, const std::string& reason) {
  Console& console = run.Console;
  console.ClearScreen();
  Beep(run.Host);
  console.WriteText(happened);
  console.WriteLineEnd();
  console.WriteText("Press any key to Continue.");
  console.WriteLineEnd();
  console.WriteText(hint);
  console.WriteLineEnd();
  WriteWrapped(console, Cp437FromUtf8(reason));
  return run.Host.ReadKey();
}

// The printer message's layout for a report that was printed with something to
// say: the note from row 3 on; returns after any key.
void ShowPrintedNote(Run& run, const std::string& note) {
  Console& console = run.Console;
  console.ClearScreen();
  console.WriteText("Report Printed");
  console.WriteLineEnd();
  console.WriteText("Press any key to Continue.");
  console.WriteLineEnd();
  WriteWrapped(console, Cp437FromUtf8(note));
  run.Host.ReadKey();
}

}  // namespace

void PrintCoinBreakdown(float funds, CoinEdition edition, Printer& printer) {
  CoinParts coins = BreakDownCoins(funds, edition);
  const std::pair<const char*, float> lines[] = {
      {"  GOLD: ", coins.Gold}, {"SILVER: ", coins.Silver}, {"COPPER: ", coins.Copper}};
  for (const auto& [label, amount] : lines) {
    printer.Write(label);
    printer.Write(PrintedNumber(amount));
    printer.LineEnd();
  }
}

void PrintMoneyLeft(const Run& run, Printer& printer) {
  if (run.ConverterUsed) {
    PrintCoinBreakdown(run.Funds, run.Options.Coins, printer);
  } else {
    printer.Write("MONEY: ");
    printer.Write(PrintedNumber(run.Funds));
    printer.LineEnd();
  }
}

std::vector<std::string> WritePrintedReport(const Run& run) {
  if (run.Options.Receipt) return WriteReceipt(run);
  Printer printer;
  printer.LineEnd();
  printer.Write("ITEMS PURCHASED:");
  printer.LineEnd();
  printer.LineEnd();
  for (const ReportSection& section : ReportSections(run.Catalogue, run.PurchaseList)) {
    printer.LineEnd();
    printer.Write(section.Title);
    printer.LineEnd();
    printer.LineEnd();
    for (const std::string& line : section.ItemLines) {
      printer.Write(line);
      printer.LineEnd();
    }
  }
  printer.LineEnd();
  PrintMoneyLeft(run, printer);
  printer.LineEnd();
  return printer.Lines();
}

bool HandOverPrintJob(Run& run, const std::vector<std::string>& job) {
  // The same job each time: a refused job printed nothing, so nothing comes out twice.
  for (;;) {
    const PrintResult result = run.Host.SubmitPrintJob(job);
    if (result.Taken) {
      if (!result.Note.empty()) ShowPrintedNote(run, result.Note);
      return true;
    }
    if (ShowPrinterMessage(run, "Please Check Printer", "(Esc gives up printing; your purchases are kept.)",
                           result.Reason) == kKeyEscape)
      return false;
  }
}

void TellPrintNews(Run& run) {
  for (const std::string& news : run.Host.TakePrintNews())
    ShowPrinterMessage(run, "Printing Failed", "(Print the report again from the main menu.)", news);
}

}  // namespace quorven
