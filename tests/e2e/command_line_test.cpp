// The real program's command line: --help and --version on standard output,
// --check listing a shop's problems, and a bad argument refused, none of them
// touching the terminal; and the shop refused without one.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/support/shop_fixture.h"
#include "support/terminal/terminal_session.h"

namespace quorven::e2e {
namespace {

// Status stays -1 when the program could not be started or did not exit by itself, for instance
// when a signal killed it. No test expects -1, so such a run fails its status check.
struct Outcome {
  std::string Out;
  std::string Err;
  std::string Drawn;
  int Status = -1;
};

// A file that does not exist reads as empty text. RunProgram relies on this: with the terminal as
// standard output, the "out" file is never created.
std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The text as one word to the shell.
std::string ShellWord(const std::string& text) {
  std::string word = "'";
  for (char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

// Which of standard input and output are a terminal (a pseudo-terminal that
// nobody types on); the other streams are /dev/null and files.
enum class Terminal { None, InputOnly, OutputOnly };

// Runs the program in the folder, TERM unset so that starting curses would
// fail; `Drawn` is what reached the pseudo-terminal.
Outcome RunProgram(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                   Terminal terminal = Terminal::None) {
  TempFolder outputs;
  const std::filesystem::path out = outputs.Path() / "out", err = outputs.Path() / "err";
  std::string streams = " 2>" + ShellWord(err.string());
  if (terminal != Terminal::InputOnly) streams += " </dev/null";
  if (terminal != Terminal::OutputOnly) streams += " >" + ShellWord(out.string());
  std::vector<std::string> command{"/bin/sh", "-c", "unset TERM; exec \"$0\" \"$@\"" + streams,
                                   terminal::RealProgram()};
  command.insert(command.end(), arguments.begin(), arguments.end());
  terminal::TerminalSession session(terminal::SessionOptions().In(folder).Run(command));
  Outcome outcome;
  if (session.WaitForExit() && session.ExitStatus() && !session.KilledBy()) outcome.Status = *session.ExitStatus();
  outcome.Out = Slurp(out);
  outcome.Err = Slurp(err);
  outcome.Drawn = session.Output();
  return outcome;
}

TEST(ProgramArguments, HelpAndVersionOnStandardOutput) {
  TempFolder empty;  // no shop: neither needs one
  Outcome help = RunProgram({"--help"}, empty.Path());
  EXPECT_EQ(help.Status, 0);
  // rfind with position 0 can match only at the start, so this means "begins with".
  EXPECT_EQ(help.Out.rfind("Usage: quorven [FOLDER]\n  or:  quorven --check [FOLDER]\n", 0), 0u) << help.Out;
  EXPECT_NE(help.Out.find("--check"), std::string::npos);
  EXPECT_EQ(help.Err, "");
  EXPECT_EQ(help.Out.find('\x1b'), std::string::npos);

  Outcome version = RunProgram({"--version"}, empty.Path());
  EXPECT_EQ(version.Status, 0);
  // Only the first line is compared whole, as the licence text follows it.
  EXPECT_EQ(version.Out.substr(0, version.Out.find('\n')), "quorven 1.01");
  EXPECT_EQ(version.Err, "");

  EXPECT_NE(version.Out.find("\nLicense MIT (Expat)"), std::string::npos) << version.Out;

  EXPECT_EQ(RunProgram({"-h"}, empty.Path()).Out, help.Out);
  EXPECT_EQ(RunProgram({"-V"}, empty.Path()).Out, version.Out);
  // A long option may be shortened while it stays unambiguous; "--pr" in the next test fits three
  // options and is refused.
  EXPECT_EQ(RunProgram({"--vers"}, empty.Path()).Out, version.Out);
}

TEST(ProgramArguments, AMistakeIsSaidInOneLineWithAPointerToHelpAndStatus2) {
  TempFolder empty;
  struct Case {
    std::vector<std::string> arguments;
    std::string problem;
  } cases[] = {
      {{"-x"}, "invalid option -- 'x'"},
      {{"a", "b"}, "extra operand 'b': one shop folder at most"},
      {{"--help", "--version"}, "option '--help' takes no other argument"},
      {{"--pr", "laser"}, "option '--pr' is ambiguous; possibilities: '--printer' '--print-to' '--printer-charset'"},
  };
  for (const Case& c : cases) {
    Outcome outcome = RunProgram(c.arguments, empty.Path());
    EXPECT_EQ(outcome.Status, 2) << c.problem;
    EXPECT_EQ(outcome.Out, "");
    // The whole of standard error is compared, so an extra line would fail too.
    EXPECT_EQ(outcome.Err, "quorven: " + c.problem + "\nTry 'quorven --help' for more information.\n");
  }
}

// Keys from a file or a pipe, or the screen into one, would be a blind run:
// said on standard error before anything is drawn, whichever is missing.
TEST(ProgramArguments, WithoutATerminalTheShopIsNotStarted) {
  TempFolder shop;
  WriteSmallShop(shop);
  struct Case {
    Terminal terminal;
    std::string message;
  } cases[] = {
      {Terminal::None, "quorven: standard input and output are not a terminal\n"},
      {Terminal::InputOnly, "quorven: standard output is not a terminal\n"},
      {Terminal::OutputOnly, "quorven: standard input is not a terminal\n"},
  };
  for (const Case& c : cases) {
    // The arguments are valid, so the refusal comes from the missing terminal: status 1, where a
    // bad argument gives 2.
    Outcome outcome = RunProgram({"--printer", "laser"}, shop.Path(), c.terminal);
    EXPECT_EQ(outcome.Status, 1) << c.message;
    EXPECT_EQ(outcome.Out, "");
    // With InputOnly the pseudo-terminal is the program's standard input, so this also catches
    // anything written to the terminal through that descriptor.
    EXPECT_EQ(outcome.Drawn, "");
    EXPECT_EQ(outcome.Err, c.message);
  }
}

TEST(ProgramArguments, CheckListsEveryProblemAndExitsWith1) {
  TempFolder shop;
  shop.WriteFile("QUORVEN.CFG", DosLines({"Colour 14", "Accent 44", "-", "WEAPONS.DAT", "LOST.DAT"}));
  shop.WriteFile("WEAPONS.DAT", DosLines({"Weapons", "Dagger=2", "Club", "Net^x=1"}));
  Outcome outcome = RunProgram({"--check"}, shop.Path());
  EXPECT_EQ(outcome.Status, 1);
  EXPECT_EQ(outcome.Out,
            "QUORVEN.CFG:2: error: accent colour 44 is outside 0 to 31\n"
            "WEAPONS.DAT:3: error: item line has no \"=\"\n"
            "WEAPONS.DAT:4: error: item line has \"^\" before \"=\"\n"
            "QUORVEN.CFG:5: error: LOST.DAT: not found\n"
            "quorven: 4 errors, 0 warnings\n");
  EXPECT_EQ(outcome.Err, "");

  TempFolder nothing;
  Outcome missing = RunProgram({"--check"}, nothing.Path());
  EXPECT_EQ(missing.Status, 1);
  // A missing QUORVEN.CFG is reported without a line number, and one problem is counted as "1
  // error", not "1 errors".
  EXPECT_EQ(missing.Out, "QUORVEN.CFG: error: not found\nquorven: 1 error, 0 warnings\n");
}

TEST(ProgramArguments, CheckPassesTheSoundSampleShop) {
  // The path starts from the source folder given by the build, so the test does not depend on
  // where it is run.
  Outcome outcome = RunProgram({"--check"}, std::filesystem::path(QUORVEN_SOURCE_DIR) / "examples/shop");
  EXPECT_EQ(outcome.Status, 0) << outcome.Out;
  EXPECT_EQ(outcome.Out, "quorven: no problems found\n");
}

}  // namespace
}  // namespace quorven::e2e
