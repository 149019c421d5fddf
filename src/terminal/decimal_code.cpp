// Codes filled by writing their numbers in: tiparm interprets the
// description's little language for every filling, a thousand instructions
// or more, where most moves are text around a number or two.
#include "terminal/decimal_code.h"

#include <array>
#include <charconv>
#include <utility>

namespace quorven {
namespace {

std::string Decimal(int value) {
  std::array<char, 16> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  return std::string(digits.data(), end);
}

// Where the value, or the value plus one (%i), stands in the text once; npos
// when neither does exactly once.
std::pair<size_t, int> FindOnce(const std::string& text, int value) {
  for (int added = 0; added <= 1; ++added) {
    const std::string digits = Decimal(value + added);
    const size_t at = text.find(digits);
    if (at != std::string::npos && text.find(digits, at + 1) == std::string::npos) return {at, added};
  }
  return {std::string::npos, 0};
}

}  // namespace

std::optional<DecimalCode> DecimalCode::Learn(const std::function<std::string(int, int)>& fill, int parameters) {
  if (parameters < 1 || parameters > 2) return std::nullopt;
  // Values whose digits no code's own text is likely to hold.
  constexpr std::array<int, 2> kProbe = {6173, 8429};
  const std::string filled = fill(kProbe[0], kProbe[1]);
  struct Slot {
    size_t At;
    size_t Length;
    int Parameter;
    int Added;
  };
  std::vector<Slot> slots;
  for (int parameter = 0; parameter < parameters; ++parameter) {
    const auto [at, added] = FindOnce(filled, kProbe[static_cast<size_t>(parameter)]);
    if (at == std::string::npos) return std::nullopt;
    slots.push_back({at, Decimal(kProbe[static_cast<size_t>(parameter)] + added).size(), parameter, added});
  }
  if (slots.size() == 2 && slots[1].At < slots[0].At) std::swap(slots[0], slots[1]);
  if (slots.size() == 2 && slots[0].At + slots[0].Length > slots[1].At) return std::nullopt;
  DecimalCode code;
  size_t from = 0;
  for (const Slot& slot : slots) {
    if (slot.At > from) code.pieces_.push_back({filled.substr(from, slot.At - from)});
    code.pieces_.push_back({{}, slot.Parameter, slot.Added});
    from = slot.At + slot.Length;
  }
  if (from < filled.size()) code.pieces_.push_back({filled.substr(from)});
  // Trusted only where it agrees with the description on numbers of every width.
  constexpr std::array<std::pair<int, int>, 10> kChecks = {
      {{0, 0}, {1, 1}, {0, 9}, {9, 0}, {10, 99}, {24, 79}, {99, 100}, {123, 45}, {7, 998}, {999, 1000}}};
  for (const auto& [first, second] : kChecks) {
    std::string mine;
    code.Fill(mine, first, second);
    if (mine != fill(first, second)) return std::nullopt;
  }
  return code;
}

void DecimalCode::Fill(std::string& out, int first, int second) const {
  for (const Piece& piece : pieces_) {
    if (piece.Parameter < 0) {
      out += piece.Text;
      continue;
    }
    std::array<char, 16> digits{};
    const int value = (piece.Parameter == 0 ? first : second) + piece.Added;
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    out.append(digits.data(), end);
  }
}

}  // namespace quorven
