// Printing through the real program and a private CUPS scheduler, straight or
// through a relay that holds or drops chosen requests: the job in code page
// 437, a destination named on the command line, the reason of a refusal on the
// printer message, a frozen scheduler met by the deadline and then one copy, a
// line that goes before the report is complete, signals and a hang-up in each
// window of the hand-over, the print library not linked, and the report
// appended to a file instead.
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/support/shell_command.h"
#include "e2e/support/shop_fixture.h"
#include "printing/support/cups_relay.h"
#include "printing/support/cups_scheduler.h"
#include "support/terminal/terminal_session.h"

namespace quorven::e2e {
namespace {

using namespace std::chrono_literals;
using terminal::RealProgram;
using terminal::SessionOptions;
using terminal::TerminalSession;
using testing::CupsRelay;
using testing::CupsScheduler;
using Act = CupsRelay::Act;
using Clock = std::chrono::steady_clock;
namespace ipp = testing::ipp;

constexpr int kCanceled = CupsScheduler::kCanceled, kCompleted = CupsScheduler::kCompleted;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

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

size_t EntriesOf(pid_t pid, const char* what) {
  const std::string folder = "/proc/" + std::to_string(pid) + "/" + what;
  size_t count = 0;
  for (auto it = std::filesystem::directory_iterator(folder); it != std::filesystem::directory_iterator(); ++it)
    ++count;
  return count;
}

// A queue that wants a user name and password, reached over TCP: the library
// asks nobody (no prompt over the screen, no key taken for a password), so the
// message comes at once and each key answers it as always; tries leave no
// thread or descriptor behind, and no job is made.
TEST(PrintingWithPassword, TheQueueIsToldAtOnceAndTheKeysStayTheProgramsOwn) {
  if (const std::string why = CupsScheduler::Unavailable(); !why.empty()) GTEST_SKIP() << why;
  CupsScheduler cups(CupsScheduler::Options{true});
  const std::string reason = "The print system wants a user name and password, which QUORVEN cannot give.";
  TempFolder shop;
  WritePrintingShop(shop);
  TerminalSession session(Shop(shop));
  BuyAndPrint(session);
  ASSERT_TRUE(ShowsPrinterMessage(session, reason, 2s)) << cups.Log();
  const size_t threads = EntriesOf(session.Pid(), "task"), descriptors = EntriesOf(session.Pid(), "fd");
  for (int attempt = 2; attempt <= 3; ++attempt) {
    SCOPED_TRACE(attempt);
    session.Type("s");
    const Clock::time_point typed = Clock::now();
    ASSERT_TRUE(ShowsPrinterMessage(session, reason, 2s)) << session.ScreenDump();
    EXPECT_LT(SecondsSince(typed), 1.5);
    EXPECT_EQ(session.ScreenDump().find("Password"), std::string::npos) << session.ScreenDump();
    EXPECT_EQ(EntriesOf(session.Pid(), "task"), threads);
    EXPECT_EQ(EntriesOf(session.Pid(), "fd"), descriptors);
  }
  session.PressEscape();
  Quit(session);
  EXPECT_TRUE(cups.JobList().empty());
}

// The scheduler freezes before the hand-over: the printer message comes by the
// deadline, naming it; once the scheduler runs again, a key prints one copy.
// The program's own 10 seconds, waited out in full: ctest labels it slow
// (tests/slow_tests.cmake).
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
  EXPECT_EQ(Cups().SettledStates(), std::vector<int>{kCompleted}) << "the stalled try made a job";
  const std::vector<std::string> jobs = Cups().WaitForJobs(1);
  ASSERT_EQ(jobs.size(), 1u) << Cups().Log();
  EXPECT_EQ(jobs[0], Report("Caf\xc3\xa9 \xe2\x94\x80\xe2\x98\xba"));
  Quit(session);
}

// The line goes while the document is on its way: the printer message says so
// (the job it left is cancelled at once), and a key prints one copy.
TEST_F(PrintingThroughCups, ALineThatGoesBeforeTheReportIsCompleteIsToldThenOneCopy) {
  CupsRelay relay(Cups().ServerSocket());
  relay.Add({ipp::kSendDocument, Act::HoldRequest});
  TempFolder shop;
  WritePrintingShop(shop);
  TerminalSession session(Shop(shop));
  BuyAndPrint(session);
  ASSERT_TRUE(relay.WaitUntilHeld()) << relay.OperationsText();
  relay.DropHeld();
  ASSERT_TRUE(ShowsPrinterMessage(session, "The print system closed the connection before the report was complete."));
  EXPECT_EQ(Cups().SettledStates(), std::vector<int>{kCanceled});
  session.Type(" ");
  ASSERT_TRUE(session.WaitForText(1, 36, "MAIN MENU"));
  EXPECT_EQ(Cups().SettledStates(), (std::vector<int>{kCanceled, kCompleted}));
  EXPECT_EQ(Cups().WaitForJobs(1), std::vector<std::string>{Report("Caf\xc3\xa9 \xe2\x94\x80\xe2\x98\xba")});
  Quit(session);
}

// A signal, or the terminal's going with SIGHUP ignored, while the hand-over
// waits in one of its windows: the run ends within half a second, the terminal
// given back, and the end of the run leaves no job without its report. Each
// is the run's first hand-over, in which the print library starts.
struct SignalInWindow {
  const char* What;
  CupsRelay::Rule Held;
  int Signal;  // 0: the terminal hangs up, SIGHUP ignored
  std::vector<int> States;
};

void PrintTo(const SignalInWindow& param, std::ostream* out) { *out << param.What; }

class SignalInWindowTest : public PrintingThroughCups, public ::testing::WithParamInterface<SignalInWindow> {};

TEST_P(SignalInWindowTest, EndsTheRunWithinHalfASecond) {
  const SignalInWindow& c = GetParam();
  CupsRelay relay(Cups().ServerSocket());
  relay.Add(c.Held);
  TempFolder shop;
  WritePrintingShop(shop);
  SessionOptions options = Shop(shop);
  if (c.Signal == 0) options.Ignoring(SIGHUP);
  TerminalSession session(options);
  BuyAndPrint(session);
  ASSERT_TRUE(relay.WaitUntilHeld()) << relay.OperationsText();
  const Clock::time_point sent = Clock::now();
  if (c.Signal == 0)
    session.HangUp();
  else
    session.Signal(c.Signal);
  ASSERT_TRUE(session.WaitForExit(3s));
  EXPECT_LT(SecondsSince(sent), 0.5);
  EXPECT_EQ(session.ExitStatus(), 128 + (c.Signal == 0 ? SIGHUP : c.Signal));
  if (c.Signal != 0) {
    EXPECT_FALSE(session.AltScreen());
    EXPECT_TRUE(session.CursorVisible());
  }
  EXPECT_EQ(Cups().SettledStates(), c.States) << relay.OperationsText();
}

INSTANTIATE_TEST_SUITE_P(
    EachWindow, SignalInWindowTest,
    ::testing::Values(
        SignalInWindow{"DefaultSigpipe", {ipp::kCupsGetDefault, Act::HoldAnswer}, SIGPIPE, {}},
        SignalInWindow{"PrinterSigint", {ipp::kGetPrinterAttributes, Act::HoldAnswer}, SIGINT, {}},
        SignalInWindow{"JobMadeSigterm", {ipp::kCreateJob, Act::HoldAnswer}, SIGTERM, {kCanceled}},
        SignalInWindow{"IdentitySighup", {ipp::kGetJobAttributes, Act::HoldAnswer}, SIGHUP, {kCanceled}},
        SignalInWindow{"DocumentSentHangUp", {ipp::kSendDocument, Act::HoldRequest}, 0, {kCanceled}},
        SignalInWindow{"DocumentTakenSigpipe", {ipp::kSendDocument, Act::HoldAnswer}, SIGPIPE, {kCompleted}},
        SignalInWindow{"ConfirmationHangUp", {ipp::kGetJobAttributes, Act::HoldAnswer, 0ms, 1, 1}, 0, {kCompleted}}),
    [](const ::testing::TestParamInfo<SignalInWindow>& param) { return param.param.What; });

// The print library is loaded when a report is printed: the program does not link it.
TEST(PrintLibrary, IsNotLinked) {
  auto [libraries, status] = Capture("ldd '" + std::string(QUORVEN_BINARY) + "'", Streams::OutputAndError);
  ASSERT_EQ(status, 0) << libraries;
  EXPECT_NE(libraries.find("libc.so"), std::string::npos) << libraries;
  EXPECT_EQ(libraries.find("libcups"), std::string::npos) << libraries;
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
