// Fuzzes the purse's reader: any text it takes is written back as a text it
// takes again to the very same contents, and any it refuses is refused on a
// line of the text (or the one after its last, for a line missing).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "purse/purse_text.h"

namespace {

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const quorven::PurseText read = quorven::ReadPurseText(text);
  if (!read.Read()) {
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    Check(read.ProblemLine >= 1 && read.ProblemLine <= lines + 1, "the problem's line lies in the text");
    Check(read.Contents == quorven::PurseContents{}, "a refused text gives no contents");
    return 0;
  }
  const std::string written = quorven::WritePurseText(read.Contents);
  const quorven::PurseText again = quorven::ReadPurseText(written);
  Check(again.Read(), "what was written reads");
  Check(quorven::WritePurseText(again.Contents) == written, "what was written reads back to the same text");
  Check(again.Contents == read.Contents, "what was written reads back to the same contents");
  return 0;
}
