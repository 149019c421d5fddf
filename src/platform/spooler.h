// The print system as the program reaches it: the CUPS library with a deadline
// on the whole hand-over, or the file that stands in for a printer.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/host.h"
#include "platform/hand_over.h"
#include "platform/print_job.h"

namespace quorven {

// Where the printed report goes (the command line's --printer, --print-to and
// --printer-charset) and how long a hand-over may take.
struct PrintSettings {
  std::string Destination;  // a CUPS destination, "name" or "name/instance"; empty: the default
  std::string PrintTo;      // a file to append the report to instead; empty: the print system
  PrinterCharset Charset = PrinterCharset::Utf8;
  std::chrono::milliseconds Deadline = kPrintDeadline;
};

// The points of a hand-over to the print system, in their order.
enum class HandOverStep { Connected, JobCreated, DocumentStarted, DocumentWritten };

// A job the print system created for a hand-over that did not complete.
struct PendingPrintJob {
  int Id = 0;
  std::string Bytes;  // the report it was to hold, as sent
};

// Prints each report exactly once. A job the print system created but did not
// complete is never left to print later beside a second copy: before the next
// hand-over creates a job, the earlier one is looked up and cancelled if it is
// still incomplete, or, if it went through after all and holds the same report,
// that hand-over is done.
class Spooler {
 public:
  explicit Spooler(PrintSettings settings, Interrupted interrupted = {});
  Spooler(const Spooler&) = delete;
  Spooler& operator=(const Spooler&) = delete;
  // An incomplete job left over is cancelled, if the print system answers at once.
  ~Spooler();

  // Hands one job (code page 437 lines, as the report wrote them) over by the
  // deadline, encoded once as the settings say. Returns Accepted, or a refusal
  // with the reason in the print system's words, or ours when it did not
  // answer in time.
  PrintResult Submit(const std::vector<std::string>& lines);

  // Called after each step of a hand-over to the print system: lets a test
  // stall the scheduler at a chosen point.
  std::function<void(HandOverStep)> AfterStep;

 private:
  PrintResult HandOver(const std::string& bytes);

  PrintSettings settings_;
  Interrupted interrupted_;
  std::optional<PendingPrintJob> pending_;
};

// Cuts a hand-over in progress short at once: its connection to the print
// system is shut down. Safe to call from a signal handler; the hand-over sees
// the signal through its Interrupted test.
void InterruptHandOver() noexcept;

}  // namespace quorven
