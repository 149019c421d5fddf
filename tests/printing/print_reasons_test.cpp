// Every print reason in the words the printer message shows, its details in
// their places, and a deadline as a reason names it.
#include "printing/print_reasons.h"

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "support/print_result.h"

namespace quorven {
namespace {

using namespace std::chrono_literals;

// Details fill the places of a sentence in the order they are given: LibraryIncomplete with
// "libz.so.1" and "cupsAddOption" names the library first and the missing function second, so
// swapping two details changes the message. The expected texts are written out in full, so any
// change of wording, down to a full stop, has to be made here as well.
TEST(PrintReasons, EachReasonInItsWordsWithItsDetails) {
  using R = PrintReason;
  // `made` is filled while the array is initialised, so every ReasonText call in the table has run
  // before the first comparison.
  const struct {
    std::string made, text;
  } cases[] = {
      {ReasonText(R::Interruption), "Printing was interrupted."},
      {ReasonText(R::NoAnswerInTime, {"10 seconds"}), "The print system did not answer within 10 seconds."},
      {ReasonText(R::ConnectionClosed), "The print system closed the connection before the report was complete."},
      {ReasonText(R::NotTaken), "The print system did not take the report."},
      {ReasonText(R::PrintSystemSaid, {"Destination \"laser\" is not accepting jobs."}),
       "Destination \"laser\" is not accepting jobs."},
      {ReasonText(R::RefusedWithStatus, {"503 Service Unavailable"}),
       "The print system refused the report: 503 Service Unavailable"},
      {ReasonText(R::WantsPassword), "The print system wants a user name and password, which QUORVEN cannot give."},
      {ReasonText(R::WantsEncryption), "The print system wants an encrypted connection, and none could be made."},
      {ReasonText(R::AnswerLost), "The whole report was sent, but the answer was lost; the next try checks on it."},
      {ReasonText(R::PrintedEarlier), "The report of the last try was printed after all; it was not sent again."},
      {ReasonText(R::Unreachable, {"Host is down"}), "Cannot reach the print system: Host is down"},
      {ReasonText(R::Lost), "The print system lost the report before printing it."},
      {ReasonText(R::Held), "The print system is holding the report instead of printing it."},
      {ReasonText(R::Cancelled), "The print system cancelled the report."},
      {ReasonText(R::Aborted), "The print system aborted the report."},
      {ReasonText(R::NoThread), "Printing needs a thread of its own, and none could be started."},
      {ReasonText(R::LibraryMissing, {"libcups.so.2"}),
       "Printing needs the CUPS library libcups.so.2, which is not installed."},
      {ReasonText(R::LibraryNotLoaded, {"libcups.so.2", "invalid ELF header"}),
       "The CUPS library libcups.so.2 cannot be loaded: invalid ELF header"},
      {ReasonText(R::LibraryIncomplete, {"libz.so.1", "cupsAddOption"}),
       "The CUPS library libz.so.1 has no cupsAddOption, which printing needs."},
      {ReasonText(R::FileNotWritten, {"/dev/full", "No space left on device"}), "/dev/full: No space left on device"},
      // A detail that looks like a place for one is taken as it is.
      {ReasonText(R::FileInterruption, {"out/{}.txt"}), "out/{}.txt: printing was interrupted"},
      {ReasonText(R::FileNotWrittenInTime, {"/tmp/fifo", "2.5 seconds"}), "/tmp/fifo: not written within 2.5 seconds"},
      {ReasonText(R::FilePartLeft, {"/dev/full: No space left on device"}),
       "/dev/full: No space left on device; part of a report is left in it"},
      {ReasonText(R::FileReaderGone, {"/tmp/fifo"}),
       "/tmp/fifo: the reader went away; the next try sends the whole report"},
  };
  // EXPECT_EQ lets the loop go on after a mismatch, and the two texts it prints are what tells the
  // failing row.
  for (const auto& c : cases) EXPECT_EQ(c.made, c.text);
  // Refusal has to give the same text as ReasonText, wrapped as a result that was not taken;
  // comparing whole PrintResults checks both at once.
  EXPECT_EQ(Refusal(R::LibraryMissing, {"libcups.so.2"}),
            PrintResult::Refused("Printing needs the CUPS library libcups.so.2, which is not installed."));
}

// The unit belongs to the text, because the reasons take it as one detail ("10 seconds" above), so
// singular or plural is settled here.
TEST(PrintReasons, ADeadlineInWholeSecondsOrTenthsOfThem) {
  EXPECT_EQ(DeadlineText(10s), "10 seconds");
  EXPECT_EQ(DeadlineText(1s), "1 second");
  EXPECT_EQ(DeadlineText(2500ms), "2.5 seconds");
  // Rounding has to come before the choice of form: 960 ms is 0.96 s, which becomes 1.0 and then
  // reads as a whole, singular second, not "1.0 seconds".
  EXPECT_EQ(DeadlineText(960ms), "1 second");  // rounded to the tenth shown
  // Below one second the zero before the point stays and the unit is plural.
  EXPECT_EQ(DeadlineText(300ms), "0.3 seconds");
}

}  // namespace
}  // namespace quorven
