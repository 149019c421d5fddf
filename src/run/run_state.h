// The state of one run, passed by reference to every screen and dialog.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "catalogue/catalogue.h"
#include "console/console.h"
#include "console/host.h"
#include "money/coin_rules.h"
#include "money/purchase_list.h"
#include "money/purse.h"
#include "run/run_end.h"

namespace quorven {

// Chosen on the command line and fixed for the run; the defaults give the
// screens and the report as they always were.
struct RunOptions {
  bool ShowNotes = false;  // an item's note on row 24 while a dialog asks about it
  CoinEdition Coins = CoinEdition::First;
  bool Receipt = false;  // the printed report with prices, subtotals, the total and the time
};

struct Run {
  explicit Run(quorven::Host& host) : Host(host) {}

  quorven::Console Console;
  quorven::Host& Host;

  // Set before loading, never changed afterwards.
  RunOptions Options;
  std::string SeparatorLine;
  std::string VersionText;
  std::string AuthorCredit;

  // The folder the shop's files are read from: the current one when run.
  std::filesystem::path ShopFolder{"."};
  quorven::Catalogue Catalogue;

  float Funds = 0;
  bool ConverterUsed = false;

  quorven::PurchaseList PurchaseList;

  // The purse the run keeps each change in (--purse); null: none, and every
  // screen as without one.
  PurseKeeper* Purse = nullptr;
  // What the purse held at the start, when its file was there: the run goes
  // from the title screen straight to the main menu with it.
  std::optional<PurseContents> SavedPurse;
  // Why the last change could not be kept; empty while the purse holds them all.
  std::string PurseNotSaved;
};

}  // namespace quorven
