// QUORVEN on the terminal: the shop in the folder named (the current one by
// default), the console model drawn on the terminal, and the last screen
// left standing at the end. The command line's answers, input or output that
// is not a terminal, and a folder that is not there, are told before the
// terminal is touched.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "catalogue/check_shop.h"
#include "command_line/command_line.h"
#include "frame/fatal_note.h"
#include "frame/run_program.h"
#include "host/system_host.h"
#include "purse/purse_check.h"
#include "purse/purse_file.h"

namespace {

// A message for standard error with only printable ASCII left as it is, as it
// may quote text from a data file.
std::string Printable(const char* text) {
  std::string out;
  for (const char* p = text; *p != '\0'; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    out += (c < 32 || c >= 127) ? '?' : static_cast<char>(c);
  }
  return out;
}

// Writes the whole text; false when the stream refused it (a closed pipe, a full disk).
bool WriteAll(const std::string& text, std::FILE* stream) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0;
}

// True when the shop's folder is one; otherwise says why on standard error.
bool IsFolder(const std::string& folder) {
  struct stat info;
  const char* reason = nullptr;
  if (::stat(folder.c_str(), &info) != 0)
    reason = std::strerror(errno);
  else if (!S_ISDIR(info.st_mode))
    reason = std::strerror(ENOTDIR);
  if (reason == nullptr) return true;
  std::fprintf(stderr, "quorven: %s: %s\n", quorven::ShownPath(folder).c_str(), reason);
  return false;
}

// A report the print system dropped after it counted as printed, and which
// no screen has told: the screens are gone, so it is told here.
void TellPrintNews(quorven::SystemHost& host) {
  for (const std::string& news : host.LastPrintNews()) WriteAll("quorven: " + Printable(news.c_str()) + "\n", stderr);
}

// The purse's problems after the shop's, in the same form; its purchases are
// weighed against the shop only when the shop itself reads without an error.
void CheckPurseIn(const std::string& purse, const quorven::Catalogue& shop, std::vector<quorven::Problem>& problems) {
  bool shop_sound = true;
  for (const quorven::Problem& problem : problems) shop_sound = shop_sound && problem.Warning;
  quorven::SoldTest sold;
  if (shop_sound)
    sold = [&shop](const quorven::SavedPurchase& purchase) {
      return quorven::SellsItem(shop, purchase.CategoryTitle, purchase.Category, purchase.ItemName);
    };
  for (quorven::PurseFinding& finding : quorven::CheckPurse(purse, sold)) {
    quorven::Problem problem;
    problem.File = purse;
    problem.Line = finding.Line;
    problem.Reason = std::move(finding.Reason);
    problem.Warning = finding.Warning;
    problems.push_back(std::move(problem));
  }
}

int CheckShopIn(const std::string& folder, const std::string& purse) {
  if (!IsFolder(folder)) return 1;
  quorven::Catalogue shop;
  std::vector<quorven::Problem> problems = quorven::CheckShop(folder, shop);
  if (!purse.empty()) CheckPurseIn(purse, shop, problems);
  if (!WriteAll(quorven::CheckReport(problems), stdout)) return 1;
  for (const quorven::Problem& problem : problems)
    if (!problem.Warning) return 1;
  return 0;
}

// The folder as a person finds it: whole, from the root.
std::string FullPath(const std::string& folder) {
  std::error_code error;
  std::filesystem::path full = std::filesystem::canonical(folder, error);
  return error ? folder : full.string();
}

// Which of standard input and output is not a terminal, for a message; empty
// when both are. Keys come from the terminal alone (from a file or a pipe the
// key wait would find the end of its input at once, again and again), and the
// screen goes to it (into a file or a pipe the keys would act on nothing seen).
std::string NotATerminal() {
  const bool input = isatty(STDIN_FILENO) == 1, output = isatty(STDOUT_FILENO) == 1;
  if (input && output) return "";
  if (!input && !output) return "standard input and output are not a terminal";
  return input ? "standard output is not a terminal" : "standard input is not a terminal";
}

// The purse the command names, locked for the whole run, before the terminal
// is touched, with what it holds; false when it is refused, told on standard
// error.
bool OpenPurse(const std::string& path, std::unique_ptr<quorven::PurseFile>& purse, quorven::PurseContents& contents) {
  if (path.empty()) return true;
  quorven::PurseFile::OpenResult opened = quorven::PurseFile::Open(path);
  if (!opened.Purse) {
    WriteAll("quorven: " + quorven::PurseProblemLine(opened.Problem) + "\n", stderr);
    return false;
  }
  purse = std::move(opened.Purse);
  contents = std::move(opened.Contents);
  return true;
}

int RunShop(const quorven::CommandLine& command) {
  const std::string& folder = command.Folder;
  if (const std::string missing = NotATerminal(); !missing.empty()) {
    std::fprintf(stderr, "quorven: %s\n", missing.c_str());
    return 1;
  }
  if (!IsFolder(folder)) return 1;
  std::unique_ptr<quorven::PurseFile> purse;
  quorven::PurseContents saved;
  if (!OpenPurse(command.Purse, purse, saved)) return 1;
  try {
    quorven::SystemHost host(command.Printing);
    quorven::Run run(host);
    run.ShopFolder = folder;
    run.Purse = purse.get();
    if (purse && purse->Exists()) run.SavedPurse = std::move(saved);
    run.Options.ShowNotes = command.ShowNotes;
    run.Options.Coins = command.SecondEditionCoins ? quorven::CoinEdition::Second : quorven::CoinEdition::First;
    run.Options.Receipt = command.Receipt;
    host.Show(run.Console);
    quorven::RunOutcome outcome;
    try {
      outcome = quorven::RunProgram(run);
    } catch (const quorven::TerminalSignal& caught) {
      host.Close(false);
      TellPrintNews(host);
      return 128 + caught.Signal;
    }
    host.Close(true);
    // A fatal message stays on the screen and is told on standard error too.
    if (quorven::ShopMissing(outcome))
      WriteAll(quorven::MissingShopHint(FullPath(folder)), stderr);
    else
      WriteAll(quorven::FatalNote(run, outcome), stderr);
    TellPrintNews(host);
    return outcome.ExitStatus;
  } catch (const std::exception& error) {
    // The host is gone by now, and the terminal with it restored.
    std::fprintf(stderr, "quorven: %s\n", Printable(error.what()).c_str());
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const quorven::CommandLine command = quorven::ParseCommandLine(arguments);
  switch (command.Action) {
    case quorven::CommandAction::Help:
      return WriteAll(quorven::HelpText(), stdout) ? 0 : 1;
    case quorven::CommandAction::Version:
      return WriteAll(quorven::VersionMessage(), stdout) ? 0 : 1;
    case quorven::CommandAction::Check:
      return CheckShopIn(command.Folder, command.Purse);
    case quorven::CommandAction::Usage:
      WriteAll(quorven::UsageMessage(command), stderr);
      return 2;
    case quorven::CommandAction::RunShop:
      break;
  }
  return RunShop(command);
}
