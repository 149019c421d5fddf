// Reading a shop's files, QUORVEN.CFG and then every category file, into a
// catalogue, with each problem and each warning found told to a listener.
#pragma once

#include <filesystem>
#include <string>

#include "catalogue/catalogue.h"
#include "console/failure.h"

namespace quorven {

// Hears what the reading of a shop meets, in the order the files are read.
class ShopListener {
 public:
  virtual ~ShopListener() = default;
  // QUORVEN.CFG has been opened.
  virtual void ConfigFileOpened() {}
  // The file of that category (from 1) is about to be opened.
  virtual void LoadingCategory(int /*category*/) {}
  // A problem that would stop the program from starting. named_on is the line
  // of QUORVEN.CFG that names a category file that cannot be found or read, and
  // 0 for every other problem. The reading goes on after it, as far as it can,
  // unless the listener throws.
  virtual void Problem(const Failure& problem, int named_on) = 0;
  // Returns whether Warning is to be called: looking for what to warn of costs
  // the start-up, which shows no warning, more than the reading itself.
  virtual bool WantsWarnings() const { return false; }
  // Hears of something that does not stop the program but shows wrong on its
  // screens, on that line of the file (from 1).
  virtual void Warning(const std::string& /*file*/, int /*line*/, const std::string& /*reason*/) {}
};

// Fills the catalogue from the files in the folder, telling the listener each
// problem and warning in the order the files are read; the catalogue is whole
// only when no problem was told. After a problem the reading goes on only where
// what follows can be read for itself: an unreadable name or line is skipped,
// never taken as empty. Blank lines at the end of QUORVEN.CFG name no category.
// A file of UTF-8 is read as code page 437 (see shop_text.h), and the names in
// a QUORVEN.CFG of UTF-8 are looked for in their UTF-8 form.
void ReadShop(const std::filesystem::path& folder, Catalogue& shop, ShopListener& listener);

}  // namespace quorven
