// Where the printed report goes and how it is encoded, as the command line
// sets it: a settings record of its own, so that whoever only parses options
// needs none of the print system's headers.
#pragma once

#include <chrono>
#include <string>

#include "printing/print_job.h"
#include "printing/submission.h"

namespace quorven {

// The soname of CUPS 2: the library's file as the dynamic loader finds it.
inline constexpr const char* kCupsLibrary = "libcups.so.2";

// Where the printed report goes (the command line's --printer, --print-to and
// --printer-charset) and how long a submission may take.
struct PrintSettings {
  std::string Destination;  // a CUPS destination, "name" or "name/instance"; empty: the default
  std::string PrintTo;      // a file to append the report to instead; empty: the print system
  PrinterCharset Charset = PrinterCharset::Utf8;
  std::chrono::milliseconds Deadline = kPrintDeadline;
  std::string Library = kCupsLibrary;  // the CUPS library's file; another one only in tests
};

}  // namespace quorven
