// A purse as plain text: the first line names the format and its version,
// then the money, whether it came through the converter, and one line per
// purchase, each text in UTF-8 as the glyphs its code page 437 bytes show.
#pragma once

#include <string>
#include <string_view>

#include "money/purse.h"

namespace quorven {

inline constexpr int kPurseFormatVersion = 1;
inline constexpr const char* kPurseFirstLine = "QUORVEN PURSE 1";

// The purse's text: every number as the shortest decimal that reads back as
// the same float, each line ended by a line feed.
std::string WritePurseText(const PurseContents& contents);

// What a purse's text holds, or the first thing wrong with it.
struct PurseText {
  PurseContents Contents;
  std::string Problem;  // empty when the text is a sound purse; UTF-8 words
  int ProblemLine = 0;  // the line of the problem, from 1
  bool Read() const { return Problem.empty(); }
};

// Reads the text strictly: anything the writer would not have written is
// refused, with its line. Purchase N (from 0) stands on line 4 + N.
PurseText ReadPurseText(std::string_view text);

// The line a purchase stands on, from its place in the list (from 0).
inline int PurchaseLine(size_t index) { return 4 + static_cast<int>(index); }

}  // namespace quorven
