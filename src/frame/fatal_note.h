// What standard error tells once the terminal is restored after a run that
// ended on a fatal message: the message with where it comes from, and how to
// list every problem of the shop.
#pragma once

#include <string>
#include <string_view>

#include "frame/run_program.h"

namespace quorven {

// True when the run ended because the shop's folder holds no QUORVEN.CFG.
bool ShopMissing(const RunOutcome& outcome);

// The lines for standard error after a fatal message, each ended by a line
// feed: "quorven: FILE line N: MESSAGE" for a problem of the shop's files (the
// file as a person opens it, the message as the screen gives it), then, once
// QUORVEN.CFG could be read, "quorven: 'quorven --check FOLDER' lists every
// problem"; "quorven: MESSAGE" for any other. Every byte of the files comes
// out as its code page 437 glyph. Empty after the farewell, and when
// ShopMissing, whose hint names the folder in full.
std::string FatalNote(const Run& run, const RunOutcome& outcome);

// The command that checks the shop in the folder, as it is typed at a shell.
std::string CheckCommand(std::string_view folder);

}  // namespace quorven
