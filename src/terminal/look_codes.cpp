// Select-graphic-rendition codes joined where one follows another.
#include "terminal/look_codes.h"

#include <algorithm>

namespace quorven {
namespace {

// Parameters beyond this in one code are not joined: some emulators keep no
// more than 16 of a code's parameters.
constexpr size_t kMostParameters = 16;

// The parameters of a code that is ESC [ params m and nothing else, or npos.
size_t ParametersStart(std::string_view code) {
  if (code.size() < 3 || code[0] != '\x1b' || code[1] != '[' || code.back() != 'm') return std::string_view::npos;
  for (size_t at = 2; at + 1 < code.size(); ++at)
    if ((code[at] < '0' || code[at] > '9') && code[at] != ';') return std::string_view::npos;
  return 2;
}

// Where the code `out` ends with starts, when that is one such code, or npos.
size_t LastCodeStart(std::string_view out) {
  if (out.empty() || out.back() != 'm') return std::string_view::npos;
  size_t at = out.size() - 1;
  while (at > 0 && ((out[at - 1] >= '0' && out[at - 1] <= '9') || out[at - 1] == ';')) --at;
  if (at < 2 || out[at - 1] != '[' || out[at - 2] != '\x1b') return std::string_view::npos;
  return at - 2;
}

size_t ParameterCount(std::string_view parameters) {
  return static_cast<size_t>(std::count(parameters.begin(), parameters.end(), ';')) + 1;
}

}  // namespace

void AppendLookCode(std::string& out, std::string_view code) {
  const size_t last = LastCodeStart(out);
  if (last == std::string_view::npos || ParametersStart(code) == std::string_view::npos) {
    out += code;
    return;
  }
  const std::string_view before = std::string_view(out).substr(last + 2, out.size() - last - 3);
  const std::string_view after = code.substr(2, code.size() - 3);
  if (ParameterCount(before) + ParameterCount(after) > kMostParameters) {
    out += code;
    return;
  }
  // An empty list stands for 0, which has to be said once there are others.
  out.pop_back();
  if (before.empty()) out += '0';
  out += ';';
  if (after.empty())
    out += '0';
  else
    out += after;
  out += 'm';
}

}  // namespace quorven
