// The finances entry and the coin converter behind an entry of 0.
#include "screens/finances.h"

#include <optional>
#include <string>

#include "console/line_input.h"
#include "console/number_form.h"

namespace quorven {
namespace {

constexpr int kEntryRow = 11;
constexpr int kEntryColumn = 35;
constexpr int kCoinRow = 15;
constexpr int kPromptColumn = 25;
constexpr int kCoinEntryEnd = 64;  // where the widest prompt ends

struct Coin {
  const char* Prompt;  // its trailing blanks wipe the prompt and count before it
  int EntryColumn;
};

// In the order the converter asks for them.
constexpr Coin kCoins[] = {
    {"Enter Amount of Platinum Pieces:", 58},        {"Enter Amount of Gold Pieces:            ", 54},
    {"Enter Amount of Electrum Pieces:       ", 59}, {"Enter Amount of Silver Pieces:         ", 57},
    {"Enter Amount of Copper Pieces:         ", 57},
};

// An amount or count as typed, stored in single precision; nothing when it is
// negative or lies beyond the single-precision range.
std::optional<float> ReadAmount(Run& run, int row, int column) {
  run.Console.SetTextColor(run.Catalogue.AccentColor);
  run.Console.MoveCursor(row, column);
  std::optional<float> amount = ToSingle(ReadNumberEntry(run.Console, run.Host));
  if (amount && *amount < 0) return std::nullopt;
  return amount;
}

// One coin's count folded into the total, formed in extended precision and
// rounded once; nothing when the total leaves the single-precision range.
std::optional<float> Fold(int coin, float count, float funds, CoinRates rates) {
  long double n = count;
  switch (coin) {
    case 0:
      return ToSingle(n * 5);  // platinum replaces whatever was there
    case 1:
      return ToSingle(n + funds);
    case 2:
      return ToSingle(n / 2 + funds);
    case 3:
      return ToSingle(n / rates.SilverPerGold + funds);
    default:
      return ToSingle(n / rates.CopperPerGold + funds);
  }
}

}  // namespace

void EnterFinances(Run& run) {
  Console& console = run.Console;
  console.ClearScreen();
  console.SetTextColor(run.Catalogue.ForeColor);
  WriteAt(console, 8, kPromptColumn, "Please Enter Present Finances");
  WriteAt(console, 9, kPromptColumn, "Press 0 for AD&D Converter   ");
  WriteAt(console, kEntryRow, kPromptColumn, "FINANCES:");
  std::optional<float> amount;
  while (!(amount = ReadAmount(run, kEntryRow, kEntryColumn))) ShowInvalidEntry(run);
  run.Funds = *amount;
  console.SetTextColor(run.Catalogue.ForeColor);
  if (run.Funds == 0) {
    RunCoinConverter(run);
    run.ConverterUsed = true;
  }
}

void AddFoundCoins(Run& run) {
  const float before = run.Funds;
  const bool converter_before = run.ConverterUsed;
  for (;;) {
    EnterFinances(run);
    if (std::optional<float> total = ToSingle(static_cast<long double>(before) + run.Funds)) {
      run.Funds = *total;
      return;
    }
    run.Funds = before;
    run.ConverterUsed = converter_before;
    ShowInvalidEntry(run);
  }
}

void RunCoinConverter(Run& run) {
  Console& console = run.Console;
  console.MoveCursor(12, 1);
  console.WriteText(run.SeparatorLine);
  WriteAt(console, 13, kPromptColumn, "AD&D Gold Piece Converter");
  for (int coin = 0; coin < 5; ++coin) {
    console.SetTextColor(run.Catalogue.ForeColor);
    WriteAt(console, kCoinRow, kPromptColumn, kCoins[coin].Prompt);
    for (;;) {
      std::optional<float> count = ReadAmount(run, kCoinRow, kCoins[coin].EntryColumn);
      std::optional<float> total = count ? Fold(coin, *count, run.Funds, RatesOf(run.Options.Coins)) : std::nullopt;
      if (total) {
        run.Funds = *total;
        break;
      }
      ShowInvalidEntry(run);
      // The refused count goes too, so that what is typed next is all that shows.
      const int column = kCoins[coin].EntryColumn;
      WriteAt(console, kCoinRow, column, std::string(kCoinEntryEnd - column + 1, ' '));
    }
  }
}

void ShowInvalidEntry(Run& run) {
  Console& console = run.Console;
  Beep(run.Host);
  WriteAt(console, 23, 35, "INVALID");
  run.Host.Pause(PauseLength::Short);
  WriteAt(console, 23, 35, "       ");
  WriteAt(console, kEntryRow, kEntryColumn, "            ");
}

}  // namespace quorven
