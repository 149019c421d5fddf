// The shop named by its folder on the real program's command line: a shop in
// UTF-8 run from elsewhere, the hint after a missing QUORVEN.CFG, a start-up
// failure told on standard error with its place, a folder that is not there,
// and --check naming the files from the folder named.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "e2e/support/shell_command.h"
#include "e2e/support/shop_fixture.h"
#include "e2e/support/shop_walk.h"
#include "support/screen_grid.h"
#include "support/terminal/terminal_grid.h"
#include "support/terminal/terminal_session.h"

namespace quorven::e2e {
namespace {

using terminal::SessionOptions;
using terminal::TerminalSession;
using testing::Look;
using testing::Looks;

std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The program run in the folder on the arguments under the terminal, with its
// standard error written to a file instead: returns what it wrote there.
std::string StandardErrorOf(TerminalSession& session, const TempFolder& place) {
  EXPECT_TRUE(session.WaitForExit());
  return FileText(place.Path() / "stderr.txt");
}

SessionOptions WithStandardErrorToAFile(const TempFolder& place, const std::string& arguments,
                                        const std::string& program = terminal::RealProgram()) {
  return SessionOptions()
      .In(place.Path())
      .Run({"/bin/sh", "-c", "exec \"$0\" " + arguments + " 2>stderr.txt", program});
}

// A shop written today: UTF-8 with a byte order mark on QUORVEN.CFG, LF line
// ends and a blank last line; a category file named in UTF-8.
void WriteCafeShop(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  auto write = [&](const std::string& name, const std::string& bytes) {
    FILE* file = std::fopen((folder / name).c_str(), "wb");
    ASSERT_NE(file, nullptr) << name;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  };
  write("QUORVEN.CFG",
        "\xEF\xBB\xBF"
        "COLOUR=14\nACCENT=11\nFILES\nCafé.dat\n\n");
  write("Café.dat", "Café — Salon\nCrème brûlée=2\nThé, ½ pot=.5\n");
}

TEST(ShopFolder, AUtf8ShopNamedByItsFolderShowsItsLetters) {
  TempFolder place;
  const std::filesystem::path shop = place.Path() / "shops" / "café";
  WriteCafeShop(shop);
  // Started from another folder, with the shop's folder named relative to it.
  TerminalSession session(SessionOptions().In(place.Path()).Run({terminal::RealProgram(), "shops/café"}));
  const Looks looks = {{'f', Look{.Fore = 14}}, {'a', Look{.Fore = 11}}, {'b', Look{.Fore = 0, .Back = 6}}};
  ASSERT_TRUE(ToMainMenu(session, "100"));
  EXPECT_TRUE(ScreenMatches(GridOf(session), R"(
 3|         {f: 1 - }{a:Café - Salon}
 4|
)",
                            looks));
  session.Type("1\r");
  ASSERT_TRUE(session.WaitForText(1, 2, "MENU:"));
  EXPECT_TRUE(ScreenMatches(GridOf(session), R"(
 1| {f:MENU:} {a:Café - Salon}                    {f:MONEY:} {a:100.000}
 2|{f:───────────────────────────────────────────────────────────────────────────────}
 3|    {f: 1 - }{a:Crème brûlée            }{f:2}
 4|    {f: 2 - }{a:Thé, ½ pot              }{f:0.5}
 5|
21|
22|{f:───────────────────────────────────────────────────────────────────────────────}
23|                               {f:INPUT SELECTION:} ‸
24|
25|{b: <Q>uit Program  <D>isplay Purchases  <R>eturn Item  <ENTER> Previous Menu}
)",
                            looks));
  session.Type("2\r2\r");  // two pots at 0.5 gold pieces each
  ASSERT_TRUE(session.WaitForText(1, 47, " 99.000"));
}

TEST(ShopFolder, WithoutQuorvenCfgTheHintNamesTheFolderLookedIn) {
  TempFolder place;
  std::filesystem::create_directories(place.Path() / "empty");
  TerminalSession session(SessionOptions().In(place.Path()).Run({terminal::RealProgram(), "empty"}));
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 1);
  EXPECT_TRUE(session.RowIs(1, "Cannot Find QUORVEN.CFG!"));
  const std::string hint = "quorven: cannot open QUORVEN.CFG in " +
                           std::filesystem::canonical(place.Path() / "empty").string() +
                           "; name the shop's folder: quorven FOLDER";
  std::string shown = session.RowText(2) + session.RowText(3);
  EXPECT_EQ(shown.substr(0, hint.size()), hint) << session.ScreenDump();
  EXPECT_EQ(session.Bells(), 1);
}

TEST(ShopFolder, AFolderThatIsNotThereIsToldWithoutTakingTheTerminal) {
  TempFolder place;
  place.WriteFile("FILE", "x");
  for (const char* folder : {"lost", "FILE"}) {
    TerminalSession session(SessionOptions().In(place.Path()).Run({terminal::RealProgram(), folder}));
    ASSERT_TRUE(session.WaitForExit());
    EXPECT_EQ(session.ExitStatus(), 1);
    const std::string reason = std::string(folder) == "lost" ? "No such file or directory" : "Not a directory";
    EXPECT_TRUE(session.RowIs(1, "quorven: " + std::string(folder) + ": " + reason)) << session.ScreenDump();
    EXPECT_EQ(session.Bells(), 0);
    EXPECT_EQ(session.CursorRow(), 2);
  }
}

TEST(ShopFolder, CheckNamesTheFolderAndWarningsAloneGiveStatus0) {
  TempFolder place;
  WriteCafeShop(place.Path() / "café");
  std::filesystem::path file = place.Path() / "café" / "Café.dat";
  FILE* items = std::fopen(file.c_str(), "ab");
  ASSERT_NE(items, nullptr);
  std::fputs("Thé “noir”= .5\n", items);
  std::fclose(items);
  // The folder named relative to the working folder, before the option.
  auto [report, status] =
      Capture("cd '" + place.Path().string() + "' && '" + terminal::RealProgram() + "' café --check 2>&1");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(report,
            "café/Café.dat:1: warning: U+2014 is not in code page 437 and shows as \"-\"\n"
            "café/Café.dat:4: warning: U+201C is not in code page 437 and shows as \"\"\"; U+201D is not in code page "
            "437 and shows as \"\"\"\n"
            "café/Café.dat:4: warning: price \" .5\" is read as \"0 .5\": the item costs 0\n"
            "quorven: 0 errors, 3 warnings\n");
}

// A category file named where the folder holds one of a near name: start-up
// ends on its message, which standard error gives with the line naming it and
// the way to every problem; --check then names each file as it opens from
// where the folder was named, the files found in another case as they are.
TEST(ShopFolder, AStartUpFailureIsToldOnStandardErrorWithItsPlace) {
  TempFolder place;
  std::filesystem::create_directories(place.Path() / "shop");
  place.WriteFile("shop/QUORVEN.CFG", DosLines({"COLOUR=10", "ACCENT=14", "x", "taverne.dat", "magic.dat"}));
  place.WriteFile("shop/TAVERNE.DAT", DosLines({"Taverne", "Wine=2", "Mead=2", "Cider=1", "Ale=3 sp"}));
  place.WriteFile("shop/MAGIE.DAT", DosLines({"Magie", "Wand=100"}));

  TerminalSession session(WithStandardErrorToAFile(place, "shop"));
  EXPECT_EQ(StandardErrorOf(session, place),
            "quorven: shop/QUORVEN.CFG line 5: Cannot Find magic.dat!\n"
            "quorven: 'quorven --check shop' lists every problem\n");
  EXPECT_EQ(session.ExitStatus(), 1);
  EXPECT_TRUE(ScreenMatches(GridOf(session), R"(
 1|Cannot Find magic.dat!
 2|‸
 3|
)"));
  EXPECT_EQ(session.Bells(), 1);

  auto [report, status] =
      Capture("cd '" + place.Path().string() + "' && '" + terminal::RealProgram() + "' --check shop 2>&1");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(report,
            "shop/TAVERNE.DAT:5: warning: price \"3 sp\" is read as 3 gold pieces: the text after the number does not "
            "count\n"
            "shop/QUORVEN.CFG:5: error: magic.dat: not found; did you mean MAGIE.DAT?\n"
            "quorven: 1 error, 1 warning\n");
}

// A QUORVEN.CFG that is there but cannot be read is told as such, without the
// hint for a folder that holds none.
TEST(ShopFolder, AQuorvenCfgThatCannotBeReadIsToldAsSuch) {
  struct Case {
    const char* Name;
    void (*Make)(const TempFolder&);
    std::string Shown;          // row 1
    std::string Stderr;         // all of it
    bool ByPermission = false;  // run as nobody when the test is the superuser, who reads it all the same
  };
  const Case cases[] = {
      {"a folder",
       [](const TempFolder& place) { std::filesystem::create_directories(place.Path() / "shop/QUORVEN.CFG"); },
       "QUORVEN.CFG: is a directory", "quorven: shop/QUORVEN.CFG: is a directory\n"},
      {"a file that may not be read",
       [](const TempFolder& place) {
         place.WriteFile("shop/QUORVEN.CFG", DosLines({"COLOUR=10", "ACCENT=14", "x", "A.DAT"}));
         std::filesystem::permissions(place.Path() / "shop/QUORVEN.CFG", std::filesystem::perms::none);
       },
       "QUORVEN.CFG: permission denied", "quorven: shop/QUORVEN.CFG: permission denied\n", true},
  };
  for (const Case& c : cases) {
    TempFolder place;
    std::filesystem::create_directories(place.Path() / "shop");
    c.Make(place);
    SessionOptions options = WithStandardErrorToAFile(place, "shop");
    if (c.ByPermission && geteuid() == 0) {
      // As a user the file's permissions hold for, who may write stderr.txt
      // there. That user may not reach the build, whose parent folders may be
      // closed to all but root: a copy of the program runs from the shop's place.
      std::filesystem::permissions(place.Path(), std::filesystem::perms::all);
      const std::filesystem::path program = place.Path() / "quorven";
      std::filesystem::copy_file(terminal::RealProgram(), program);
      options = WithStandardErrorToAFile(place, "shop", program.string());
      options.Command.insert(options.Command.begin(),
                             {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    }
    TerminalSession session(options);
    EXPECT_EQ(StandardErrorOf(session, place), c.Stderr) << c.Name;
    EXPECT_EQ(session.ExitStatus(), 1) << c.Name;
    EXPECT_TRUE(session.RowIs(1, c.Shown)) << c.Name << "\n" << session.ScreenDump();
    EXPECT_TRUE(session.RowIs(2, "")) << c.Name << "\n" << session.ScreenDump();
  }
}

}  // namespace
}  // namespace quorven::e2e
