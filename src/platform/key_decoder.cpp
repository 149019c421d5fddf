// The key decoder: where a key's bytes end, by the sequence grammar, and which
// key they are, by the tables of the sequences terminals send.
#include "platform/key_decoder.h"

#include <algorithm>
#include <iterator>

#include "console/keys.h"

namespace quorven {
namespace {

constexpr unsigned char kEsc = 0x1B;
// No key a terminal sends comes near this; a longer sequence is cut here, so
// that no stream of bytes is held without end.
constexpr size_t kMaxSequence = 64;

bool IsParameter(unsigned char c) { return c >= 0x30 && c <= 0x3F; }
bool IsIntermediate(unsigned char c) { return c >= 0x20 && c <= 0x2F; }
bool IsFinal(unsigned char c) { return c >= 0x40 && c <= 0x7E; }
bool IsContinuation(unsigned char c) { return c >= 0x80 && c <= 0xBF; }
unsigned char At(std::string_view s, size_t i) { return static_cast<unsigned char>(s[i]); }

// In every function below, a length of nothing means that all the bytes there
// are may still be the start of one longer key.
using Length = std::optional<size_t>;

// The end of the UTF-8 character that starts at i; a broken one ends before
// the first byte that cannot continue it.
Length Utf8End(std::string_view s, size_t i) {
  const unsigned char lead = At(s, i);
  const size_t size = lead >= 0xC2 && lead <= 0xDF   ? 2
                      : lead >= 0xE0 && lead <= 0xEF ? 3
                      : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                     : 1;
  for (size_t k = 1; k < size; ++k) {
    if (i + k >= s.size()) return std::nullopt;
    if (!IsContinuation(At(s, i + k))) return i + k;
  }
  return i + size;
}

// ESC "[" and what follows from i.
Length CsiEnd(std::string_view s, size_t i) {
  if (i < s.size() && s[i] == '[') {
    // The Linux console's function keys, ESC "[[" and a letter; "[" alone is
    // a final byte too.
    if (i + 1 >= s.size()) return std::nullopt;
    return IsFinal(At(s, i + 1)) ? i + 2 : i + 1;
  }
  const size_t end = std::min(s.size(), kMaxSequence);
  const size_t parameters = i;
  while (i < end && IsParameter(At(s, i))) ++i;
  // rxvt ends its shifted editing keys with "$", an intermediate byte elsewhere.
  if (i < end && s[i] == '$' && i > parameters) return i + 1;
  while (i < end && IsIntermediate(At(s, i))) ++i;
  if (i == kMaxSequence) return i;
  if (i == s.size()) return std::nullopt;
  // A byte that belongs to no part of the grammar ends the sequence before it.
  return IsFinal(At(s, i)) ? i + 1 : i;
}

// ESC "O" and what follows from i: one character, after the parameters that
// some terminals put in for the modifiers.
Length Ss3End(std::string_view s, size_t i) {
  const size_t end = std::min(s.size(), kMaxSequence);
  while (i < end && IsParameter(At(s, i))) ++i;
  if (i == kMaxSequence) return i;
  if (i == s.size()) return std::nullopt;
  return IsFinal(At(s, i)) ? i + 1 : i;
}

// The length of the first key of s (not empty).
Length KeyLength(std::string_view s, bool utf8) {
  if (At(s, 0) != kEsc) return utf8 && At(s, 0) >= 0x80 ? Utf8End(s, 0) : Length(1);
  if (s.size() < 2) return std::nullopt;
  switch (s[1]) {
    case '[':
      return CsiEnd(s, 2);
    case 'O':
      return Ss3End(s, 2);
    case '\x1b': {
      // Alt with a cursor or function key, as rxvt sends it; or Alt-Esc.
      if (s.size() < 3) return std::nullopt;
      if (s[2] != '[' && s[2] != 'O') return 2;
      Length inner = KeyLength(s.substr(1), utf8);
      return inner ? Length(*inner + 1) : std::nullopt;
    }
    default:
      return utf8 && At(s, 1) >= 0x80 ? Utf8End(s, 1) : Length(2);
  }
}

// The first parameter of a CSI sequence, 1 when it is left out; nothing for a
// sequence with other parameter bytes than digits and separators.
std::optional<int> FirstParameter(std::string_view parameters) {
  if (!std::all_of(parameters.begin(), parameters.end(),
                   [](char c) { return (c >= '0' && c <= '9') || c == ';' || c == ':'; }))
    return std::nullopt;
  const size_t digits = std::min(parameters.find_first_of(";:"), parameters.size());
  if (digits == 0) return 1;
  if (digits > 4) return std::nullopt;
  int value = 0;
  for (char c : parameters.substr(0, digits)) value = value * 10 + (c - '0');
  return value;
}

// ESC "[" n "~" (and rxvt's "$", "^", "@" for Shift, Ctrl and both).
std::optional<int> EditingOrFunctionKey(int n) {
  switch (n) {
    case 1:
    case 7:  // rxvt
      return kKeyHome;
    case 2:
      return kKeyInsert;
    case 3:
      return kKeyDelete;
    case 4:
    case 8:  // rxvt
      return kKeyEnd;
    case 5:
      return kKeyPageUp;
    case 6:
      return kKeyPageDown;
    default:
      break;
  }
  // F1-F5 (rxvt's 11-15), F6-F10, F11-F14, F15-F16, F17-F20.
  if ((n >= 11 && n <= 15) || (n >= 17 && n <= 21) || (n >= 23 && n <= 26) || n == 28 || n == 29 ||
      (n >= 31 && n <= 34))
    return kKeyFunction;
  return std::nullopt;
}

// The final byte of a cursor key or Home, End, Shift-Tab and F1-F4, as CSI
// (normal cursor mode, modified forms) or SS3 (application mode, vt100) send it.
std::optional<int> CursorKey(char final_byte) {
  switch (final_byte) {
    case 'A':
      return kKeyUp;
    case 'B':
      return kKeyDown;
    case 'C':
      return kKeyRight;
    case 'D':
      return kKeyLeft;
    case 'H':
      return kKeyHome;
    case 'F':
      return kKeyEnd;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return kKeyFunction;
    default:
      return std::nullopt;
  }
}

// rxvt's Shift (after "[") and Ctrl (after "O") with the cursor keys.
std::optional<int> RxvtCursorKey(char final_byte) {
  if (final_byte >= 'a' && final_byte <= 'd') return CursorKey(static_cast<char>(final_byte - 'a' + 'A'));
  return std::nullopt;
}

// The numeric keypad in application mode, as vt100 labels its keys.
std::optional<int> KeypadKey(char final_byte) {
  if (final_byte >= 'p' && final_byte <= 'y') return '0' + (final_byte - 'p');
  // clang-format off
  switch (final_byte) {
    case 'M': return kKeyEnter;
    case 'j': return '*';
    case 'k': return '+';
    case 'l': return ',';
    case 'm': return '-';
    case 'n': return '.';
    case 'o': return '/';
    case 'X': return '=';
    default:  return std::nullopt;
  }
  // clang-format on
}

// A whole CSI sequence; one cut short ends in no final byte and is no key of these.
std::optional<int> CsiKey(std::string_view sequence) {
  const char final_byte = sequence.back();
  if (sequence.size() < 3) return std::nullopt;
  const std::string_view parameters = sequence.substr(2, sequence.size() - 3);
  if (!IsFinal(static_cast<unsigned char>(final_byte)) && !(final_byte == '$' && !parameters.empty()))
    return std::nullopt;
  if (sequence.size() == 4 && sequence[2] == '[')
    return final_byte >= 'A' && final_byte <= 'E' ? std::optional<int>(kKeyFunction) : std::nullopt;
  const std::optional<int> first = FirstParameter(parameters);
  if (!first) return std::nullopt;
  if (final_byte == '~' || final_byte == '$' || final_byte == '^' || final_byte == '@')
    return EditingOrFunctionKey(*first);
  if (parameters.empty())
    if (std::optional<int> key = RxvtCursorKey(final_byte)) return key;
  if (final_byte == 'Z' && *first == 1) return kKeyTab;  // Shift-Tab
  return *first == 1 ? CursorKey(final_byte) : std::nullopt;
}

std::optional<int> Ss3Key(std::string_view sequence) {
  const char final_byte = sequence.back();
  if (sequence.size() < 3 || !IsFinal(static_cast<unsigned char>(final_byte))) return std::nullopt;
  if (std::optional<int> key = CursorKey(final_byte)) return key;
  if (std::optional<int> key = RxvtCursorKey(final_byte)) return key;
  return KeypadKey(final_byte);
}

// The key of a whole sequence from the grammar's known forms. Alt with a cursor
// or function key is that key; Alt with a character is no key of these.
std::optional<int> KnownSequence(std::string_view sequence) {
  switch (sequence[1]) {
    case '[':
      return CsiKey(sequence);
    case 'O':
      return Ss3Key(sequence);
    case '\x1b': {
      if (sequence.size() < 3) return std::nullopt;
      std::optional<int> key = KnownSequence(sequence.substr(1));
      return key && *key >= kKeyLeft ? key : std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

bool IsPasteMarker(std::string_view sequence) { return sequence == "\x1b[200~" || sequence == "\x1b[201~"; }

}  // namespace

int DecodeCharacter(char32_t character) {
  if (character == U'\n') return kKeyEnter;  // where the terminal sends line feed for Enter
  if (character == 0) return kKeyOther;      // Ctrl-Space: a key, but code 0 is no key code
  if (character < 128) return static_cast<int>(character);
  return kKeyOther;  // no code page 437 key a line input takes
}

std::span<const KeyCapability> KeyCapabilities() {
  // clang-format off
  static constexpr KeyCapability kCapabilities[] = {
      {"kcuu1", kKeyUp},     {"kcud1", kKeyDown},     {"kcuf1", kKeyRight},  {"kcub1", kKeyLeft},
      {"khome", kKeyHome},   {"kend", kKeyEnd},       {"kpp", kKeyPageUp},   {"knp", kKeyPageDown},
      {"kich1", kKeyInsert}, {"kdch1", kKeyDelete},   {"kcbt", kKeyTab},     {"kent", kKeyEnter},
      {"kbs", kKeyBackspace},
      // The keypad's corners and centre, where the terminal tells them apart.
      {"ka1", kKeyHome},     {"ka3", kKeyPageUp},     {"kc1", kKeyEnd},      {"kc3", kKeyPageDown},
      {"kb2", kKeyOther},
      {"kf0", kKeyFunction}, {"kf1", kKeyFunction},   {"kf2", kKeyFunction}, {"kf3", kKeyFunction},
      {"kf4", kKeyFunction}, {"kf5", kKeyFunction},   {"kf6", kKeyFunction}, {"kf7", kKeyFunction},
      {"kf8", kKeyFunction}, {"kf9", kKeyFunction},   {"kf10", kKeyFunction}, {"kf11", kKeyFunction},
      {"kf12", kKeyFunction}, {"kf13", kKeyFunction}, {"kf14", kKeyFunction}, {"kf15", kKeyFunction},
      {"kf16", kKeyFunction}, {"kf17", kKeyFunction}, {"kf18", kKeyFunction}, {"kf19", kKeyFunction},
      {"kf20", kKeyFunction}, {"kf21", kKeyFunction}, {"kf22", kKeyFunction}, {"kf23", kKeyFunction},
      {"kf24", kKeyFunction},
  };
  // clang-format on
  return kCapabilities;
}

KeyDecoder::KeyDecoder(const std::vector<KeyString>& terminal_keys, bool utf8, std::chrono::milliseconds delay)
    : utf8_(utf8), delay_(delay) {
  for (const KeyString& key : terminal_keys) {
    if (key.Bytes.size() < 2) continue;
    const unsigned char first = At(key.Bytes, 0);
    if (first >= 0x20) continue;
    const Length length = KeyLength(key.Bytes, utf8_);
    (length && *length == key.Bytes.size() ? shaped_ : foreign_).push_back(key);
  }
}

void KeyDecoder::Feed(std::string_view bytes, Clock::time_point now) {
  if (bytes.empty()) return;
  if (start_ == held_.size()) {
    held_.clear();
    start_ = 0;
  } else if (start_ > 4096) {
    held_.erase(0, start_);
    start_ = 0;
  }
  held_.append(bytes);
  last_byte_ = now;
}

std::optional<KeyDecoder::Clock::time_point> KeyDecoder::Deadline() const {
  if (Held().empty()) return std::nullopt;
  return last_byte_ + delay_;
}

std::optional<int> KeyDecoder::KeyOf(std::string_view piece) const {
  if (At(piece, 0) != kEsc) return At(piece, 0) >= 0x80 ? kKeyOther : DecodeCharacter(At(piece, 0));
  if (piece.size() == 1) return kKeyEscape;
  if (IsPasteMarker(piece)) return std::nullopt;
  if (std::optional<int> key = KnownSequence(piece)) return key;
  for (const KeyString& key : shaped_)
    if (key.Bytes == piece) return key.Key;
  return kKeyOther;
}

std::optional<int> KeyDecoder::Next(Clock::time_point now) {
  for (;;) {
    const std::string_view held = Held();
    if (held.empty()) return std::nullopt;
    const bool expired = now - last_byte_ >= delay_;

    // The terminal's strings outside the grammar, the longest that matches; held
    // while a longer one may still come.
    const KeyString* match = nullptr;
    bool longer_may_come = false;
    for (const KeyString& key : foreign_) {
      if (held.starts_with(key.Bytes)) {
        if (match == nullptr || key.Bytes.size() > match->Bytes.size()) match = &key;
      } else if (key.Bytes.size() > held.size() && std::string_view(key.Bytes).starts_with(held)) {
        longer_may_come = true;
      }
    }
    if (longer_may_come && !expired) return std::nullopt;

    size_t length = 0;
    std::optional<int> key;
    if (match != nullptr) {
      length = match->Bytes.size();
      key = match->Key;
    } else {
      const Length whole = KeyLength(held, utf8_);
      if (!whole && !expired) return std::nullopt;
      // Cut short by the delay, what has come is one key: a lone Esc, or a
      // sequence whose rest is lost, which then types nothing.
      length = whole.value_or(held.size());
      key = KeyOf(held.substr(0, length));
    }
    start_ += length;
    if (key) return key;
  }
}

}  // namespace quorven
