// The fatal message for standard error, with where it comes from.
#include "frame/fatal_note.h"

#include <algorithm>

#include "catalogue/check_shop.h"

namespace quorven {
namespace {

// Characters a shell takes as part of a word as they are.
bool PlainInAWord(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("_./+,:@%=-").find(c) != std::string_view::npos || static_cast<unsigned char>(c) >= 0x80;
}

}  // namespace

bool ShopMissing(const RunOutcome& outcome) {
  return outcome.ExitStatus != 0 && outcome.LoadingProblem && !outcome.LoadingProblem->ConfigOpened &&
         outcome.LoadingProblem->Told.Kind == FailureKind::FileNotFound;
}

std::string FatalNote(const Run& run, const RunOutcome& outcome) {
  if (outcome.FatalMessage.empty() || ShopMissing(outcome)) return "";
  if (!outcome.LoadingProblem) return "quorven: " + ShownShopText(outcome.FatalMessage) + "\n";
  const Problem& problem = outcome.LoadingProblem->Told;
  std::string place = ShownFileName(problem.File);
  if (problem.Line > 0) place += " line " + std::to_string(problem.Line);
  // A missing file has the program's own words; every other problem its reason,
  // which the screen gives after the file's name and line.
  const std::string& message = problem.Kind == FailureKind::FileNotFound ? outcome.FatalMessage : problem.Reason;
  std::string note = "quorven: " + place + ": " + ShownShopText(message) + "\n";
  if (outcome.LoadingProblem->ConfigOpened)
    note += "quorven: '" + CheckCommand(run.ShopFolder.string()) + "' lists every problem\n";
  return note;
}

std::string CheckCommand(std::string_view folder) {
  std::string command = "quorven --check";
  if (folder == ".") return command;
  const std::string shown = ShownFileName(folder);
  // A folder that begins with "-" would be taken for an option.
  if (folder.front() == '-') command += " --";
  if (std::all_of(folder.begin(), folder.end(), PlainInAWord)) return command + " " + shown;
  std::string quoted = "\"";
  for (char c : shown) {
    if (c == '"' || c == '\\' || c == '$' || c == '`') quoted += '\\';
    quoted += c;
  }
  return command + " " + quoted + "\"";
}

}  // namespace quorven
