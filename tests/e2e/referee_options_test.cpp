// The referee's options through the real program: the item asked about named on
// row 24 while the dialogs ask, second-edition coins in the converter, and the
// receipt with the time of printing from the machine's clock.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "e2e/support/shop_fixture.h"
#include "e2e/support/shop_walk.h"
#include "support/terminal/terminal_session.h"

namespace quorven::e2e {
namespace {

using terminal::SessionOptions;
using terminal::TerminalSession;

// Each test writes the same two-item shop into its own temporary folder, starts the program there
// with its own options, types keys and reads the screen back. Keys go in ahead of the program, so
// a test waits for a text that appears only once a step is done before it checks a row. Prices of
// 75 and 10 keep the sums easy to follow, and only the chain mail has a note, the text after the
// caret.
void WriteArmoury(const TempFolder& folder) {
  folder.WriteFile("QUORVEN.CFG", DosLines({"Colour 14", "Accent 11", "Referee test shop", "ARMOUR.DAT"}));
  folder.WriteFile("ARMOUR.DAT", DosLines({"Armour", "Chain mail=75^AC 5, 40 lb", "Helmet=10"}));
}

// The arguments go after whatever command SessionOptions already holds, so the program stays
// first. The shop is the working folder and need not be named.
SessionOptions Options(const TempFolder& shop, std::vector<std::string> arguments) {
  SessionOptions options;
  options.Folder = shop.Path();
  options.Command.insert(options.Command.end(), arguments.begin(), arguments.end());
  return options;
}

TEST(RefereeOptions, TheItemAndItsNoteShowOnRow24WhileTheDialogsAsk) {
  TempFolder shop;
  WriteArmoury(shop);
  TerminalSession session(Options(shop, {"--notes"}));
  ASSERT_TRUE(ToMainMenu(session, "500"));
  session.Type("1\r");
  ASSERT_TRUE(session.WaitForText(1, 8, "Armour"));
  EXPECT_TRUE(session.RowIs(24, ""));

  session.Type("1\r");
  ASSERT_TRUE(session.WaitForText(23, 32, "  NUMBER WANTED:"));
  EXPECT_TRUE(session.HasText(24, 1, "Chain mail  75  AC 5, 40 lb", 14));
  session.Type("2\r");
  // 500 less 2 at 75 is 350. The new sum shows the dialog has ended, so row 24 can be checked for
  // having been cleared.
  ASSERT_TRUE(session.WaitForText(1, 47, "350.000"));
  EXPECT_TRUE(session.RowIs(24, ""));

  session.Type("2\r");  // the helmet has no note: its name and price alone
  ASSERT_TRUE(session.WaitForText(23, 32, "  NUMBER WANTED:"));
  EXPECT_TRUE(session.RowIs(24, "Helmet  10"));
  // A count of 0 buys no helmet: the return below must bring 350 to exactly 425.
  session.Type("0\r");

  session.Type("R\r1\r");
  ASSERT_TRUE(session.WaitForText(23, 32, "NUMBER RETURNED:"));
  EXPECT_TRUE(session.HasText(24, 1, "Chain mail  75  AC 5, 40 lb", 14));
  session.Type("1\r");
  ASSERT_TRUE(session.WaitForText(1, 47, "425.000"));
  EXPECT_TRUE(session.RowIs(24, ""));
}

TEST(RefereeOptions, WithoutNotesRow24StaysBlank) {
  TempFolder shop;
  WriteArmoury(shop);
  TerminalSession session(Options(shop, {}));
  ASSERT_TRUE(ToMainMenu(session, "500"));
  session.Type("1\r1\r");
  ASSERT_TRUE(session.WaitForText(23, 32, "  NUMBER WANTED:"));
  // Checked while the number dialog is open, the moment at which --notes would fill the row.
  EXPECT_TRUE(session.RowIs(24, ""));
}

TEST(RefereeOptions, SecondEditionCoinsInTheConverter) {
  TempFolder shop;
  WriteArmoury(shop);
  TerminalSession session(Options(shop, {"--coins=2e"}));
  ASSERT_TRUE(ToFinances(session));
  // No platinum, 3 gold, 1 electrum, 15 silver, 25 copper: 3 + 0.5 + 1.5 + 0.25.
  session.Type("0\r0\r3\r1\r15\r25\r");
  // Six entries were typed for five coins: the first 0 answers the finances prompt and opens the
  // converter.
  ASSERT_TRUE(session.WaitForText(23, 32, "INPUT SELECTION:"));
  session.Type("1\r");
  ASSERT_TRUE(session.WaitForText(1, 47, "5.250"));
}

// The local time now as the receipt prints it.
std::string LocalMinute() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

TEST(RefereeOptions, TheReceiptGivesPricesAndTheTimeOfPrinting) {
  TempFolder shop;
  WriteArmoury(shop);
  const std::filesystem::path file = shop.Path() / "receipt.txt";
  TerminalSession session(Options(shop, {"--receipt", "--print-to=" + file.string()}));
  ASSERT_TRUE(ToMainMenu(session, "500"));
  session.Type("1\r");
  ASSERT_TRUE(session.WaitForText(1, 8, "Armour"));
  session.Type("1\r2\r");
  ASSERT_TRUE(session.WaitForText(1, 47, "350.000"));
  // The first Enter leaves the category for the main menu, the second asks where to list the
  // purchases.
  session.Type("\r\r");
  ASSERT_TRUE(session.WaitForText(1, 1, "(1)Screen (2)Printer"));
  // The minute may turn during printing, so the clock is read on both sides and either reading is
  // accepted.
  const std::string before = LocalMinute();
  session.Type("2\r");
  ASSERT_TRUE(session.WaitForText(1, 36, "MAIN MENU"));
  const std::string after = LocalMinute();
  session.Type("q\r");
  // The receipt is read only after the program has ended.
  ASSERT_TRUE(session.WaitForExit());

  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Stops the test here on a short file, since the lines below are reached by index.
  ASSERT_EQ(lines.size(), 14u);
  // "PRINTED: " takes 9 characters and the time to the minute 16, together 25.
  const std::string printed = lines[2].substr(0, 25);
  EXPECT_TRUE(printed == "PRINTED: " + before || printed == "PRINTED: " + after) << lines[2];
  EXPECT_EQ(lines[7], " 2  Chain mail                                                 75           150");
  EXPECT_EQ(lines[10], "                                                     TOTAL SPENT:           150");
  EXPECT_EQ(lines[12], "MONEY:  350 ");
}

}  // namespace
}  // namespace quorven::e2e
