// The shared steps of the dialogs on row 23.
#include "screens/dialog_row.h"

#include "console/line_input.h"
#include "console/number_form.h"
#include "screens/prompt_row.h"
#include "screens/purse_notice.h"

namespace quorven {

// Reads a dialog's number on row 23, while the note functions keep row 24 and ShowDialogMessage
// writes a refusal over the label. An empty result means the number did not fit single precision,
// so callers must test it before use.
std::optional<float> ReadDialogNumber(Run& run, std::string_view label) {
  Console& console = run.Console;
  console.SetTextColor(run.Catalogue.ForeColor);
  WriteAt(console, kPromptRow, kPromptLabelColumn, label);
  console.SetTextColor(run.Catalogue.AccentColor);
  console.MoveCursor(kPromptRow, kPromptAnswerColumn);
  const std::optional<float> number = ToSingle(ReadNumberEntry(console, run.Host));
  // ForeColor stays in force on return; ShowDialogMessage sets no colour and writes in whatever is
  // current.
  console.SetTextColor(run.Catalogue.ForeColor);
  WriteAt(console, kPromptRow, kPromptAnswerColumn, "   ");
  return number;
}

namespace {

constexpr int kNoteRow = 24;
constexpr size_t kNoteWidth = 79;  // the 80th column would scroll the screen

void WriteNoteRow(Run& run, const std::string& text) {
  if (!run.Options.ShowNotes) return;
  run.Console.SetTextColor(run.Catalogue.ForeColor);
  std::string row = text.substr(0, kNoteWidth);
  // Padding to the full width lets a short note wipe a longer one, and an empty text blank the
  // row.
  row.resize(kNoteWidth, ' ');
  WriteAt(run.Console, kNoteRow, 1, row);
}

// A price cut short would read as another price, so it is shown whole or not at all.
std::string NoteRowText(const ItemParts& item) {
  constexpr std::string_view kGap = "  ";
  if (item.Name.size() + kGap.size() + item.Price.size() > kNoteWidth) return item.Name;
  std::string text = item.Name;
  text.append(kGap).append(item.Price);
  if (!item.Note.empty()) text.append(kGap).append(item.Note);
  return text;
}

}  // namespace

void ShowItemNote(Run& run, const ItemParts& item) { WriteNoteRow(run, NoteRowText(item)); }

// A change not kept is told on the row again once the note has gone.
void BlankItemNote(Run& run) {
  WriteNoteRow(run, "");
  ShowPurseNotice(run);
}

void ShowDialogMessage(Run& run, std::string_view message, PauseLength pause) {
  Beep(run.Host);
  WriteAt(run.Console, kPromptRow, kPromptLabelColumn, message);
  run.Host.Pause(pause);
}

}  // namespace quorven
