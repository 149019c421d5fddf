// The print system as the program reaches it: the CUPS library with a deadline
// on the whole submission, or the file that stands in for a printer.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "console/host.h"
#include "printing/cups_job.h"
#include "printing/cups_library.h"
#include "printing/job_follow.h"
#include "printing/print_job.h"
#include "printing/print_reasons.h"
#include "printing/print_settings.h"
#include "printing/report_file.h"
#include "printing/submission.h"

namespace quorven {

// A job of ours that a submission left on the print system without knowing
// whether it holds the whole report.
struct PendingPrintJob {
  JobIdentity Job;
  std::string Document;  // the report it was to hold, as sent
  // The user was told the whole report was sent: the next try that finds it
  // printed says so.
  bool SentWhole = false;
};

// A report that a device or pipe took part of before its submission ended,
// and the file that holds that part.
struct PartReport {
  std::string Document;
  FilePart Part;
};

// Prints each report exactly once. A report counts as printed only once the
// print system has said that its job holds the whole of it. A job it made but
// did not confirm is never left to print later beside a second copy: before
// the next submission makes a job, the earlier one is looked up by its identity
// and cancelled if it is still incomplete, or, if it went through after all and
// holds the same report, that submission is done. A device or pipe goes on from
// the first byte it did not take, if it is still the same file and the report
// the same; a pipe whose reader went away gets the whole report again.
class Spooler {
 public:
  explicit Spooler(PrintSettings settings, Interrupted interrupted = {});
  Spooler(const Spooler&) = delete;
  Spooler& operator=(const Spooler&) = delete;
  // An incomplete job left over is cancelled, if the print system answers at once.
  ~Spooler();

  // Submits one job (code page 437 lines, as the report wrote them) by the
  // deadline, encoded once as the settings say. Returns Accepted, or a refusal
  // with the reason in plain words: the print system's, or ours where its own
  // would mislead.
  PrintResult Submit(const std::vector<std::string>& lines);

  // The jobs that counted, followed until they complete (see JobFollow).
  JobFollow& Follow() { return follow_; }

 private:
  PrintResult SubmitDocument(const std::string& document);
  PrintResult SubmitToFile(const std::string& document);
  PrintResult SubmitToCups(const std::string& document);

  PrintSettings settings_;
  Interrupted interrupted_;
  std::optional<PendingPrintJob> pending_;
  std::optional<PartReport> part_written_;
  JobFollow follow_;
};

// Ends a submission in progress at once, as its Interrupted test would: it
// makes no further request, and its connection to the print system is shut
// down. Safe to call from a signal handler.
void InterruptHandOver() noexcept;

}  // namespace quorven
