// The words of every print reason, held once, with "{}" where a detail goes.
#include "printing/print_reasons.h"

#include <cassert>
#include <cstddef>
#include <iterator>

namespace quorven {
namespace {

struct Words {
  PrintReason Reason;
  std::string_view Text;
};

constexpr Words kWords[] = {
    {PrintReason::Interruption, "Printing was interrupted."},
    {PrintReason::NoAnswerInTime, "The print system did not answer within {}."},
    {PrintReason::ConnectionClosed, "The print system closed the connection before the report was complete."},
    {PrintReason::NotTaken, "The print system did not take the report."},
    {PrintReason::PrintSystemSaid, "{}"},
    {PrintReason::RefusedWithStatus, "The print system refused the report: {}"},
    {PrintReason::WantsPassword, "The print system wants a user name and password, which QUORVEN cannot give."},
    {PrintReason::WantsEncryption, "The print system wants an encrypted connection, and none could be made."},
    {PrintReason::AnswerLost, "The whole report was sent, but the answer was lost; the next try checks on it."},
    {PrintReason::PrintedEarlier, "The report of the last try was printed after all; it was not sent again."},
    // The library's words alone ("Host is down") do not say what is down.
    {PrintReason::Unreachable, "Cannot reach the print system: {}"},
    {PrintReason::Lost, "The print system lost the report before printing it."},
    {PrintReason::Held, "The print system is holding the report instead of printing it."},
    {PrintReason::Cancelled, "The print system cancelled the report."},
    {PrintReason::Aborted, "The print system aborted the report."},
    {PrintReason::CancelledAfterTaken,
     "The print system cancelled the report after it had taken it: it was not printed."},
    {PrintReason::AbortedAfterTaken, "The print system aborted the report after it had taken it: it was not printed."},
    {PrintReason::NoThread, "Printing needs a thread of its own, and none could be started."},
    {PrintReason::LibraryMissing, "Printing needs the CUPS library {}, which is not installed."},
    {PrintReason::LibraryNotLoaded, "The CUPS library {} cannot be loaded: {}"},
    {PrintReason::LibraryIncomplete, "The CUPS library {} has no {}, which printing needs."},
    {PrintReason::FileNotWritten, "{}: {}"},
    {PrintReason::FileInterruption, "{}: printing was interrupted"},
    {PrintReason::FileNotWrittenInTime, "{}: not written within {}"},
    {PrintReason::FilePartLeft, "{}; part of a report is left in it"},
    // The bytes it had been given are gone with it: the user is to know that
    // the next reader gets the report from its start.
    {PrintReason::FileReaderGone, "{}: the reader went away; the next try sends the whole report"},
};

// Each reason's words stand at its own place, so a reason is found by its number.
constexpr bool InOrder() {
  for (size_t k = 0; k < std::size(kWords); ++k)
    if (static_cast<size_t>(kWords[k].Reason) != k) return false;
  return static_cast<size_t>(PrintReason::FileReaderGone) + 1 == std::size(kWords);
}
static_assert(InOrder(), "kWords holds every reason once, in the order of PrintReason");

constexpr std::string_view kDetail = "{}";

// The printer message gives a reason one row of its own.
constexpr bool FitTheRow() {
  for (const Words& words : kWords)
    if (words.Text.size() > 80) return false;
  return true;
}
static_assert(FitTheRow(), "a reason's words fit the 80 columns of its row");

}  // namespace

std::string DeadlineText(std::chrono::milliseconds deadline) {
  const long long tenths = (deadline.count() + 50) / 100;
  std::string number = std::to_string(tenths / 10);
  if (tenths % 10 != 0) number += "." + std::to_string(tenths % 10);
  return number + (tenths == 10 ? " second" : " seconds");
}

std::string ReasonText(PrintReason reason, std::initializer_list<std::string_view> details) {
  const std::string_view text = kWords[static_cast<size_t>(reason)].Text;
  std::string out;
  const std::string_view* detail = details.begin();
  size_t from = 0;
  // Details go in as they are: one that holds "{}" itself is not filled in again.
  for (size_t at = text.find(kDetail); at != std::string_view::npos; at = text.find(kDetail, from)) {
    assert(detail != details.end() && "a reason given fewer details than it holds");
    out.append(text, from, at - from);
    if (detail != details.end()) out += *detail++;
    from = at + kDetail.size();
  }
  assert(detail == details.end() && "a reason given more details than it holds");
  out.append(text, from);
  return out;
}

PrintResult Refusal(PrintReason reason, std::initializer_list<std::string_view> details) {
  return PrintResult::Refused(ReasonText(reason, details));
}

}  // namespace quorven
