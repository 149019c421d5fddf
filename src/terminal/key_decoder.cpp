// The key decoder: where a key's bytes end, by the sequence grammar, and which
// key they are, by one table of the sequences terminals send.
#include "terminal/key_decoder.h"

#include <algorithm>
#include <climits>
#include <iterator>

#include "console/cp437.h"
#include "console/keys.h"

namespace quorven {
namespace {

// ---- The table: what each whole sequence is --------------------------------

// Every fixed sequence the decoder knows, spelled as it is looked up: without
// modifiers, in xterm's form (see kAliases for the others). Adding a key is
// adding its row.
struct KeySequence {
  std::string_view Bytes;
  int Key;
};
// clang-format off
constexpr KeySequence kKeySequences[] = {
    {"\x1b[A", kKeyUp},         {"\x1b[B", kKeyDown},         {"\x1b[C", kKeyRight},   {"\x1b[D", kKeyLeft},
    {"\x1b[H", kKeyHome},       {"\x1b[F", kKeyEnd},
    {"\x1b[2~", kKeyInsert},    {"\x1b[3~", kKeyDelete},      {"\x1b[5~", kKeyPageUp}, {"\x1b[6~", kKeyPageDown},
    {"\x1b[Z", kKeyTab},  // Shift-Tab
    // F1-F4, F5, F6-F10, F11-F14, F15-F16, F17-F20
    {"\x1bOP", kKeyFunction},   {"\x1bOQ", kKeyFunction},     {"\x1bOR", kKeyFunction},  {"\x1bOS", kKeyFunction},
    {"\x1b[15~", kKeyFunction},
    {"\x1b[17~", kKeyFunction}, {"\x1b[18~", kKeyFunction},   {"\x1b[19~", kKeyFunction},
    {"\x1b[20~", kKeyFunction}, {"\x1b[21~", kKeyFunction},
    {"\x1b[23~", kKeyFunction}, {"\x1b[24~", kKeyFunction},   {"\x1b[25~", kKeyFunction}, {"\x1b[26~", kKeyFunction},
    {"\x1b[28~", kKeyFunction}, {"\x1b[29~", kKeyFunction},
    {"\x1b[31~", kKeyFunction}, {"\x1b[32~", kKeyFunction},   {"\x1b[33~", kKeyFunction}, {"\x1b[34~", kKeyFunction},
    // The numeric keypad in application mode, as vt100 labels its keys.
    {"\x1bOp", '0'}, {"\x1bOq", '1'}, {"\x1bOr", '2'}, {"\x1bOs", '3'}, {"\x1bOt", '4'},
    {"\x1bOu", '5'}, {"\x1bOv", '6'}, {"\x1bOw", '7'}, {"\x1bOx", '8'}, {"\x1bOy", '9'},
    {"\x1bOj", '*'}, {"\x1bOk", '+'}, {"\x1bOl", ','}, {"\x1bOm", '-'}, {"\x1bOn", '.'}, {"\x1bOo", '/'},
    {"\x1bOX", '='}, {"\x1bOM", kKeyEnter},
};

// The other spellings of the keys of kKeySequences, each with the table's own.
struct Alias {
  std::string_view Bytes;
  std::string_view Spelling;
};
constexpr Alias kAliases[] = {
    // SS3 (application cursor mode, vt100) for CSI, and CSI (xterm's modified F1-F4) for SS3.
    {"\x1bOA", "\x1b[A"},   {"\x1bOB", "\x1b[B"},   {"\x1bOC", "\x1b[C"},   {"\x1bOD", "\x1b[D"},
    {"\x1bOH", "\x1b[H"},   {"\x1bOF", "\x1b[F"},
    {"\x1b[P", "\x1bOP"},   {"\x1b[Q", "\x1bOQ"},   {"\x1b[R", "\x1bOR"},   {"\x1b[S", "\x1bOS"},
    // Home and End as tmux (and the vt220's Find and Select) send them.
    {"\x1b[1~", "\x1b[H"},  {"\x1b[4~", "\x1b[F"},
    // rxvt: Home, End, F1-F4; Shift (after "[") and Ctrl (after "O") with the cursor keys.
    {"\x1b[7~", "\x1b[H"},  {"\x1b[8~", "\x1b[F"},
    {"\x1b[11~", "\x1bOP"}, {"\x1b[12~", "\x1bOQ"}, {"\x1b[13~", "\x1bOR"}, {"\x1b[14~", "\x1bOS"},
    {"\x1b[a", "\x1b[A"},   {"\x1b[b", "\x1b[B"},   {"\x1b[c", "\x1b[C"},   {"\x1b[d", "\x1b[D"},
    {"\x1bOa", "\x1b[A"},   {"\x1bOb", "\x1b[B"},   {"\x1bOc", "\x1b[C"},   {"\x1bOd", "\x1b[D"},
    // The Linux console's F1-F5.
    {"\x1b[[A", "\x1bOP"},  {"\x1b[[B", "\x1bOQ"},  {"\x1b[[C", "\x1bOR"},  {"\x1b[[D", "\x1bOS"},
    {"\x1b[[E", "\x1b[15~"},
};
// clang-format on

// Whole sequences that are no key at all: bracketed paste's markers around
// pasted text, which is typed.
constexpr std::string_view kNoKeys[] = {"\x1b[200~", "\x1b[201~"};

// The reports a terminal sends of itself in the CSI form without a private
// marker, by their final byte and their number of parameters (-1: any). They
// are no key at all, and are dropped. A cursor-position report has the bytes
// of xterm's modified F3 (ESC "[1;2R" is Shift-F3 and row 1, column 2): it is
// taken as the report, for a report taken as a key would end a wait the
// program never meant to end, and a modified F3 types nothing anyway.
struct Report {
  std::string_view Finals;
  int Parameters;
};
constexpr Report kReports[] = {
    {"R", 2},   // cursor position: row; column
    {"n", -1},  // device status
    {"IO", 0},  // focus in, focus out
    {"M", 3},   // urxvt's mouse: button; column; row
    {"y", -1},  // a mode's state: mode; state "$y"
    {"t", -1},  // the window's state, place or size
};

// The bytes of a private marker, which only a terminal's reports begin with:
// the answers to DA ("?", ">", "="), SGR mouse reports ("<"), DECXCPR, mode reports.
constexpr std::string_view kPrivateMarkers = "<=>?";
// An X10 mouse report: these and three bytes, whatever they are.
constexpr std::string_view kX10Mouse = "\x1b[M";

// The final bytes of CSI keys after which xterm puts its modifiers in, as
// parameters "1;m"; rxvt's lowercase cursor keys are Shift already and take none.
constexpr std::string_view kModifiedFinals = "ABCDHFPQRSZ";

// ---- The grammar: where a sequence ends -------------------------------------

constexpr unsigned char kEsc = 0x1B;
constexpr unsigned char kBel = 0x07;
// No key a terminal sends comes near this. A longer sequence is held no
// further: the rest of it is dropped as it comes, so that no stream of bytes is
// held without end, and the whole is still one key.
constexpr size_t kMaxSequence = 64;

// How the body of a sequence goes on after its introducer.
enum class Body {
  kControl,      // CSI: parameters, intermediates, a final byte
  kSingleShift,  // SS3: parameters (some terminals' modifiers), one final character
  kString,       // a control string, up to its terminator
};

// The C1 controls that begin a sequence. Each has a 7-bit form too: Esc and
// the C1 code less 0x40 (CSI is Esc "["); in a UTF-8 locale the 8-bit form
// comes as the UTF-8 character.
struct Introducer {
  char32_t Code;
  Body Shape;
  bool BelEnds;  // BEL ends the string too, as xterm's OSC ends
};
constexpr Introducer kIntroducers[] = {
    {0x9B, Body::kControl, false},      // CSI
    {0x8F, Body::kSingleShift, false},  // SS3
    {0x9D, Body::kString, true},        // OSC
    {0x90, Body::kString, true},        // DCS
    {0x9F, Body::kString, true},        // APC
    {0x9E, Body::kString, true},        // PM
    {0x98, Body::kString, false},       // SOS: the one string that may hold BEL
};
constexpr char32_t kCsi = 0x9B;
constexpr char32_t kSs3 = 0x8F;
// ST, which ends a string, as UTF-8; its 7-bit form is Esc "\".
constexpr std::string_view kStUtf8 = "\xC2\x9C";

const Introducer* IntroducerOf(char32_t c1) {
  for (const Introducer& introducer : kIntroducers)
    if (introducer.Code == c1) return &introducer;
  return nullptr;
}

bool IsParameter(unsigned char c) { return c >= 0x30 && c <= 0x3F; }
bool IsIntermediate(unsigned char c) { return c >= 0x20 && c <= 0x2F; }
bool IsFinal(unsigned char c) { return c >= 0x40 && c <= 0x7E; }
unsigned char At(std::string_view s, size_t i) { return static_cast<unsigned char>(s[i]); }

// In every function below, a length of nothing means that all the bytes there
// are may still be the start of one longer key.
using Length = std::optional<size_t>;

// Where the first key of some bytes ends. A sequence that runs past kMaxSequence
// is cut there; Cut is then its introducer, which tells how its rest goes on.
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

// The introducer of a sequence whose UTF-8 form of a C1 control stands at i.
const Introducer* Utf8IntroducerAt(std::string_view s, size_t i) {
  const std::optional<char32_t> c1 = C1At(s, i);
  return c1 ? IntroducerOf(*c1) : nullptr;
}

// The introducer of the sequence that Esc and c begin, when they begin one.
const Introducer* SevenBitIntroducer(unsigned char c) {
  return c >= 0x40 && c <= 0x5F ? IntroducerOf(c + char32_t{0x40}) : nullptr;
}

// The end of the UTF-8 character that starts at i. A broken one ends after the
// longest start of a character it holds (its first byte at least).
Length CharacterEnd(std::string_view s, size_t i) {
  const size_t begun = Utf8CharacterStart(s.substr(i));
  if (begun != 0 && begun == Utf8SequenceLength(At(s, i))) return i + begun;
  if (i + begun == s.size()) return std::nullopt;
  return i + std::max<size_t>(begun, 1);
}

// A CSI sequence's body from i.
Extent ControlEnd(std::string_view s, size_t i) {
  // An X10 mouse report: "M" and the button, column and row as a byte each.
  if (i < s.size() && s[i] == 'M') return s.size() >= i + 4 ? Length(i + 4) : std::nullopt;
  if (i < s.size() && s[i] == '[') {
    // The Linux console's function keys, ESC "[[" and a letter; "[" alone is
    // a final byte too.
    if (i + 1 >= s.size()) return std::nullopt;
    return IsFinal(At(s, i + 1)) ? i + 2 : i + 1;
  }
  const size_t end = std::min(s.size(), kMaxSequence);
  const size_t parameters = i;
  while (i < end && IsParameter(At(s, i))) ++i;
  // rxvt ends its shifted editing keys with "$" after their number, an
  // intermediate byte elsewhere (a mode report's "$y").
  if (i < end && s[i] == '$' && i > parameters &&
      std::all_of(s.begin() + parameters, s.begin() + i, [](char c) { return c >= '0' && c <= '9'; }))
    return i + 1;
  while (i < end && IsIntermediate(At(s, i))) ++i;
  if (i == kMaxSequence) return {i, kCsi};
  if (i == s.size()) return std::nullopt;
  // A byte that belongs to no part of the grammar ends the sequence before it.
  return IsFinal(At(s, i)) ? i + 1 : i;
}

// An SS3 sequence's body from i: one character, after the parameters that
// some terminals put in for the modifiers.
Extent SingleShiftEnd(std::string_view s, size_t i) {
  const size_t end = std::min(s.size(), kMaxSequence);
  while (i < end && IsParameter(At(s, i))) ++i;
  if (i == kMaxSequence) return {i, kSs3};
  if (i == s.size()) return std::nullopt;
  return IsFinal(At(s, i)) ? i + 1 : i;
}

// A control string's body from i, up to and with its terminator: ST (Esc "\",
// or its UTF-8 form in a UTF-8 locale) and BEL where it ends the string. An Esc
// that does not begin ST ends the string before it, as it ends one on the
// terminal: it begins the next key. Bytes from bound on are not held.
Extent StringEnd(std::string_view s, size_t i, const Introducer& introducer, bool utf8, size_t bound = kMaxSequence) {
  for (; i < s.size(); ++i) {
    if (i == bound) return {i, introducer.Code};
    const unsigned char c = At(s, i);
    if (c == kBel && introducer.BelEnds) return i + 1;
    if (c != kEsc && !(utf8 && c == At(kStUtf8, 0))) continue;
    if (i + 1 == s.size()) return std::nullopt;
    if (c == kEsc) return s[i + 1] == '\\' ? i + 2 : i;
    if (At(s, i + 1) == At(kStUtf8, 1)) return i + 2;
  }
  return std::nullopt;
}

// The body from i of the sequence the introducer begins.
Extent SequenceEnd(std::string_view s, size_t i, const Introducer& introducer, bool utf8) {
  switch (introducer.Shape) {
    case Body::kControl:
      return ControlEnd(s, i);
    case Body::kSingleShift:
      return SingleShiftEnd(s, i);
    case Body::kString:
      break;
  }
  return StringEnd(s, i, introducer, utf8);
}

// The end of the rest of a sequence cut at kMaxSequence. A CSI or SS3 sequence
// runs on while parameter and intermediate bytes come, in any order, and ends
// after a final byte or before any other; a string runs to its end.
Length RestEnd(std::string_view s, const Introducer& introducer, bool utf8) {
  if (introducer.Shape == Body::kString) return StringEnd(s, 0, introducer, utf8, std::string_view::npos).End;
  size_t i = 0;
  while (i < s.size() && (IsParameter(At(s, i)) || IsIntermediate(At(s, i)))) ++i;
  if (i == s.size()) return std::nullopt;
  return IsFinal(At(s, i)) ? i + 1 : i;
}

// Whether the last byte of what has come of a string may begin its terminator.
bool EndsInTerminatorStart(std::string_view s, bool utf8) {
  return !s.empty() && (At(s, s.size() - 1) == kEsc || (utf8 && s.back() == kStUtf8[0]));
}

// The length of the first key of s (not empty): a character, a sequence (Alt
// and one character being one too), or a lone Esc.
Extent KeyLength(std::string_view s, bool utf8) {
  if (At(s, 0) != kEsc) {
    if (!utf8 || At(s, 0) < 0x80) return size_t{1};
    if (const Introducer* introducer = Utf8IntroducerAt(s, 0)) return SequenceEnd(s, 2, *introducer, utf8);
    return CharacterEnd(s, 0);
  }
  if (s.size() < 2) return std::nullopt;
  if (const Introducer* introducer = SevenBitIntroducer(At(s, 1))) return SequenceEnd(s, 2, *introducer, utf8);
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
  if (Utf8IntroducerAt(s, 1)) return size_t{1};
  return CharacterEnd(s, 1);
}

// ---- From a whole sequence to its row of the table --------------------------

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

// A whole 7-bit CSI or SS3 sequence taken apart.
struct Parts {
  char Kind;                 // '[' for CSI, 'O' for SS3
  std::string_view Between;  // its parameters and intermediates
  char Last;                 // its final byte, unless the sequence was cut short
};
std::optional<Parts> PartsOf(std::string_view sequence) {
  if (sequence.size() < 3 || At(sequence, 0) != kEsc || (sequence[1] != '[' && sequence[1] != 'O')) return std::nullopt;
  return Parts{sequence[1], sequence.substr(2, sequence.size() - 3), sequence.back()};
}

// A sequence as the table spells it: modifiers dropped (xterm's "1;m" and SS3
// parameters, rxvt's "$", "^" and "@" after a number, which stand for Shift,
// Ctrl and both), the number without leading zeros, and other spellings made
// the table's own. Nothing for a sequence no row can stand for: other
// parameters, intermediates, one cut short without its final byte.
std::optional<std::string> Spelling(const Parts& sequence) {
  const unsigned char last = static_cast<unsigned char>(sequence.Last);
  std::string spelling;
  if (sequence.Kind == 'O') {
    if (!IsFinal(last)) return std::nullopt;
    spelling = std::string("\x1bO") + sequence.Last;
  } else {
    if (!IsFinal(last) && !(last == '$' && !sequence.Between.empty())) return std::nullopt;
    const std::optional<int> first = FirstParameter(sequence.Between);
    if (sequence.Between == "[")  // the Linux console's ESC "[[" and a letter
      spelling = std::string("\x1b[[") + sequence.Last;
    else if (!first)
      return std::nullopt;
    else if (std::string_view("~$^@").find(sequence.Last) != std::string_view::npos)
      spelling = "\x1b[" + std::to_string(*first) + "~";
    else if (sequence.Between.empty() || (*first == 1 && kModifiedFinals.find(sequence.Last) != std::string_view::npos))
      spelling = std::string("\x1b[") + sequence.Last;
    else
      return std::nullopt;
  }
  for (const Alias& alias : kAliases)
    if (alias.Bytes == spelling) return std::string(alias.Spelling);
  return spelling;
}

// Whether a whole sequence is no key at all, and is dropped.
bool IsNoKey(std::string_view sequence) {
  return std::find(std::begin(kNoKeys), std::end(kNoKeys), sequence) != std::end(kNoKeys);
}

// The number of parameters of a CSI sequence when they are all numbers; -1 otherwise.
int NumericParameters(std::string_view parameters) {
  if (parameters.empty()) return 0;
  if (!std::all_of(parameters.begin(), parameters.end(), [](char c) { return (c >= '0' && c <= '9') || c == ';'; }))
    return -1;
  return 1 + static_cast<int>(std::count(parameters.begin(), parameters.end(), ';'));
}

// Whether a 7-bit sequence, whole or cut short, is a report of the terminal's
// own and no key: a control string with anything in it (a bare introducer is
// what Alt with "]", "P" ... sends), a CSI sequence with a private marker, a
// mouse report of any form, one of kReports.
bool IsReport(std::string_view sequence) {
  if (sequence.size() < 3 || At(sequence, 0) != kEsc) return false;
  const Introducer* introducer = SevenBitIntroducer(At(sequence, 1));
  if (introducer == nullptr) return false;
  if (introducer->Shape == Body::kString) return true;
  if (introducer->Code != kCsi) return false;
  if (sequence.starts_with(kX10Mouse) || kPrivateMarkers.find(sequence[2]) != std::string_view::npos) return true;
  const std::optional<Parts> parts = PartsOf(sequence);
  if (!parts) return false;
  const int parameters = NumericParameters(parts->Between);
  for (const Report& report : kReports)
    if (report.Finals.find(parts->Last) != std::string_view::npos &&
        (report.Parameters == -1 || report.Parameters == parameters))
      return true;
  return false;
}

// Whether held bytes begin a sequence whose introducer has come: it is held
// until it ends or times out, whatever the gaps between its bytes.
bool IsSequence(std::string_view held, bool utf8) {
  if (held.size() >= 2 && At(held, 0) == kEsc && SevenBitIntroducer(At(held, 1))) return true;
  // Alt with a cursor or function key, as rxvt sends it.
  if (held.size() >= 3 && At(held, 0) == kEsc && At(held, 1) == kEsc && (held[2] == '[' || held[2] == 'O')) return true;
  return utf8 && !held.empty() && At(held, 0) >= 0x80 && Utf8IntroducerAt(held, 0) != nullptr;
}

// The key of a whole 7-bit sequence by the table. Alt with a cursor or
// function key is that key; Alt with a character is no key of these.
std::optional<int> TableKey(std::string_view sequence) {
  if (sequence.size() >= 3 && At(sequence, 1) == kEsc) {
    const std::optional<int> key = TableKey(sequence.substr(1));
    return key && *key >= kKeyLeft ? key : std::nullopt;
  }
  const std::optional<Parts> parts = PartsOf(sequence);
  const std::optional<std::string> spelling = parts ? Spelling(*parts) : std::nullopt;
  if (!spelling) return std::nullopt;
  for (const KeySequence& row : kKeySequences)
    if (row.Bytes == *spelling) return row.Key;
  return std::nullopt;
}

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

std::chrono::milliseconds EscDelayOf(const char* value) {
  if (value == nullptr || *value == '\0') return KeyDecoder::kDefaultDelay;
  long long milliseconds = 0;
  for (const char* c = value; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return KeyDecoder::kDefaultDelay;
    milliseconds = milliseconds * 10 + (*c - '0');
    if (milliseconds > INT_MAX) return KeyDecoder::kDefaultDelay;
  }
  return std::clamp(std::chrono::milliseconds(milliseconds), KeyDecoder::kMinDelay, KeyDecoder::kMaxDelay);
}

KeyDecoder::KeyDecoder(const std::vector<KeyString>& terminal_keys, bool utf8, std::chrono::milliseconds delay)
    : utf8_(utf8), delay_(delay), hold_(std::max(kSequenceTimeOut, delay)) {
  for (const KeyString& key : terminal_keys) {
    if (key.Bytes.size() < 2) continue;
    const unsigned char first = At(key.Bytes, 0);
    if (first >= 0x20) continue;
    const Extent extent = KeyLength(key.Bytes, utf8_);
    (extent.End == key.Bytes.size() && extent.Cut == 0 ? shaped_ : foreign_).push_back(key);
  }
}

// ---- When a key's bytes are all there ----------------------------------------

void KeyDecoder::Feed(std::string_view bytes, Clock::time_point now) {
  if (bytes.empty()) return;
  if (decoded_ == bytes_.size()) {
    bytes_.clear();
    reads_.clear();
    decoded_ = 0;
  } else {
    // The reads before the one that holds the first byte not decoded are done with.
    reads_.erase(reads_.begin(), ReadHolding(decoded_));
    if (decoded_ > 4096) {
      bytes_.erase(0, decoded_);
      for (Read& read : reads_) read.First -= std::min(read.First, decoded_);
      decoded_ = 0;
    }
  }
  reads_.push_back({bytes_.size(), now, now - last_read_});
  bytes_.append(bytes);
  last_read_ = now;
}

std::vector<KeyDecoder::Read>::const_iterator KeyDecoder::ReadHolding(size_t offset) const {
  return std::prev(std::upper_bound(reads_.begin(), reads_.end(), offset,
                                    [](size_t at, const Read& read) { return at < read.First; }));
}

KeyDecoder::Clock::time_point KeyDecoder::KeyBegan() const {
  return overlong_ ? overlong_->Began : ReadHolding(decoded_)->At;
}

// The rules of time, and the only place they are applied. A sequence whose
// introducer has come is held until hold_ after its first byte, however slowly
// its bytes come (a slow link splits keys anywhere). Anything else held (a lone
// Esc, a character or a terminal's key string begun) is joined by a read that
// came before the delay passed without a byte, and within hold_ too. held is
// what had come of the key before the read. ClosesAt says when the same rules
// close the key if nothing comes.
bool KeyDecoder::Joins(const Read& read, Clock::time_point began, std::string_view held) const {
  if (overlong_ || IsSequence(held, utf8_)) return read.At - began < hold_;
  return read.Gap < delay_ && read.At - began < hold_;
}

KeyDecoder::Clock::time_point KeyDecoder::ClosesAt(std::string_view held) const {
  if (overlong_ || IsSequence(held, utf8_)) return KeyBegan() + hold_;
  return std::min(last_read_ + delay_, KeyBegan() + hold_);
}

KeyDecoder::HeldKey KeyDecoder::Held(Clock::time_point now) const {
  const std::string_view rest = std::string_view(bytes_).substr(decoded_);
  const Clock::time_point began = KeyBegan();
  // A key's first byte is part of it whenever it came; an overlong sequence's
  // first byte is gone, so every read from decoded_ on must join it.
  auto read = overlong_ ? std::lower_bound(reads_.begin(), reads_.end(), decoded_,
                                           [](const Read& r, size_t at) { return r.First < at; })
                        : std::next(ReadHolding(decoded_));
  for (; read != reads_.end(); ++read) {
    const std::string_view before = rest.substr(0, read->First - decoded_);
    if (!Joins(*read, began, before)) return {before, true};
  }
  return {rest, now >= ClosesAt(rest)};
}

std::optional<KeyDecoder::Clock::time_point> KeyDecoder::Deadline() const {
  if (!overlong_ && decoded_ == bytes_.size()) return std::nullopt;
  return ClosesAt(std::string_view(bytes_).substr(decoded_));
}

// ---- From bytes to keys -----------------------------------------------------

std::optional<int> KeyDecoder::KeyOf(std::string_view piece) const {
  // A sequence in its 8-bit form is what its 7-bit form is.
  std::string seven_bit;
  if (utf8_ && At(piece, 0) >= 0x80) {
    const std::optional<char32_t> c1 = C1At(piece, 0);
    if (!c1 || IntroducerOf(*c1) == nullptr) return kKeyOther;  // a character
    // The two bytes of its UTF-8 form become Esc and one.
    seven_bit = piece;
    seven_bit[0] = static_cast<char>(kEsc);
    seven_bit[1] = static_cast<char>(*c1 - 0x40);
    piece = seven_bit;
  }
  if (At(piece, 0) != kEsc) return At(piece, 0) >= 0x80 ? kKeyOther : DecodeCharacter(At(piece, 0));
  if (piece.size() == 1) return kKeyEscape;
  if (IsNoKey(piece) || IsReport(piece)) return std::nullopt;
  if (std::optional<int> key = TableKey(piece)) return key;
  for (const KeyString& key : shaped_)
    if (key.Bytes == piece) return key.Key;
  return kKeyOther;
}

std::optional<int> KeyDecoder::NextOfOverlong(Clock::time_point now) {
  const HeldKey held = Held(now);
  const Introducer& introducer = *IntroducerOf(overlong_->Introducer);
  const Length end = RestEnd(held.Bytes, introducer, utf8_);
  if (end || held.Closed) {
    decoded_ += end.value_or(held.Bytes.size());
    const std::optional<int> key = overlong_->Key;
    overlong_.reset();
    return key;
  }
  // What has come of it is dropped, but for a last byte that may begin its terminator.
  decoded_ += held.Bytes.size() - (EndsInTerminatorStart(held.Bytes, utf8_) ? 1 : 0);
  return std::nullopt;
}

std::optional<int> KeyDecoder::Next(Clock::time_point now) {
  for (;;) {
    if (overlong_) {
      const std::optional<int> key = NextOfOverlong(now);
      if (key || overlong_) return key;
      continue;  // a report ended: no key, and the bytes after it are next
    }
    if (decoded_ == bytes_.size()) return std::nullopt;
    const HeldKey held = Held(now);

    // The terminal's strings outside the grammar, the longest that matches; held
    // while a longer one may still come.
    const KeyString* match = nullptr;
    bool longer_may_come = false;
    for (const KeyString& key : foreign_) {
      if (held.Bytes.starts_with(key.Bytes)) {
        if (match == nullptr || key.Bytes.size() > match->Bytes.size()) match = &key;
      } else if (key.Bytes.size() > held.Bytes.size() && std::string_view(key.Bytes).starts_with(held.Bytes)) {
        longer_may_come = true;
      }
    }
    if (longer_may_come && !held.Closed) return std::nullopt;

    size_t length = 0;
    std::optional<int> key;
    if (match != nullptr) {
      length = match->Bytes.size();
      key = match->Key;
    } else {
      const Extent whole = KeyLength(held.Bytes, utf8_);
      if (!whole.End && !held.Closed) return std::nullopt;
      // Closed before its end, what has come is one key: a lone Esc, or a
      // sequence whose rest is lost, which then types nothing (or is no key,
      // when it can only be a report).
      length = whole.End.value_or(held.Bytes.size());
      const std::string_view piece = held.Bytes.substr(0, length);
      // An Esc and a report within the delay after it: the Esc typed, then the report.
      if (piece.size() > 2 && At(piece, 0) == kEsc && At(piece, 1) == kEsc && IsReport(piece.substr(1))) length = 1;
      if (whole.Cut != 0 && length > 1) {
        overlong_ = Overlong{whole.Cut, KeyBegan(), KeyOf(piece)};
        decoded_ += length;
        continue;
      }
      key = KeyOf(held.Bytes.substr(0, length));
    }
    decoded_ += length;
    if (key) return key;
  }
}

}  // namespace quorven
