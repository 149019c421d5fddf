// The key decoder: where a key's bytes end, by the sequence grammar, and which
// key they are, by the tables of the sequences terminals send.
#include "terminal/key_decoder.h"

#include <algorithm>
#include <iterator>

#include "console/cp437.h"
#include "console/keys.h"

namespace quorven {
namespace {

constexpr unsigned char kEsc = 0x1B;
constexpr unsigned char kBel = 0x07;
// No key a terminal sends comes near this. A longer sequence is held no
// further: the rest of it is dropped as it comes, so that no stream of bytes is
// held without end, and the whole is still one key.
constexpr size_t kMaxSequence = 64;

// The C1 controls that begin a sequence, and ST, which ends a string. Each has
// a 7-bit form too: Esc and the C1 code less 0x40 (CSI is Esc "[").
constexpr char32_t kCsi = 0x9B;
constexpr char32_t kSs3 = 0x8F;
constexpr char32_t kOsc = 0x9D;
constexpr char32_t kDcs = 0x90;
constexpr char32_t kApc = 0x9F;
constexpr char32_t kPm = 0x9E;
constexpr char32_t kSos = 0x98;
constexpr std::string_view kStUtf8 = "\xC2\x9C";

bool IsParameter(unsigned char c) { return c >= 0x30 && c <= 0x3F; }
bool IsIntermediate(unsigned char c) { return c >= 0x20 && c <= 0x2F; }
bool IsFinal(unsigned char c) { return c >= 0x40 && c <= 0x7E; }
bool Introduces(char32_t c1) {
  return c1 == kCsi || c1 == kSs3 || c1 == kOsc || c1 == kDcs || c1 == kApc || c1 == kPm || c1 == kSos;
}
unsigned char At(std::string_view s, size_t i) { return static_cast<unsigned char>(s[i]); }

// In every function below, a length of nothing means that all the bytes there
// are may still be the start of one longer key.
using Length = std::optional<size_t>;

// Where the first key of some bytes ends. A sequence that runs past the bytes
// held of one key is cut there; Cut is then its introducer, which tells how
// its rest goes on.
struct Extent {
  Extent(std::nullopt_t) {}
  Extent(size_t end) : End(end) {}
  Extent(Length end) : End(end) {}
  Extent(size_t end, char32_t cut) : End(end), Cut(cut) {}
  Length End;
  char32_t Cut = 0;
};

// The C1 control whose UTF-8 form stands at i; nothing for any other character.
std::optional<char32_t> C1At(std::string_view s, size_t i) {
  size_t end = i;
  char32_t character = 0;
  if (!DecodeUtf8(s, end, character) || character < 0x80 || character > 0x9F) return std::nullopt;
  return character;
}

// Whether continuation bytes after these would make them one whole character.
bool BeginsCharacter(std::string_view bytes) {
  std::string probe(bytes);
  probe += "\x80\x80\x80";
  for (int next = 0x80; next <= 0xBF; ++next) {
    probe[bytes.size()] = static_cast<char>(next);
    size_t end = 0;
    char32_t character = 0;
    if (DecodeUtf8(probe, end, character) && end > bytes.size()) return true;
  }
  return false;
}

// The end of the UTF-8 character that starts at i. A broken one ends after the
// longest start of a character it holds (its first byte at least).
Length CharacterEnd(std::string_view s, size_t i) {
  size_t end = i;
  char32_t character = 0;
  if (DecodeUtf8(s, end, character)) return end;
  size_t begun = 0;
  while (i + begun < s.size() && BeginsCharacter(s.substr(i, begun + 1))) ++begun;
  if (i + begun == s.size()) return std::nullopt;
  return i + std::max<size_t>(begun, 1);
}

// A CSI sequence's body from i.
Extent CsiEnd(std::string_view s, size_t i) {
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
  if (i == kMaxSequence) return {i, kCsi};
  if (i == s.size()) return std::nullopt;
  // A byte that belongs to no part of the grammar ends the sequence before it.
  return IsFinal(At(s, i)) ? i + 1 : i;
}

// An SS3 sequence's body from i: one character, after the parameters that
// some terminals put in for the modifiers.
Extent Ss3End(std::string_view s, size_t i) {
  const size_t end = std::min(s.size(), kMaxSequence);
  while (i < end && IsParameter(At(s, i))) ++i;
  if (i == kMaxSequence) return {i, kSs3};
  if (i == s.size()) return std::nullopt;
  return IsFinal(At(s, i)) ? i + 1 : i;
}

// A control string's body from i, up to and with its terminator: ST (Esc "\",
// or its UTF-8 form in a UTF-8 locale) and, for all but SOS, BEL, which ends
// xterm's OSC and which no other command string may hold. An Esc that does not
// begin ST ends the string before it, as it ends one on the terminal: it begins
// the next key. Bytes from bound on are not held.
Extent StringEnd(std::string_view s, size_t i, char32_t introducer, bool utf8, size_t bound = kMaxSequence) {
  for (; i < s.size(); ++i) {
    if (i == bound) return {i, introducer};
    const unsigned char c = At(s, i);
    if (c == kBel && introducer != kSos) return i + 1;
    if (c != kEsc && !(utf8 && c == At(kStUtf8, 0))) continue;
    if (i + 1 == s.size()) return std::nullopt;
    if (c == kEsc) return s[i + 1] == '\\' ? i + 2 : i;
    if (At(s, i + 1) == At(kStUtf8, 1)) return i + 2;
  }
  return std::nullopt;
}

// The body from i of the sequence the C1 control begins.
Extent SequenceEnd(std::string_view s, size_t i, char32_t introducer, bool utf8) {
  if (introducer == kCsi) return CsiEnd(s, i);
  if (introducer == kSs3) return Ss3End(s, i);
  return StringEnd(s, i, introducer, utf8);
}

// The end of the rest of a sequence cut where its held bytes end. A CSI or SS3
// sequence runs on while parameter and intermediate bytes come, in any order,
// and ends after a final byte or before any other; a string runs to its end.
Length RestEnd(std::string_view s, char32_t introducer, bool utf8) {
  if (introducer != kCsi && introducer != kSs3) return StringEnd(s, 0, introducer, utf8, std::string_view::npos).End;
  size_t i = 0;
  while (i < s.size() && (IsParameter(At(s, i)) || IsIntermediate(At(s, i)))) ++i;
  if (i == s.size()) return std::nullopt;
  return IsFinal(At(s, i)) ? i + 1 : i;
}

// The introducer of the sequence that Esc and c begin, when they begin one.
std::optional<char32_t> SevenBitIntroducer(unsigned char c) {
  if (c < 0x40 || c > 0x5F || !Introduces(c + char32_t{0x40})) return std::nullopt;
  return c + char32_t{0x40};
}

// The length of the first key of s (not empty).
Extent KeyLength(std::string_view s, bool utf8) {
  if (At(s, 0) != kEsc) {
    if (!utf8 || At(s, 0) < 0x80) return size_t{1};
    if (std::optional<char32_t> c1 = C1At(s, 0); c1 && Introduces(*c1)) return SequenceEnd(s, 2, *c1, utf8);
    return CharacterEnd(s, 0);
  }
  if (s.size() < 2) return std::nullopt;
  if (std::optional<char32_t> introducer = SevenBitIntroducer(At(s, 1))) return SequenceEnd(s, 2, *introducer, utf8);
  if (At(s, 1) == kEsc) {
    if (s.size() < 3) return std::nullopt;
    // Alt with a cursor or function key, as rxvt sends it.
    if (s[2] == '[' || s[2] == 'O') {
      const Extent inner = KeyLength(s.substr(1), utf8);
      if (!inner.End) return std::nullopt;
      return {*inner.End + 1, inner.Cut};
    }
    // An Esc before a control string is Esc; before anything else Alt-Esc.
    return SevenBitIntroducer(At(s, 2)) ? size_t{1} : size_t{2};
  }
  if (!utf8 || At(s, 1) < 0x80) return size_t{2};
  // An Esc before a C1 control's UTF-8 form is Esc; before another character Alt with it.
  if (std::optional<char32_t> c1 = C1At(s, 1); c1 && Introduces(*c1)) return size_t{1};
  return CharacterEnd(s, 1);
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
    const Extent extent = KeyLength(key.Bytes, utf8_);
    (extent.End == key.Bytes.size() && extent.Cut == 0 ? shaped_ : foreign_).push_back(key);
  }
}

void KeyDecoder::Feed(std::string_view bytes, Clock::time_point now) {
  if (bytes.empty()) return;
  if (start_ == held_.size()) {
    held_.clear();
    arrivals_.clear();
    start_ = 0;
  } else {
    arrivals_.erase(arrivals_.begin(), std::prev(ArrivalAfterStart()));
    if (start_ > 4096) {
      held_.erase(0, start_);
      for (Arrival& arrival : arrivals_) arrival.Offset -= std::min(arrival.Offset, start_);
      start_ = 0;
    }
  }
  arrivals_.push_back({held_.size(), now, now - last_byte_ >= delay_});
  held_.append(bytes);
  last_byte_ = now;
}

std::vector<KeyDecoder::Arrival>::const_iterator KeyDecoder::ArrivalAfterStart() const {
  return std::upper_bound(arrivals_.begin(), arrivals_.end(), start_,
                          [](size_t offset, const Arrival& arrival) { return offset < arrival.Offset; });
}

KeyDecoder::Clock::time_point KeyDecoder::Began() const {
  return running_ ? running_->Began : std::prev(ArrivalAfterStart())->Time;
}

size_t KeyDecoder::InTime() const {
  const Clock::time_point began = Began();
  // A key begins with the bytes at start_ whenever they came; the rest of a
  // running sequence may not.
  auto first = ArrivalAfterStart();
  if (running_ && first != arrivals_.begin() && std::prev(first)->Offset == start_) --first;
  for (auto arrival = first; arrival != arrivals_.end(); ++arrival)
    if (arrival->AfterPause || arrival->Time - began >= kSequenceTimeOut) return arrival->Offset - start_;
  return held_.size() - start_;
}

bool KeyDecoder::Expired(Clock::time_point now) const {
  return now - last_byte_ >= delay_ || now - Began() >= kSequenceTimeOut;
}

std::optional<KeyDecoder::Clock::time_point> KeyDecoder::Deadline() const {
  if (!running_ && Held().empty()) return std::nullopt;
  return std::min(last_byte_ + delay_, Began() + kSequenceTimeOut);
}

std::optional<int> KeyDecoder::KeyOf(std::string_view piece) const {
  // A CSI or SS3 sequence in its 8-bit form is the key of its 7-bit form.
  std::string seven_bit;
  if (utf8_ && At(piece, 0) >= 0x80) {
    const std::optional<char32_t> c1 = C1At(piece, 0);
    if (c1 != kCsi && c1 != kSs3) return kKeyOther;
    seven_bit = piece;  // the two bytes of its UTF-8 form become Esc and one
    seven_bit[0] = static_cast<char>(kEsc);
    seven_bit[1] = static_cast<char>(*c1 - 0x40);
    piece = seven_bit;
  }
  if (At(piece, 0) != kEsc) return At(piece, 0) >= 0x80 ? kKeyOther : DecodeCharacter(At(piece, 0));
  if (piece.size() == 1) return kKeyEscape;
  if (IsPasteMarker(piece)) return std::nullopt;
  if (std::optional<int> key = KnownSequence(piece)) return key;
  for (const KeyString& key : shaped_)
    if (key.Bytes == piece) return key.Key;
  return kKeyOther;
}

std::optional<int> KeyDecoder::NextOfRunning(Clock::time_point now) {
  const std::string_view held = Held().substr(0, InTime());
  if (const Length end = RestEnd(held, running_->Introducer, utf8_)) {
    start_ += *end;
    running_.reset();
    return kKeyOther;
  }
  if (held.size() < Held().size()) {  // it ended before bytes that came too late for it
    start_ += held.size();
    running_.reset();
    return kKeyOther;
  }
  // What has come of it is dropped, but for a last byte that may begin its terminator.
  const bool may_begin_terminator =
      !held.empty() && (At(held, held.size() - 1) == kEsc || (utf8_ && held.back() == kStUtf8[0]));
  start_ = held_.size() - (may_begin_terminator ? 1 : 0);
  if (!Expired(now)) return std::nullopt;
  start_ = held_.size();
  running_.reset();
  return kKeyOther;
}

std::optional<int> KeyDecoder::Next(Clock::time_point now) {
  for (;;) {
    if (running_) return NextOfRunning(now);
    if (Held().empty()) return std::nullopt;
    // Bytes that came after a pause of the delay, or too long after the key's
    // first byte, are none of it.
    const std::string_view held = Held().substr(0, InTime());
    const bool expired = held.size() < Held().size() || Expired(now);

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
      const Extent whole = KeyLength(held, utf8_);
      if (whole.Cut != 0) {
        running_ = RunningSequence{whole.Cut, Began()};
        start_ += *whole.End;
        continue;
      }
      if (!whole.End && !expired) return std::nullopt;
      // Cut short by the delay, what has come is one key: a lone Esc, or a
      // sequence whose rest is lost, which then types nothing.
      length = whole.End.value_or(held.size());
      key = KeyOf(held.substr(0, length));
    }
    start_ += length;
    if (key) return key;
  }
}

}  // namespace quorven
