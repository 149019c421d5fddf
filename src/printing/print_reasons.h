// Why a report was not printed: every reason the printer message can give, in its words.
#pragma once

#include <chrono>
#include <initializer_list>
#include <string>
#include <string_view>

#include "console/host.h"

namespace quorven {

// A reason that carries details takes them in the order its comment names them.
enum class PrintReason {
  Interruption,          // a signal that ends the run, or the terminal's going
  NoAnswerInTime,        // the deadline (DeadlineText)
  ConnectionClosed,      // the scheduler closed or reset the connection before its job held the whole report
  NotTaken,              // refused, and the print system said nothing of why
  PrintSystemSaid,       // the print system's own words
  RefusedWithStatus,     // an HTTP status with its text ("503 Service Unavailable"), or an IPP status's name
  WantsPassword,         // the print system asks for a user name and password
  WantsEncryption,       // the print system asks for an encrypted connection, and none could be made
  AnswerLost,            // the whole report was sent, and no answer said what became of it
  PrintedEarlier,        // not a refusal: the note on a report the last try's job printed after all
  Unreachable,           // the library's words on why no connection could be made
  Lost,                  // our job is gone from the scheduler
  Held,                  // the queue holds new jobs
  Cancelled,             // our job was cancelled
  Aborted,               // our job was aborted
  CancelledAfterTaken,   // our job was cancelled after it counted as printed
  AbortedAfterTaken,     // our job was aborted after it counted as printed
  NoThread,              // the requests could not have a thread of their own
  LibraryMissing,        // the library's file
  LibraryNotLoaded,      // the library's file, the loader's words
  LibraryIncomplete,     // the library's file, the function it lacks
  FileNotWritten,        // the report file, the system's words
  FileInterruption,      // the report file
  FileNotWrittenInTime,  // the report file, the deadline (DeadlineText)
  FilePartLeft,          // the reason the report file was not written
  FileReaderGone,        // the report file, a pipe whose reader closed it
};

// "10 seconds", "1 second", "2.5 seconds": a deadline as a reason names it.
std::string DeadlineText(std::chrono::milliseconds deadline);

// The reason's words with its details in their places.
std::string ReasonText(PrintReason reason, std::initializer_list<std::string_view> details = {});

// A refusal for the reason.
PrintResult Refusal(PrintReason reason, std::initializer_list<std::string_view> details = {});

}  // namespace quorven
