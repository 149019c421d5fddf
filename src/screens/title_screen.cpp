// The title screen, in its fixed colours whatever the configuration says.
#include "screens/title_screen.h"

#include "console/line_input.h"

namespace quorven {
namespace {

constexpr int kBoxColor = 12;
constexpr int kTextColor = 11;

// A box three rows high whose middle row is a double line across columns 1-78,
// with the inside of the box blank between the two joints.
void WriteBox(Console& console, int row, int indent, int inside, int tail) {
  console.MoveCursor(row, 1);
  console.WriteText(std::string(indent, ' ') + '\xDA' + std::string(inside, '\xC4') + '\xBF');
  console.WriteLineEnd();
  console.WriteText(std::string(indent, '\xCD') + '\xB5' + std::string(inside, ' ') + '\xC6' +
                    std::string(tail, '\xCD'));
  console.WriteLineEnd();
  console.WriteText(std::string(indent, ' ') + '\xC0' + std::string(inside, '\xC4') + '\xD9');
  console.WriteLineEnd();
}

}  // namespace

void ShowTitleScreen(Run& run) {
  Console& console = run.Console;
  console.ClearScreen();
  console.SetTextColor(kBoxColor);
  WriteBox(console, 3, 35, 9, 32);
  WriteBox(console, 17, 33, 14, 29);
  console.SetTextColor(kTextColor);
  WriteLineAt(console, 4, 38, "QUORVEN");
  WriteLineAt(console, 18, 36, "VERSION " + run.VersionText);
  WriteLineAt(console, 9, 37, "ADVANCED");
  WriteLineAt(console, 10, 32, "DUNGEONS & DRAGONS (tm)");
  WriteLineAt(console, 12, 32, "SHOPPING  DATABASE");
  WriteLineAt(console, 14, 32, "By " + run.AuthorCredit);
  WriteLineAt(console, 22, 11, "Free to copy and share. Catalogues belong to their writers.");
  WaitForKey(run.Host);
}

}  // namespace quorven
