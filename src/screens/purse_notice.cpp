// Keeping the purse, and the row that tells of a change not kept.
#include "screens/purse_notice.h"

#include <string>
#include <string_view>

#include "console/cp437.h"
#include "run/purse_binding.h"

namespace quorven {
namespace {

constexpr int kNoticeRow = 24;
constexpr size_t kNoticeWidth = 79;  // the 80th column would scroll the screen

void WriteNoticeRow(Run& run, std::string_view text) {
  std::string row(text.substr(0, kNoticeWidth));
  // Padding to the full width wipes whatever the row held before, so an empty text blanks it.
  row.resize(kNoticeWidth, ' ');
  run.Console.SetTextColor(run.Catalogue.ForeColor);
  WriteAt(run.Console, kNoticeRow, 1, row);
}

}  // namespace

void KeepPurse(Run& run) {
  if (run.Purse == nullptr) return;
  // Read before Keep's result overwrites it; a success with no earlier failure leaves row 24
  // untouched.
  const bool was_unsaved = !run.PurseNotSaved.empty();
  run.PurseNotSaved = run.Purse->Keep(PurseOf(run));
  if (!run.PurseNotSaved.empty())
    ShowPurseNotice(run);
  else if (was_unsaved)
    WriteNoticeRow(run, "");
}

void ShowPurseNotice(Run& run) {
  if (run.Purse == nullptr || run.PurseNotSaved.empty()) return;
  // The prefix takes 17 columns, which leaves 62 for the converted reason before the cut.
  WriteNoticeRow(run, "PURSE NOT SAVED: " + Cp437FromUtf8(run.PurseNotSaved));
}

bool QuitMayEnd(Run& run) {
  if (run.Purse == nullptr || run.PurseNotSaved.empty()) return true;
  KeepPurse(run);
  if (run.PurseNotSaved.empty()) return true;
  // Replaces the notice KeepPurse has just written; ReadSelection puts that back after an answer
  // other than "Q".
  WriteNoticeRow(run, "PURSE NOT SAVED - Q again quits, anything else goes on");
  return false;
}

}  // namespace quorven
