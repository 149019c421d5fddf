// The printed report as a receipt (--receipt): the time of printing, each
// item's unit price and cost, each category's subtotal and the total spent.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "catalogue/item_line.h"
#include "console/number_form.h"
#include "report/purchases_report.h"

namespace quorven {
namespace {

// One short of the printer's width: a line of 80 would be followed by an empty
// line, as the printer ends a line at once after its 80th character.
constexpr size_t kReceiptColumns = kPrinterColumns - 1;
// A figure's column: a blank, then up to 13 characters aligned to the right.
constexpr size_t kFigureWidth = 14;

// What a record's item costs: a piece, and all the record's pieces.
struct Charge {
  float Price = 0;
  float Cost = 0;
};

// Returns the number the shop charges for a piece of the record's item, read
// from its price text as a purchase reads it; nothing when the category offers
// no item of that name (a purse's record the shop no longer sells, or one
// bound to no category), or when two of that name charge differently, as
// the record's pieces may then have been bought at either price.
std::optional<long double> ChargedPrice(const Catalogue& shop, const PurchaseRecord& record) {
  const float category = record.Category;
  if (!(category >= 1 && category <= static_cast<float>(shop.CategoryCount)) || std::floor(category) != category)
    return std::nullopt;
  const int number = static_cast<int>(category);
  std::optional<long double> price;
  // Only the items the category screen offers: those before the first empty line.
  for (int item = 1; item <= kMaxItems && !shop.Item(number, item).empty(); ++item) {
    const ItemParts parts = SplitItemLine(shop.Item(number, item));
    if (parts.Name != record.Name) continue;
    const long double charged = NumberFromText(parts.Price);
    if (price && *price != charged) return std::nullopt;
    price = charged;
  }
  return price;
}

// Returns the record's unit price and cost, each held in single precision as a
// purchase holds what it charges; nothing when either has no price or cannot
// be held.
std::optional<Charge> ChargeOf(const Catalogue& shop, const PurchaseRecord& record) {
  const std::optional<long double> price = ChargedPrice(shop, record);
  if (!price) return std::nullopt;
  const std::optional<float> unit = ToSingle(*price);
  const std::optional<float> cost = ToSingle(*price * record.Quantity);
  if (!unit || !cost) return std::nullopt;
  return Charge{*unit, *cost};
}

std::string Figure(const std::string& text) {
  return std::string(text.size() < kFigureWidth ? kFigureWidth - text.size() : 1, ' ') + text;
}

// Writes a line of text on the left and the figures in the last columns; a
// text that would crowd the figures is cut. Figures too wide for any text go
// where the printer's fit rule puts them.
void WriteFigureLine(Printer& printer, std::string text, const std::string& figures) {
  if (figures.size() < kReceiptColumns) text.resize(kReceiptColumns - figures.size(), ' ');
  printer.Write(text);
  printer.Write(figures);
  printer.LineEnd();
}

std::string TimeText(const LocalTime& time) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", time.Year, time.Month, time.Day, time.Hour, time.Minute);
  return text;
}

}  // namespace

std::string ReceiptAmount(long double gold) {
  char text[64];  // the longest fixed single-precision amount, 1e-45, takes 47
  const std::optional<float> single = ToSingle(gold);
  if (!single) {
    // Only a sum of many enormous costs goes beyond single precision.
    std::snprintf(text, sizeof text, "%.7Lg", gold);
    return text;
  }
  // Adding 0 makes -0 (a free item sold back to the shop) plain 0.
  const float amount = *single + 0.0f;
  const std::to_chars_result written = std::to_chars(text, text + sizeof text, amount, std::chars_format::fixed);
  return std::string(text, written.ptr);
}

std::vector<std::string> WriteReceipt(const Run& run) {
  Printer printer;
  printer.LineEnd();
  printer.Write("ITEMS PURCHASED:");
  printer.LineEnd();
  WriteFigureLine(printer, "PRINTED: " + TimeText(run.Host.Now()), Figure("EACH") + Figure("COST"));
  printer.LineEnd();
  long double total = 0;
  for (const ReportSection& section : ReportSections(run.Catalogue, run.PurchaseList)) {
    printer.LineEnd();
    printer.Write(section.Title);
    printer.LineEnd();
    printer.LineEnd();
    // Sums are formed in extended precision and held in single once, as money is.
    long double subtotal = 0;
    bool priced = false;
    for (size_t line = 0; line < section.ItemLines.size(); ++line) {
      const std::optional<Charge> charge = ChargeOf(run.Catalogue, *section.Records[line]);
      if (!charge) {
        // No price to give: the line as the report without the receipt prints it.
        printer.Write(section.ItemLines[line]);
        printer.LineEnd();
        continue;
      }
      WriteFigureLine(printer, section.ItemLines[line],
                      Figure(ReceiptAmount(charge->Price)) + Figure(ReceiptAmount(charge->Cost)));
      subtotal += charge->Cost;
      priced = true;
    }
    if (priced) WriteFigureLine(printer, "", Figure("SUBTOTAL:") + Figure(ReceiptAmount(subtotal)));
    total += subtotal;
  }
  printer.LineEnd();
  WriteFigureLine(printer, "", Figure("TOTAL SPENT:") + Figure(ReceiptAmount(total)));
  printer.LineEnd();
  PrintMoneyLeft(run, printer);
  printer.LineEnd();
  return printer.Lines();
}

}  // namespace quorven
