// The key decoder: what each terminal's bytes become for the line input, cut
// anywhere and told the time.
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "console/keys.h"

namespace quorven {
namespace {

using std::chrono::milliseconds;
using Clock = KeyDecoder::Clock;
using Keys = std::vector<int>;

const Clock::time_point kStart{std::chrono::seconds(100)};
constexpr milliseconds kDelay = KeyDecoder::kDefaultDelay;
constexpr milliseconds kTimeOut = KeyDecoder::kSequenceTimeOut;

using Slices = std::vector<std::pair<std::string, milliseconds>>;

// Every key the decoder gives for the bytes fed at those times, and then once
// nothing of them can be held any longer.
Keys Decode(KeyDecoder& decoder, const Slices& slices) {
  Keys keys;
  milliseconds last{};
  for (const auto& [bytes, at] : slices) {
    decoder.Feed(bytes, kStart + at);
    while (std::optional<int> key = decoder.Next(kStart + at)) keys.push_back(*key);
    last = at;
  }
  while (std::optional<int> key = decoder.Next(kStart + last + KeyDecoder::kMaxDelay)) keys.push_back(*key);
  return keys;
}

Keys Decode(const std::string& bytes) {
  KeyDecoder decoder;
  return Decode(decoder, {{bytes, milliseconds(0)}});
}

TEST(DecodeCharacter, PrintableControlAndForeignCharacters) {
  struct Case {
    char32_t Input;
    int Key;
  } cases[] = {
      {U'a', 'a'},
      {U' ', ' '},
      {U'~', '~'},
      {U'5', '5'},
      {U'\r', kKeyEnter},
      {U'\n', kKeyEnter},
      {8, kKeyBackspace},
      {127, kKeyRubout},
      {27, kKeyEscape},
      {9, kKeyTab},
      {1, 1},
      {26, 26},                // Ctrl-A, Ctrl-Z as themselves: keys the line input ignores
      {0, kKeyOther},          // Ctrl-Space
      {U'\u00e9', kKeyOther},  // é: no key the console's line input takes
      {U'\u2500', kKeyOther},
      {U'\U0001F600', kKeyOther},
      {128, kKeyOther},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeCharacter(c.Input), c.Key) << "input " << static_cast<long>(c.Input);
}

TEST(DecodeCharacter, OnlyPrintableAsciiReachesTheLineInputAsText) {
  for (char32_t c = 0; c < 0x3000; ++c) {
    int key = DecodeCharacter(c);
    EXPECT_EQ(IsPrintableKey(key), c >= 32 && c <= 126) << static_cast<long>(c);
  }
}

struct Case {
  const char* Note;
  std::string Bytes;
  Keys Expected;
};

// Each is followed by a "z" typed at once: whatever of a sequence leaked would
// stand before it.
const Case kCases[] = {
    // tmux 3.3a
    {"tmux Home", "\x1b[1~", {kKeyHome}},
    {"tmux End", "\x1b[4~", {kKeyEnd}},
    {"tmux Alt-d",
     "\x1b"
     "d",
     {kKeyOther}},
    {"tmux F1", "\x1bOP", {kKeyFunction}},
    {"tmux F5", "\x1b[15~", {kKeyFunction}},
    {"tmux Page Up", "\x1b[5~", {kKeyPageUp}},
    {"tmux Delete", "\x1b[3~", {kKeyDelete}},
    {"tmux Insert", "\x1b[2~", {kKeyInsert}},
    {"tmux Up", "\x1b[A", {kKeyUp}},
    {"tmux Shift-Tab", "\x1b[Z", {kKeyTab}},
    // xterm, normal and application cursor mode, and modified forms
    {"xterm Home", "\x1b[H", {kKeyHome}},
    {"xterm End", "\x1b[F", {kKeyEnd}},
    {"xterm application Home", "\x1bOH", {kKeyHome}},
    {"xterm application End", "\x1bOF", {kKeyEnd}},
    {"xterm application Left", "\x1bOD", {kKeyLeft}},
    {"xterm Ctrl-Left", "\x1b[1;5D", {kKeyLeft}},
    {"xterm Shift-End", "\x1b[1;2F", {kKeyEnd}},
    {"xterm Shift-F1", "\x1b[1;2P", {kKeyFunction}},
    {"xterm Ctrl-Delete", "\x1b[3;5~", {kKeyDelete}},
    {"xterm F12", "\x1b[24~", {kKeyFunction}},
    {"xterm keypad Enter", "\x1bOM", {kKeyEnter}},
    {"konsole Shift-F1", "\x1bO2P", {kKeyFunction}},
    // rxvt
    {"rxvt Home", "\x1b[7~", {kKeyHome}},
    {"rxvt End", "\x1b[8~", {kKeyEnd}},
    {"rxvt F1", "\x1b[11~", {kKeyFunction}},
    {"rxvt Shift-Insert", "\x1b[2$", {kKeyInsert}},
    {"rxvt Ctrl-Home", "\x1b[7^", {kKeyHome}},
    {"rxvt Shift-Up", "\x1b[a", {kKeyUp}},
    {"rxvt Ctrl-Left", "\x1bOd", {kKeyLeft}},
    {"rxvt Alt-Left", "\x1b\x1b[D", {kKeyLeft}},
    // the Linux console
    {"Linux F1", "\x1b[[A", {kKeyFunction}},
    {"Linux F5", "\x1b[[E", {kKeyFunction}},
    {"Linux keypad 5", "\x1b[G", {kKeyOther}},
    // vt100 keypad in application mode: the keys as labelled
    {"vt100 keypad 1 and point", "\x1bOq\x1bOn", {'1', '.'}},
    {"vt100 PF4", "\x1bOS", {kKeyFunction}},
    // Alt with a character is one key, typing nothing
    {"Alt-5",
     "\x1b"
     "5",
     {kKeyOther}},
    {"Alt-Enter", "\x1b\r", {kKeyOther}},
    {"Alt-[", "\x1b[\x01", {kKeyOther, 1}},
    {"Alt-e acute", "\x1b\xc3\xa9", {kKeyOther}},
    {"Alt-Esc", "\x1b\x1b", {kKeyOther}},
    // sequences no table knows are one key each
    {"keypad 5", "\x1b[E", {kKeyOther}},
    {"modifyOtherKeys Ctrl-Tab", "\x1b[27;5;9~", {kKeyOther}},
    {"CSI u", "\x1b[9;5u", {kKeyOther}},
    {"SS3 E", "\x1bOE", {kKeyOther}},
    {"a byte outside the grammar ends the sequence", "\x1b[1\r", {kKeyOther, kKeyEnter}},
    // spellings the table does not hold as they come
    {"a number with a leading zero", "\x1b[06~", {kKeyPageDown}},
    {"rxvt's Shift-Up takes no modifiers", "\x1b[1;5a", {kKeyOther}},
    {"a modified paste marker is no marker", "\x1b[200;2~", {kKeyOther}},
    // pasted text is typed; its markers are no key
    {"bracketed paste", "\x1b[200~5,0\r\x1b[201~", {'5', ',', '0', kKeyEnter}},
    // characters
    {"controls", "\r\n\x7f\x08\t", {kKeyEnter, kKeyEnter, kKeyRubout, kKeyBackspace, kKeyTab}},
    {"UTF-8 one key a character", "\xc3\xa9\xe2\x94\x80\xf0\x9f\x98\x80", {kKeyOther, kKeyOther, kKeyOther}},
    {"broken UTF-8",
     "\xe2\x94"
     "5\xff",
     {kKeyOther, '5', kKeyOther}},
    {"overlong, surrogate and beyond U+10FFFF: a key a byte",
     "\xe0\x80\xaf\xed\xa0\x80\xf4\x90",
     {kKeyOther, kKeyOther, kKeyOther, kKeyOther, kKeyOther, kKeyOther, kKeyOther, kKeyOther}},
    // control strings, the terminal's replies: no key at all, with all they hold
    {"OSC colour reply", "\x1b]11;rgb:0000/1111/2222\x1b\\", {}},
    {"OSC 52 ended by BEL", "\x1b]52;c;MTIz\x07", {}},
    {"OSC title in UTF-8, a 0x9C continuation byte in it", "\x1b]2;caf\xc3\xa9 \xe2\x9c\x9c\x07", {}},
    {"DCS terminfo reply", "\x1bP1+r544e=787465726d\x1b\\", {}},
    {"DCS ended by BEL", "\x1bP1$r0m\x07", {}},
    {"APC graphics reply", "\x1b_Gi=1;OK\x1b\\", {}},
    {"PM", "\x1b^privacy\x1b\\", {}},
    {"SOS holds BEL",
     "\x1bXa\x07"
     "b\x1b\\",
     {}},
    {"an Esc that begins no ST ends the string", "\x1b]11;rgb:00\x1b[A", {kKeyUp}},
    {"Esc before a string", "\x1b\x1b]0;t\x07", {kKeyEscape}},
    {"long OSC", "\x1b]52;c;" + std::string(300, 'Q') + "\x1b\\", {}},
    {"long DA answer", "\x1b[?" + std::string(70, '1') + "c", {}},
    // the terminal's other reports: no key at all
    {"DA1 answer", "\x1b[?1;2c", {}},
    {"DA2 answer", "\x1b[>41;380;0c", {}},
    {"DA3 answer", "\x1b[=0c", {}},
    {"cursor-position report", "\x1b[12;40R", {}},
    {"cursor-position report at row 1, column 2: Shift-F3's bytes", "\x1b[1;2R", {}},
    {"DECXCPR", "\x1b[?12;40;1R", {}},
    {"status report", "\x1b[0n", {}},
    {"private status report", "\x1b[?10n", {}},
    {"focus in and out", "\x1b[I\x1b[O", {}},
    {"mode report", "\x1b[?2004;1$y", {}},
    {"ANSI mode report", "\x1b[4;2$y", {}},
    {"window size report", "\x1b[8;25;80t", {}},
    {"kitty keyboard flags", "\x1b[?1u", {}},
    {"X10 mouse press and release", "\x1b[M !!\x1b[M#!!", {}},
    {"X10 mouse, its bytes anything", "\x1b[M\xff\x1b[", {}},
    {"X10 mouse in UTF-8, its bytes past 0x80", "\x1b[M@\xc2\xa0", {}},
    {"SGR mouse press and release", "\x1b[<0;10;5M\x1b[<0;10;5m", {}},
    {"SGR mouse move", "\x1b[<35;80;25M", {}},
    {"urxvt mouse", "\x1b[32;10;5M", {}},
    {"8-bit DA answer", "\xc2\x9b?62c", {}},
    {"8-bit X10 mouse", "\xc2\x9bM !!", {}},
    {"Esc before a report", "\x1b\x1b[I", {kKeyEscape}},
    {"Esc before a mouse report", "\x1b\x1b[<0;1;1M", {kKeyEscape}},
    {"Esc before an X10 mouse report", "\x1b\x1b[M !!", {kKeyEscape}},
    {"Alt-Esc before a report", "\x1b\x1b\x1b[0n", {kKeyOther}},
    // keys beside them
    {"xterm F3 in CSI form", "\x1b[R", {kKeyFunction}},
    {"rxvt's Shift-Delete ends at $", "\x1b[3$y", {kKeyDelete, 'y'}},
    {"long CSI", "\x1b[" + std::string(70, '1') + "~", {kKeyOther}},
    {"long CSI with intermediates", "\x1b[" + std::string(66, '2') + " q", {kKeyOther}},
    {"long CSI ended by a byte outside the grammar", "\x1b[" + std::string(80, ';') + "\r", {kKeyOther, kKeyEnter}},
    {"long SS3", "\x1bO" + std::string(64, '5') + "P", {kKeyOther}},
    // 8-bit introducers as UTF-8 characters; CSI and SS3 keys are known in this form too
    {"8-bit CSI",
     "\xc2\x9b"
     "31~",
     {kKeyFunction}},
    {"8-bit CSI Up",
     "\xc2\x9b"
     "A",
     {kKeyUp}},
    {"8-bit SS3", "\xc2\x8fP", {kKeyFunction}},
    {"8-bit CSI unknown", "\xc2\x9b?1;2c", {}},
    {"8-bit OSC and ST",
     "\xc2\x9d"
     "11;rgb:0000/1111/2222\xc2\x9c",
     {}},
    {"8-bit OSC, 7-bit ST",
     "\xc2\x9d"
     "0;t\x1b\\",
     {}},
    {"8-bit DCS",
     "\xc2\x90"
     "1+r544e\xc2\x9c",
     {}},
    {"8-bit APC", "\xc2\x9fGi=1;OK\xc2\x9c", {}},
    {"8-bit PM",
     "\xc2\x9e"
     "a\x07",
     {}},
    {"8-bit SOS",
     "\xc2\x98"
     "a\x07"
     "b\xc2\x9c",
     {}},
    {"8-bit paste markers",
     "\xc2\x9b"
     "200~5\xc2\x9b"
     "201~",
     {'5'}},
    {"Esc before an 8-bit CSI",
     "\x1b\xc2\x9b"
     "A",
     {kKeyEscape, kKeyUp}},
    {"ST alone", "\xc2\x9c", {kKeyOther}},
};

TEST(KeyDecoder, EverySequenceIsOneKeyAndNoneLeaksItsTail) {
  for (const Case& c : kCases) {
    Keys expected = c.Expected;
    expected.push_back('z');
    EXPECT_EQ(Decode(c.Bytes + "z"), expected) << c.Note;
  }
}

TEST(KeyDecoder, CutAtAnyByteDecodesAsWhole) {
  for (const Case& c : kCases) {
    const std::string bytes = c.Bytes + "z";
    for (size_t cut = 1; cut < bytes.size(); ++cut) {
      KeyDecoder decoder;
      Keys keys = Decode(decoder, {{bytes.substr(0, cut), milliseconds(0)}, {bytes.substr(cut), milliseconds(20)}});
      Keys expected = c.Expected;
      expected.push_back('z');
      EXPECT_EQ(keys, expected) << c.Note << ", cut after byte " << cut;
    }
  }
}

// A lone Esc is Esc once the delay has passed without a byte, and not before;
// a byte within the delay goes on the key it begins.
TEST(KeyDecoder, ALoneEscIsDecidedAtTheDelayAndNotBefore) {
  for (const milliseconds delay : {milliseconds(10), milliseconds(25), kDelay, milliseconds(250), milliseconds(1000)}) {
    SCOPED_TRACE(delay.count());
    KeyDecoder decoder({}, true, delay);
    EXPECT_FALSE(decoder.Deadline());
    decoder.Feed("\x1b", kStart);
    EXPECT_EQ(decoder.Deadline(), kStart + delay);
    EXPECT_FALSE(decoder.Next(kStart + delay - milliseconds(1)));
    EXPECT_EQ(decoder.Next(kStart + delay), kKeyEscape);
    EXPECT_FALSE(decoder.Next(kStart + delay));
    EXPECT_FALSE(decoder.Deadline());

    KeyDecoder joined({}, true, delay);
    EXPECT_EQ(Decode(joined, {{"\x1b", milliseconds(0)}, {"[A", delay - milliseconds(1)}}), Keys{kKeyUp});
    KeyDecoder typed({}, true, delay);
    EXPECT_EQ(Decode(typed, {{"\x1b", milliseconds(0)}, {"[A", delay}}), (Keys{kKeyEscape, '[', 'A'}));
  }
}

TEST(KeyDecoder, HeldBytesWaitForTheirTime) {
  KeyDecoder decoder;
  // Slow pieces of one key, each within the delay of the one before.
  decoder.Feed("\x1b", kStart + milliseconds(100));
  decoder.Feed("[", kStart + milliseconds(120));
  EXPECT_FALSE(decoder.Next(kStart + milliseconds(140)));
  decoder.Feed("4", kStart + milliseconds(140));
  decoder.Feed("~", kStart + milliseconds(160));
  EXPECT_EQ(decoder.Next(kStart + milliseconds(160)), kKeyEnd);

  // A sequence cut short by its time-out is one key and types nothing.
  decoder.Feed("\x1b[1;", kStart + milliseconds(200));
  EXPECT_EQ(decoder.Deadline(), kStart + milliseconds(200) + kTimeOut);
  EXPECT_FALSE(decoder.Next(kStart + milliseconds(399)));
  EXPECT_EQ(decoder.Next(kStart + milliseconds(400)), kKeyOther);
  EXPECT_FALSE(decoder.Next(kStart + milliseconds(500)));
}

// A slow link (SSH over a busy line) splits a key anywhere: once its
// introducer has come, the rest joins it until the time-out from its first
// byte, whatever the gap; only a lone Esc is decided by the delay.
TEST(KeyDecoder, AKeySplitByASlowLinkIsStillOneKey) {
  struct SplitCase {
    const char* Note;
    std::string First;
    std::string Rest;  // sent after the gap, then a "z"
    Keys Expected;
  } cases[] = {
      {"CSI Up", "\x1b[", "A", {kKeyUp}},
      {"SS3 Up", "\x1bO", "A", {kKeyUp}},
      {"Ctrl-Left", "\x1b[1;5", "D", {kKeyLeft}},
      {"Delete", "\x1b[3", "~", {kKeyDelete}},
      {"8-bit CSI Up", "\xc2\x9b", "A", {kKeyUp}},
      {"rxvt Alt-Left", "\x1b\x1b[", "D", {kKeyLeft}},
      {"the end of a paste", "\x1b[200~50\x1b[2", "01~", {'5', '0'}},
      {"OSC colour reply", "\x1b]11;rgb:00", "00/1111/2222\x1b\\", {}},
      {"SGR mouse", "\x1b[<0;10", ";5M", {}},
      {"X10 mouse", "\x1b[M ", "!!", {}},
  };
  for (const milliseconds gap : {milliseconds(30), milliseconds(60), milliseconds(90), milliseconds(150)}) {
    SCOPED_TRACE(gap.count());
    for (const SplitCase& c : cases) {
      KeyDecoder decoder;
      Keys expected = c.Expected;
      expected.push_back('z');
      EXPECT_EQ(Decode(decoder, {{c.First, milliseconds(0)}, {c.Rest + "z", gap}}), expected) << c.Note;
    }
    KeyDecoder decoder;
    const Keys up_or_typed = gap < kDelay ? Keys{kKeyUp, 'z'} : Keys{kKeyEscape, '[', 'A', 'z'};
    EXPECT_EQ(Decode(decoder, {{"\x1b", milliseconds(0)}, {"[Az", gap}}), up_or_typed) << "Esc, then [A";
    KeyDecoder waiting({}, true, milliseconds(250));  // ESCDELAY=250
    EXPECT_EQ(Decode(waiting, {{"\x1b", milliseconds(0)}, {"[Az", gap}}), (Keys{kKeyUp, 'z'})) << "Esc, then [A";
  }

  // In three pieces the time-out still counts from the Esc.
  KeyDecoder in_time;
  EXPECT_EQ(Decode(in_time, {{"\x1b", milliseconds(0)}, {"[", milliseconds(90)}, {"A", milliseconds(199)}}),
            Keys{kKeyUp});
  KeyDecoder too_late;
  EXPECT_EQ(Decode(too_late, {{"\x1b", milliseconds(0)}, {"[", milliseconds(90)}, {"A", kTimeOut}}),
            (Keys{kKeyOther, 'A'}));
}

// A sequence left open (an introducer with no end) is held to its time-out,
// counted from its first byte, whatever comes meanwhile; then it is one key
// when it may be one, and none when it can only be a report. What comes from
// then on is decoded afresh.
TEST(KeyDecoder, AnOpenSequenceEndsAtItsTimeOut) {
  const std::pair<std::string, Keys> introducers[] = {
      {"\x1b]", {}}, {"\x1bP", {}}, {"\x1bX", {}}, {"\x1b[", {kKeyOther}}, {"\xc2\x9d", {}}, {"\xc2\x9b", {kKeyOther}},
  };
  for (const auto& [introducer, head] : introducers) {
    SCOPED_TRACE(::testing::PrintToString(introducer));
    KeyDecoder decoder;
    decoder.Feed(introducer, kStart);
    for (milliseconds at{10}; at < kTimeOut; at += milliseconds(10)) {
      decoder.Feed(";", kStart + at);
      EXPECT_FALSE(decoder.Next(kStart + at));
      EXPECT_EQ(decoder.Deadline(), kStart + kTimeOut);
    }
    Keys expected = head;
    expected.insert(expected.end(), {'5', 7, kKeyEnter});
    EXPECT_EQ(Decode(decoder, {{"5\x07\r", kTimeOut}}), expected);
  }
}

// The keys depend on when the bytes came, not on when they are asked for.
TEST(KeyDecoder, TheTimeOutCountsFromTheFirstByteHoweverItIsRead) {
  KeyDecoder decoder;
  decoder.Feed("z\x1b]", kStart);
  for (milliseconds at{20}; at < milliseconds(200); at += milliseconds(20)) decoder.Feed(";", kStart + at);
  EXPECT_EQ(decoder.Next(kStart + milliseconds(190)), 'z');
  EXPECT_EQ(decoder.Deadline(), kStart + KeyDecoder::kSequenceTimeOut);
  EXPECT_FALSE(decoder.Next(kStart + milliseconds(199)));
  decoder.Feed("5", kStart + milliseconds(200));
  decoder.Feed("\x1b]0;", kStart + milliseconds(230));
  decoder.Feed("t\x07", kStart + milliseconds(240));
  EXPECT_EQ(decoder.Next(kStart + milliseconds(240)), '5');
  EXPECT_FALSE(decoder.Next(kStart + milliseconds(240)));
  EXPECT_FALSE(decoder.Deadline());
}

// A stray ESC "]" (Alt-]) holds what is typed after it up to its time-out, as
// an OSC reply split by a slow link must be held; from then on typing comes
// through, and the bare introducer is a key that types nothing.
TEST(KeyDecoder, AStrayIntroducerHoldsTheTypingAfterItForTheTimeOutOnly) {
  KeyDecoder soon;
  EXPECT_EQ(Decode(soon, {{"\x1b]", milliseconds(0)}, {"500\r", milliseconds(30)}, {"6\r", kTimeOut}}),
            (Keys{'6', kKeyEnter}));
  KeyDecoder later;
  EXPECT_EQ(Decode(later, {{"\x1b]", milliseconds(0)}, {"500\r", kTimeOut}}),
            (Keys{kKeyOther, '5', '0', '0', kKeyEnter}));
}

// Past the bytes held of one key, the rest of a long sequence is dropped as it
// comes: one key still (none for a report), with nothing held beyond its last byte.
TEST(KeyDecoder, ALongSequenceIsOneKeyAndHeldNoFurther) {
  KeyDecoder decoder;
  decoder.Feed("\x1b]52;c;", kStart);
  for (int piece = 1; piece <= 10; ++piece) {
    decoder.Feed(std::string(1000, 'Q'), kStart + milliseconds(piece));
    EXPECT_FALSE(decoder.Next(kStart + milliseconds(piece)));
  }
  decoder.Feed("\x1b", kStart + milliseconds(11));
  EXPECT_FALSE(decoder.Next(kStart + milliseconds(11)));
  decoder.Feed("\\z", kStart + milliseconds(12));
  EXPECT_EQ(decoder.Next(kStart + milliseconds(12)), 'z');
  EXPECT_FALSE(decoder.Deadline());

  // Endless and unterminated, it ends at the time-out like any other.
  Keys keys = Decode(decoder, {{"\x1b[" + std::string(5000, '1'), milliseconds(50)}});
  EXPECT_EQ(keys, Keys{kKeyOther});
  EXPECT_FALSE(decoder.Deadline());
}

// ESCDELAY as curses programs take it: whole milliseconds, held to a sane range.
TEST(EscDelayOf, AWholeNumberHeldToItsRangeAnythingElseTheDefault) {
  const std::pair<const char*, milliseconds> cases[] = {
      {nullptr, kDelay},
      {"", kDelay},
      {"25", milliseconds(25)},
      {"100", milliseconds(100)},
      {"250", milliseconds(250)},
      {"1000", milliseconds(1000)},
      {"0025", milliseconds(25)},
      {"0", KeyDecoder::kMinDelay},
      {"5", KeyDecoder::kMinDelay},
      {"1001", KeyDecoder::kMaxDelay},
      {"2147483647", KeyDecoder::kMaxDelay},
      {"2147483648", kDelay},
      {"99999999999999999999999", kDelay},
      {"-5", kDelay},
      {"+25", kDelay},
      {" 25", kDelay},
      {"25 ", kDelay},
      {"2.5", kDelay},
      {"0x19", kDelay},
      {"25ms", kDelay},
      {"fast", kDelay},
  };
  for (const auto& [value, delay] : cases) EXPECT_EQ(EscDelayOf(value), delay) << (value ? value : "unset");
}

TEST(KeyDecoder, TheTerminalsOwnKeyStringsCount) {
  const std::vector<KeyString> terminal = {
      {"\x1b\t", kKeyTab},        // the Linux console's Shift-Tab, by the grammar Alt-Tab
      {"\x01@\r", kKeyFunction},  // a terminal outside the grammar
      {"\x1bh", kKeyHome},        // Alt-h elsewhere
      {"\n", kKeyDown},           // one byte: Enter stays Enter
      {"a1", kKeyUp},             // begins with a character one types
      {"\x1b[A", kKeyDown},       // the grammar's own meaning holds
  };
  struct TerminalCase {
    const char* Note;
    std::vector<std::pair<std::string, milliseconds>> Slices;
    Keys Expected;
  } cases[] = {
      {"Shift-Tab", {{"\x1b\tz", milliseconds(0)}}, {kKeyTab, 'z'}},
      {"outside the grammar", {{"\x01@", milliseconds(0)}, {"\rz", milliseconds(10)}}, {kKeyFunction, 'z'}},
      {"its start alone, after the delay", {{"\x01@", milliseconds(0)}, {"z", milliseconds(30)}}, {1, '@', 'z'}},
      {"Home", {{"\x1bh", milliseconds(0)}}, {kKeyHome}},
      {"line feed", {{"\n", milliseconds(0)}}, {kKeyEnter}},
      {"typing", {{"a1", milliseconds(0)}}, {'a', '1'}},
      {"Up", {{"\x1b[A", milliseconds(0)}}, {kKeyUp}},
  };
  for (const TerminalCase& c : cases) {
    KeyDecoder decoder(terminal);
    EXPECT_EQ(Decode(decoder, c.Slices), c.Expected) << c.Note;
  }
}

// Without UTF-8, 0x9B and 0x9C may be letters of the locale's own: no byte from
// 0x80 up begins or ends a sequence.
TEST(KeyDecoder, WithoutUtf8EveryHighByteIsAKey) {
  struct {
    std::string Bytes;
    Keys Expected;
  } cases[] = {
      {"\xc3\xa9\x1b\xe9z", {kKeyOther, kKeyOther, kKeyOther, 'z'}},
      {"\xc2\x9b"
       "A",
       {kKeyOther, kKeyOther, 'A'}},
      {"\x1b]0;\x9c\x07z", {'z'}},
  };
  for (const auto& c : cases) {
    KeyDecoder decoder({}, false);
    EXPECT_EQ(Decode(decoder, {{c.Bytes, milliseconds(0)}}), c.Expected) << ::testing::PrintToString(c.Bytes);
  }
}

}  // namespace
}  // namespace quorven
