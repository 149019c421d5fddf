// Reading a shop's files, QUORVEN.CFG and then every category file, into a
// catalogue, with each problem and each warning found told to a listener.
#pragma once

#include <filesystem>
#include <string>

#include "catalogue/catalogue.h"
#include "catalogue/shop_problem.h"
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
  // A problem that would stop the program from starting, and the same as it
  // is told where a person finds it (see Problem): a category file that cannot
  // be found or read on the line of QUORVEN.CFG naming it, with its name before
  // the reason. The reading goes on after it, as far as it can, unless the
  // listener throws.
  virtual void Problem(const Failure& problem, const quorven::Problem& told) = 0;
  // Whether Warning is to be called: looking for what to warn of costs the
  // start-up, which shows no warning, more than the reading itself.
  virtual bool WantsWarnings() const { return false; }
  // Something that does not stop the program but shows wrong on its screens,
  // or does what the shop's writer hardly meant, where it stands.
  virtual void Warning(const quorven::Problem& /*told*/) {}
};

// Fills the catalogue from the files in the folder, telling the listener each
// problem and warning in the order the files are read; the catalogue is whole
// only when no problem was told. After a problem the reading goes on only where
// what follows can be read for itself: an unreadable name or line is skipped,
// never taken as empty. Blank lines at the end of QUORVEN.CFG name no category.
// A file of UTF-8 is read as code page 437 (see shop_text.h), and the names in
// a QUORVEN.CFG of UTF-8 are looked for in their UTF-8 form. A name beyond
// ASCII that is not found as written is looked for once more in its UTF-8 form
// in any letter case (see folder_names.h), as a DOS shop unpacked on Linux
// holds it.
void ReadShop(const std::filesystem::path& folder, Catalogue& shop, ShopListener& listener);

}  // namespace quorven
