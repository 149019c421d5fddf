// The shop checker for catalogue writers: reads a shop's files with the
// loader's walk, but goes on after each problem and lists them all, with the
// warnings on what the screens would show wrong.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/shop_problem.h"

namespace quorven {

// Every problem that would stop the program from starting in that folder, and
// every warning, in the order the files are read; empty for a sound shop. The
// files are named from where the folder was named (see Problem).
std::vector<Problem> CheckShop(const std::filesystem::path& folder);
// The same, handing back what was read of the shop as well.
std::vector<Problem> CheckShop(const std::filesystem::path& folder, Catalogue& shop);

// Whether the shop still sells an item bought under that category title and
// number: a category the main menu offers with that title, or else the one
// of that number, lists an item of exactly that name (code page 437 texts),
// as a purse's purchase finds its category again.
bool SellsItem(const Catalogue& shop, std::string_view title, float number, std::string_view name);

// A file's name as the file system holds it, for a terminal: UTF-8 as it is,
// each byte that is not UTF-8 as its code page 437 glyph (as DOS named the
// file), every control character as '?'.
std::string ShownFileName(std::string_view name);

// Text of the shop's files (code page 437) for a terminal, in UTF-8: each
// character as its glyph, every control character as '?'.
std::string ShownShopText(std::string_view text);

// One problem as a line of its own: "FILE:LINE: error: reason" or "FILE:LINE:
// warning: reason" (no line end), the file as ShownFileName gives it and the
// reason as ShownShopText does.
std::string ProblemLine(const Problem& problem);

// Returns the checker's output: a line for each problem, then one that counts
// the errors and warnings or says there are none, each ended by a line feed.
std::string CheckReport(const std::vector<Problem>& problems);

}  // namespace quorven
