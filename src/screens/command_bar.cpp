// The command bars: black on ForeColor on row 25, 79 characters so nothing scrolls.
#include "screens/command_bar.h"

namespace quorven {
namespace {

constexpr const char* kMainMenuBar = " <Q>uit Program  <D>isplay/Print Purchases                                     ";
constexpr const char* kCategoryBar = " <Q>uit Program  <D>isplay Purchases  <R>eturn Item  <ENTER> Previous Menu     ";

}  // namespace

void DrawCommandBar(Run& run, CommandBar bar) {
  Console& console = run.Console;
  int fore = run.Catalogue.ForeColor;
  console.MoveCursor(kRows, 1);
  // The console shows a background of 8-15 as its dark colour, ForeColor - 8.
  console.SetColors(0, fore);
  console.WriteText(bar == CommandBar::MainMenu ? kMainMenuBar : kCategoryBar);
  console.SetColors(fore, 0);
}

}  // namespace quorven
