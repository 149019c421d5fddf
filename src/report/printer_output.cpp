// The printed report and its hand-over to the spooler as one job.
#include "report/purchases_report.h"

#include "console/number_form.h"
#include "frame/failure_handler.h"
#include "money/coin_breakdown.h"

namespace quorven {

void WritePrintedReport(Run& run) {
  Printer& printer = run.Printer;
  printer.PrinterLineEnd();
  printer.PrinterWrite("ITEMS PURCHASED:");
  printer.PrinterLineEnd();
  printer.PrinterLineEnd();
  run.PrinterOutput = true;
  ListPurchases(run);
  printer.PrinterLineEnd();
  if (run.ConverterUsed) {
    PrintCoinBreakdown(run);
  } else {
    printer.PrinterWrite("MONEY: ");
    printer.PrinterWrite(PrintedNumber(run.Funds));
    printer.PrinterLineEnd();
  }
  printer.PrinterLineEnd();
}

void HandOverPrintJob(Run& run) {
  // The job is built once; after a time-out the same job is handed over again,
  // so nothing comes out twice.
  const std::string job = run.Printer.Job();
  Attempt(run, [&] {
    if (run.Host.SubmitPrintJob(job) == PrintResult::TimeOut)
      throw Failure(kFailurePrinterTimeOut, "", "the printer did not take the report");
  });
}

}  // namespace quorven
