// The terminal's codes from terminfo. Kept apart from the host, as <term.h>
// defines a macro for every capability name.
#include "terminal/terminal_codes.h"

#include <term.h>

#include <cstring>
#include <string>

namespace quorven {
namespace {

// Where tputs writes: it knows no argument for its output but the byte.
std::string* g_sent = nullptr;

int Keep(int byte) {
  g_sent->push_back(static_cast<char>(byte));
  return byte;
}

// The code as it goes to the terminal, its padding worked out. Without a
// delay ("$<") in it, tputs passes it on byte for byte: it is taken as it is,
// which spares a call per byte in every cursor move and change of colour.
std::string Sent(const char* code) {
  std::string out;
  if (code == nullptr) return out;
  if (std::strstr(code, "$<") == nullptr) return out.assign(code);
  g_sent = &out;
  tputs(code, 1, Keep);
  g_sent = nullptr;
  return out;
}

// A colour code: setaf/setab take the terminal's colour numbers; the older
// setf/setb take the DOS order.
std::string ColorCode(const char* ansi, const char* older, int color) {
  if (const char* code = Capability(ansi)) return Sent(tiparm(code, color));
  if (const char* code = Capability(older)) return Sent(tiparm(code, DosColor(color)));
  return {};
}

}  // namespace

const char* Capability(const char* name) {
  char* value = tigetstr(name);
  return value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

std::string SentCapability(const char* name) { return Sent(Capability(name)); }

std::string WithPadding(const char* code) { return Sent(code); }

std::string MoveCode(int row, int column) {
  const char* cup = Capability("cup");
  return cup == nullptr ? std::string() : Sent(tiparm(cup, row - 1, column - 1));
}

int NumberCapability(const char* name) {
  const int value = tigetnum(name);
  return value < 0 ? -1 : value;
}

TerminalCodes CurrentTerminalCodes() {
  TerminalCodes codes;
  codes.Clear = Sent(Capability("clear"));
  codes.Normal = Sent(Capability("sgr0")) + Sent(Capability("op"));
  codes.Bold = Sent(Capability("bold"));
  codes.Blink = Sent(Capability("blink"));
  codes.Reverse = Sent(Capability("rev"));
  const int colors = tigetnum("colors");
  for (int color = 0; color < 16 && color < colors; ++color)
    codes.Foreground[static_cast<size_t>(color)] = ColorCode("setaf", "setf", color);
  for (int color = 0; color < 8 && color < colors; ++color)
    codes.Background[static_cast<size_t>(color)] = ColorCode("setab", "setb", color);
  if (const char* cup = Capability("cup")) {
    const std::string move = cup;
    codes.MoveTo = [move](int row, int column) { return Sent(tiparm(move.c_str(), row - 1, column - 1)); };
  }
  if (const char* cr = Capability("cr"), *down = Capability("cud1"); cr != nullptr && down != nullptr)
    codes.NextLine = Sent(cr) + Sent(down);
  if (const char* ech = Capability("ech"); ech != nullptr && tigetflag(const_cast<char*>("bce")) > 0) {
    const std::string erase = ech;
    codes.EraseCharacters = [erase](int count) { return Sent(tiparm(erase.c_str(), count)); };
  }
  return codes;
}

std::string ReleaseCodes() {
  std::string codes;
  for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"}) codes += Sent(Capability(name));
  return codes;
}

}  // namespace quorven
