// The title screen, in its fixed colours whatever the configuration says.
#include "screens/title_screen.h"

#include "console/line_input.h"

namespace quorven {
namespace {

constexpr int kBoxColor = 12;
constexpr int kTextColor = 11;

// A box three rows high whose middle row is a double line across columns 1-78,
// with the inside of the box blank between the two joints.
void WriteBox(Console& screen, int row, int indent, int inside, int tail) {
  screen.MoveCursor(row, 1);
  screen.WriteText(std::string(indent, ' ') + '\xDA' + std::string(inside, '\xC4') + '\xBF');
  screen.WriteLineEnd();
  screen.WriteText(std::string(indent, '\xCD') + '\xB5' + std::string(inside, ' ') + '\xC6' +
                   std::string(tail, '\xCD'));
  screen.WriteLineEnd();
  screen.WriteText(std::string(indent, ' ') + '\xC0' + std::string(inside, '\xC4') + '\xD9');
  screen.WriteLineEnd();
}

}  // namespace

void ShowTitleScreen(Run& run) {
  Console& screen = run.Console;
  screen.ClearScreen();
  screen.SetTextColor(kBoxColor);
  WriteBox(screen, 3, 35, 9, 32);
  WriteBox(screen, 17, 33, 14, 29);
  screen.SetTextColor(kTextColor);
  WriteLineAt(screen, 4, 38, "QUORVEN");
  WriteLineAt(screen, 18, 36, "VERSION " + run.VersionText);
  WriteLineAt(screen, 9, 37, "ADVANCED");
  WriteLineAt(screen, 10, 32, "DUNGEONS & DRAGONS (tm)");
  WriteLineAt(screen, 12, 32, "SHOPPING  DATABASE");
  WriteLineAt(screen, 14, 32, "By " + run.AuthorCredit);
  WriteLineAt(screen, 22, 11, "Free to copy and share. Catalogues belong to their writers.");
  WaitForKey(run.Host);
}

}  // namespace quorven
