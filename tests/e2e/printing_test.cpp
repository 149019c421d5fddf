// Printing through the real program and a private CUPS scheduler: the job in
// code page 437, a destination named on the command line, the reason of a
// refusal on the printer message, a frozen scheduler met by the deadline and
// then one copy, signals during a stalled hand-over, and the report appended
// to a file instead.
#include <signal.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/support/shop_fixture.h"
#include "platform/support/cups_scheduler.h"
#include "support/terminal/terminal_session.h"

namespace quorven::e2e {
namespace {

using namespace std::chrono_literals;
using terminal::RealProgram;
using terminal::SessionOptions;
using terminal::TerminalSession;
using Clock = std::chrono::steady_clock;

// Tools, with an item whose name holds code page 437 bytes: e acute, a single
// line and a smiley (a control code to a line printer).
void WritePrintingShop(const TempFolder& folder) {
  folder.WriteFile("QUORVEN.CFG", DosLines({"Colour 14", "Accent 11", "Printing test shop", "TOOLS.DAT"}));
  folder.WriteFile("TOOLS.DAT", DosLines({"Tools", "Rope=1", "Caf\x82 \xc4\x01=2"}));
}

// The report for 3 rope and 1 of the second item with 7.5 gold left; `item` is
// that item's name as the printer is to get it.
std::string Report(const std::string& item, const std::string& line_end = "\r\n") {
  std::string report;
  for (const std::string& line : {std::string(), std::string("ITEMS PURCHASED:"), std::string(), std::string(),
                                  std::string("Tools"), std::string(), std::string(" 3  Rope"), " 1  " + item,
                                  std::string(), std::string("MONEY:  7.5 "), std::string()})
    report += line + line_end;
  return report;
}

SessionOptions Shop(const TempFolder& shop, std::vector<std::string> options = {}) {
  std::vector<std::string> command{RealProgram()};
  command.insert(command.end(), options.begin(), options.end());
  return SessionOptions().In(shop.Path()).Run(command);
}

// From the title screen to the device choice with the purchases made, then
// the printer chosen.
void BuyAndPrint(TerminalSession& session) {
  ASSERT_TRUE(session.WaitForText(4, 38, "QUORVEN"));
  session.Type("x");
  ASSERT_TRUE(session.WaitForText(11, 25, "FINANCES:"));
  session.Type("12.5\r1\r1\r3\r2\r1\r");
  ASSERT_TRUE(session.WaitForText(1, 40, "MONEY: 7.500"));
  session.Type("\r\r");
  ASSERT_TRUE(session.WaitForText(1, 1, "(1)Screen (2)Printer"));
  session.Type("2\r");
}

// Asks for the report once more from the main menu.
void PrintAgain(TerminalSession& session) {
  ASSERT_TRUE(session.WaitForText(1, 36, "MAIN MENU"));
  session.Type("\r");
  ASSERT_TRUE(session.WaitForText(1, 1, "(1)Screen (2)Printer"));
  session.Type("2\r");
}

void Quit(TerminalSession& session) {
  ASSERT_TRUE(session.WaitForText(1, 36, "MAIN MENU"));
  session.Type("q\r");
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 0);
}

// The rows of the printer message, with the reason of the refusal on row 4.
::testing::AssertionResult ShowsPrinterMessage(TerminalSession& session, const std::string& reason,
                                               std::chrono::milliseconds timeout = terminal::kDefaultWait) {
  return session.WaitForTexts({{1, 1, "Please Check Printer"},
                               {2, 1, "Press any key to Continue."},
                               {3, 1, "(Esc gives up printing; your purchases are kept.)"},
                               {4, 1, reason}},
                              timeout);
}

class PrintingThroughCups : public testing::CupsSchedulerTest {};

TEST_F(PrintingThroughCups, TheJobCarriesCodePage437BytesWhenAsked) {
  TempFolder shop;
  WritePrintingShop(shop);
  TerminalSession session(Shop(shop, {"--printer-charset=cp437"}));
  BuyAndPrint(session);
  ASSERT_TRUE(session.WaitForText(1, 36, "MAIN MENU"));
  const std::vector<std::string> jobs = Cups().WaitForJobs(1);
  ASSERT_EQ(jobs.size(), 1u) << Cups().Log();
  EXPECT_EQ(jobs[0], Report("Caf\x82 \xc4o"));
  Quit(session);
}

TEST_F(PrintingThroughCups, PrinterNamesTheDestination) {
  Cups().AddQueue("second");
  TempFolder shop;
  WritePrintingShop(shop);
  TerminalSession session(Shop(shop, {"--printer=second"}));
  BuyAndPrint(session);
  ASSERT_TRUE(session.WaitForText(1, 36, "MAIN MENU"));
  const std::vector<std::string> jobs = Cups().WaitForJobs(1, 10s, "second");
  ASSERT_EQ(jobs.size(), 1u) << Cups().Log();
  EXPECT_EQ(jobs[0], Report("Caf\xc3\xa9 \xe2\x94\x80\xe2\x98\xba"));
  EXPECT_TRUE(Cups().Jobs().empty()) << "the default queue printed too";
  Quit(session);
}

TEST_F(PrintingThroughCups, ARefusalShowsThePrintSystemsReason) {
  struct Case {
    const char* what;
    std::function<void(testing::CupsScheduler&)> arrange;
    std::string reason;
  };
  // The queue is deleted last: the case before needs it.
  const std::vector<Case> cases{
      {"a rejecting queue", [](testing::CupsScheduler& cups) { cups.RejectJobs(); },
       "Destination \"testq\" is not accepting jobs."},
      {"no destination", [](testing::CupsScheduler& cups) { cups.RemoveQueue(testing::CupsScheduler::kQueue); },
       "No default destination."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder shop;
    WritePrintingShop(shop);
    c.arrange(Cups());
    TerminalSession session(Shop(shop));
    BuyAndPrint(session);
    ASSERT_TRUE(ShowsPrinterMessage(session, c.reason));
    session.PressEscape();
    Quit(session);
  }
}

// The scheduler freezes before the hand-over: the printer message comes by the
// deadline, naming it; once the scheduler runs again, a key prints one copy.
TEST_F(PrintingThroughCups, AFrozenSchedulerMeetsTheDeadlineThenPrintsOnce) {
  TempFolder shop;
  WritePrintingShop(shop);
  TerminalSession session(Shop(shop));
  Cups().Pause();
  BuyAndPrint(session);
  const Clock::time_point chosen = Clock::now();
  ASSERT_TRUE(ShowsPrinterMessage(session, "The print system did not answer within 10 seconds.", 15s));
  const double took = std::chrono::duration<double>(Clock::now() - chosen).count();
  EXPECT_GE(took, 9.5);
  EXPECT_LT(took, 11.5);
  EXPECT_TRUE(Cups().Jobs().empty());

  Cups().Resume();
  session.Type(" ");
  ASSERT_TRUE(session.WaitForText(1, 36, "MAIN MENU"));
  std::vector<std::string> jobs = Cups().WaitForJobs(1);
  ASSERT_EQ(jobs.size(), 1u) << Cups().Log();
  EXPECT_EQ(jobs[0], Report("Caf\xc3\xa9 \xe2\x94\x80\xe2\x98\xba"));
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(Cups().Jobs().size(), 1u) << "a second copy";
  EXPECT_EQ(Cups().JobList().size(), 1u);
  Quit(session);
}

TEST_F(PrintingThroughCups, ASignalDuringAStalledHandOverEndsTheRunAtOnce) {
  for (int signal_number : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(signal_number);
    TempFolder shop;
    WritePrintingShop(shop);
    TerminalSession session(Shop(shop));
    Cups().Pause();
    BuyAndPrint(session);
    // Still not back at a key wait 300 ms after the printer was chosen: held in the hand-over.
    ASSERT_FALSE(session.WaitForKeyWait(300ms)) << "no hand-over";
    const Clock::time_point sent = Clock::now();
    session.Signal(signal_number);
    ASSERT_TRUE(session.WaitForExit(3s));
    EXPECT_LT(Clock::now() - sent, 1s);
    EXPECT_EQ(session.ExitStatus(), 128 + signal_number);
    EXPECT_FALSE(session.AltScreen());
    EXPECT_TRUE(session.CursorVisible());
    Cups().Resume();
  }
  std::this_thread::sleep_for(500ms);
  EXPECT_TRUE(Cups().Jobs().empty());
}

std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// No print system at all: the reports go to the file, one after the other.
TEST(PrintingToAFile, EachReportIsAppendedWhole) {
  TempFolder shop;
  WritePrintingShop(shop);
  const std::filesystem::path file = shop.Path() / "reports.txt";
  TerminalSession session(
      Shop(shop, {"--print-to=" + file.string()}).Env("CUPS_SERVER", (shop.Path() / "no-scheduler").string()));
  BuyAndPrint(session);
  PrintAgain(session);
  Quit(session);
  const std::string report = Report("Caf\xc3\xa9 \xe2\x94\x80\xe2\x98\xba", "\n");
  EXPECT_EQ(ReadWhole(file), report + report);
}

TEST(PrintingToAFile, AFileThatCannotBeWrittenShowsWhy) {
  TempFolder shop;
  WritePrintingShop(shop);
  const std::filesystem::path file = shop.Path() / "missing" / "reports.txt";
  TerminalSession session(Shop(shop, {"--print-to=" + file.string()}));
  BuyAndPrint(session);
  ASSERT_TRUE(ShowsPrinterMessage(session, file.string() + ": No such file or directory"));
  std::filesystem::create_directory(shop.Path() / "missing");
  session.Type(" ");
  Quit(session);
  EXPECT_EQ(ReadWhole(file), Report("Caf\xc3\xa9 \xe2\x94\x80\xe2\x98\xba", "\n"));
}

}  // namespace
}  // namespace quorven::e2e
