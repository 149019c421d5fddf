// The line input and the entries built on it.
#include "console/line_input.h"

#include "console/keys.h"
#include "console/number_form.h"

namespace quorven {

// Collects key presses into a line with its echo, then takes a number or a first field from the
// finished line. ReadLine keeps line and screen in step, with one WriteText for each character
// added and one RubOut for each removed. Keys beyond the limit or without a meaning here are
// dropped.
std::string ReadLine(Console& console, Host& host) {
  std::string line;
  for (;;) {
    int key = host.ReadKey();
    if (key == kKeyEnter) break;
    if (IsPrintableKey(key)) {
      if (line.size() < kLineInputLimit) {
        line += static_cast<char>(key);
        console.WriteText(std::string_view(&line.back(), 1));
      }
    } else if (key == kKeyBackspace || key == kKeyRubout || key == kKeyLeft) {
      // With nothing typed there is nothing to rub out, so a prompt before the input stays intact.
      if (!line.empty()) {
        line.pop_back();
        console.RubOut();
      }
    } else if (key == kKeyEscape) {
      for (; !line.empty(); line.pop_back()) console.RubOut();
    }
  }
  console.WriteLineEnd();
  return line;
}

std::string FirstField(std::string_view line) {
  size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos) return "";
  std::string_view rest = line.substr(start);
  if (rest.front() == '"') {
    size_t close = rest.find('"', 1);
    // The opening quote stays in the result and the closing one does not; commas between them are
    // kept.
    if (close != std::string_view::npos) return std::string(rest.substr(0, close));
    // With no closing quote the line's last character goes as well.
    return std::string(rest.substr(0, rest.size() > 1 ? rest.size() - 1 : 1));
  }
  // Without a comma find gives npos, so the whole rest is taken, trailing blanks included.
  return std::string(rest.substr(0, rest.find(',')));
}

long double ReadNumberEntry(Console& console, Host& host) { return NumberFromText(ReadLine(console, host)); }

std::string ReadTextEntry(Console& console, Host& host) { return FirstField(ReadLine(console, host)); }

void WaitForKey(Host& host) { host.ReadKey(); }

void Beep(Host& host) { host.Bell(); }

}  // namespace quorven
