// The printed report and its hand-over to the spooler as one job.
#include "report/purchases_report.h"

#include "console/number_form.h"
#include "money/coin_breakdown.h"
#include "run/failure_handler.h"

namespace quorven {

void PrintCoinBreakdown(Run& run) {
  CoinParts coins = BreakDownCoins(run.Funds, run.Options.Coins);
  const std::pair<const char*, float> lines[] = {
      {"  GOLD: ", coins.Gold}, {"SILVER: ", coins.Silver}, {"COPPER: ", coins.Copper}};
  for (const auto& [label, amount] : lines) {
    run.Printer.Write(label);
    run.Printer.Write(PrintedNumber(amount));
    run.Printer.LineEnd();
  }
}

void WritePrintedReport(Run& run) {
  Printer& printer = run.Printer;
  printer.LineEnd();
  printer.Write("ITEMS PURCHASED:");
  printer.LineEnd();
  printer.LineEnd();
  run.PrinterOutput = true;
  ListPurchases(run);
  printer.LineEnd();
  if (run.ConverterUsed) {
    PrintCoinBreakdown(run);
  } else {
    printer.Write("MONEY: ");
    printer.Write(PrintedNumber(run.Funds));
    printer.LineEnd();
  }
  printer.LineEnd();
}

void HandOverPrintJob(Run& run) {
  // The job is built once; after a time-out the same job is handed over again,
  // so nothing comes out twice.
  const std::string job = run.Printer.Job();
  Attempt(run, [&] {
    const PrintResult result = run.Host.SubmitPrintJob(job);
    if (!result.Taken) throw Failure(FailureKind::PrinterTimeOut, "", result.Reason);
  });
}

}  // namespace quorven
