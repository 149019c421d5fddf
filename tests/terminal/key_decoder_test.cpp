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

// Every key the decoder gives for the bytes fed at those times, and then once
// the delay has passed after the last of them.
Keys Decode(KeyDecoder& decoder, const std::vector<std::pair<std::string, milliseconds>>& slices) {
  Keys keys;
  milliseconds last{};
  for (const auto& [bytes, at] : slices) {
    decoder.Feed(bytes, kStart + at);
    while (std::optional<int> key = decoder.Next(kStart + at)) keys.push_back(*key);
    last = at;
  }
  while (std::optional<int> key = decoder.Next(kStart + last + kDelay)) keys.push_back(*key);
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
    {"private parameters", "\x1b[?1;2c", {kKeyOther}},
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
    // control strings, the terminal's replies: each one key with all it holds
    {"OSC colour reply", "\x1b]11;rgb:0000/1111/2222\x1b\\", {kKeyOther}},
    {"OSC 52 ended by BEL", "\x1b]52;c;MTIz\x07", {kKeyOther}},
    {"OSC title in UTF-8, a 0x9C continuation byte in it", "\x1b]2;caf\xc3\xa9 \xe2\x9c\x9c\x07", {kKeyOther}},
    {"DCS terminfo reply", "\x1bP1+r544e=787465726d\x1b\\", {kKeyOther}},
    {"DCS ended by BEL", "\x1bP1$r0m\x07", {kKeyOther}},
    {"APC graphics reply", "\x1b_Gi=1;OK\x1b\\", {kKeyOther}},
    {"PM", "\x1b^privacy\x1b\\", {kKeyOther}},
    {"SOS holds BEL",
     "\x1bXa\x07"
     "b\x1b\\",
     {kKeyOther}},
    {"an Esc that begins no ST ends the string", "\x1b]11;rgb:00\x1b[A", {kKeyOther, kKeyUp}},
    {"Esc before a string", "\x1b\x1b]0;t\x07", {kKeyEscape, kKeyOther}},
    {"long OSC", "\x1b]52;c;" + std::string(300, 'Q') + "\x1b\\", {kKeyOther}},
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
    {"8-bit CSI unknown", "\xc2\x9b?1;2c", {kKeyOther}},
    {"8-bit OSC and ST",
     "\xc2\x9d"
     "11;rgb:0000/1111/2222\xc2\x9c",
     {kKeyOther}},
    {"8-bit OSC, 7-bit ST",
     "\xc2\x9d"
     "0;t\x1b\\",
     {kKeyOther}},
    {"8-bit DCS",
     "\xc2\x90"
     "1+r544e\xc2\x9c",
     {kKeyOther}},
    {"8-bit APC", "\xc2\x9fGi=1;OK\xc2\x9c", {kKeyOther}},
    {"8-bit PM",
     "\xc2\x9e"
     "a\x07",
     {kKeyOther}},
    {"8-bit SOS",
     "\xc2\x98"
     "a\x07"
     "b\xc2\x9c",
     {kKeyOther}},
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

TEST(KeyDecoder, HeldBytesWaitForTheDelayFromTheLastByte) {
  KeyDecoder decoder;
  EXPECT_FALSE(decoder.Deadline());
  decoder.Feed("\x1b", kStart);
  EXPECT_EQ(decoder.Deadline(), kStart + kDelay);
  EXPECT_FALSE(decoder.Next(kStart + milliseconds(24)));
  EXPECT_EQ(decoder.Next(kStart + milliseconds(25)), kKeyEscape);
  EXPECT_FALSE(decoder.Next(kStart + milliseconds(25)));
  EXPECT_FALSE(decoder.Deadline());

  // Slow pieces of one key, each within the delay of the one before.
  decoder.Feed("\x1b", kStart + milliseconds(100));
  decoder.Feed("[", kStart + milliseconds(120));
  EXPECT_FALSE(decoder.Next(kStart + milliseconds(140)));
  decoder.Feed("4", kStart + milliseconds(140));
  decoder.Feed("~", kStart + milliseconds(160));
  EXPECT_EQ(decoder.Next(kStart + milliseconds(160)), kKeyEnd);

  // A sequence cut short by the delay is one key and types nothing.
  decoder.Feed("\x1b[1;", kStart + milliseconds(200));
  EXPECT_FALSE(decoder.Next(kStart + milliseconds(224)));
  EXPECT_EQ(decoder.Next(kStart + milliseconds(225)), kKeyOther);
  EXPECT_FALSE(decoder.Next(kStart + milliseconds(300)));
}

// A sequence left open (an introducer with no end, its bytes following each
// other within the delay) is one key at its time-out, counted from its first
// byte; what comes from then on is decoded afresh.
TEST(KeyDecoder, AnOpenSequenceEndsAtItsTimeOut) {
  constexpr milliseconds kTimeOut = KeyDecoder::kSequenceTimeOut;
  for (const std::string introducer : {"\x1b]", "\x1bP", "\x1bX", "\x1b[", "\xc2\x9d", "\xc2\x9b"}) {
    SCOPED_TRACE(::testing::PrintToString(introducer));
    KeyDecoder decoder;
    decoder.Feed(introducer, kStart);
    for (milliseconds at{10}; at < kTimeOut; at += milliseconds(10)) {
      decoder.Feed(";", kStart + at);
      EXPECT_FALSE(decoder.Next(kStart + at));
      EXPECT_EQ(decoder.Deadline(), kStart + std::min(at + kDelay, kTimeOut));
    }
    EXPECT_EQ(Decode(decoder, {{"5\x07\r", kTimeOut}}), (Keys{kKeyOther, '5', 7, kKeyEnter}));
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
  EXPECT_EQ(decoder.Next(kStart + milliseconds(240)), kKeyOther);
  EXPECT_EQ(decoder.Next(kStart + milliseconds(240)), '5');
  EXPECT_EQ(decoder.Next(kStart + milliseconds(240)), kKeyOther);
  EXPECT_FALSE(decoder.Deadline());
}

TEST(KeyDecoder, AStrayIntroducerHoldsTheTypingAfterItForTheDelayOnly) {
  KeyDecoder decoder;
  EXPECT_EQ(Decode(decoder, {{"\x1b]", milliseconds(0)}, {"500\r", milliseconds(30)}}),
            (Keys{kKeyOther, '5', '0', '0', kKeyEnter}));
}

// Past the bytes held of one key, the rest of a long sequence is dropped as it
// comes: one key still, with nothing held beyond its last byte.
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
  EXPECT_EQ(decoder.Next(kStart + milliseconds(12)), kKeyOther);
  EXPECT_EQ(decoder.Next(kStart + milliseconds(12)), 'z');
  EXPECT_FALSE(decoder.Deadline());

  // Endless and unterminated, it ends at the delay like any other.
  Keys keys = Decode(decoder, {{"\x1b[" + std::string(5000, '1'), milliseconds(50)}});
  EXPECT_EQ(keys, Keys{kKeyOther});
  EXPECT_FALSE(decoder.Deadline());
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
      {"\x1b]0;\x9c\x07z", {kKeyOther, 'z'}},
  };
  for (const auto& c : cases) {
    KeyDecoder decoder({}, false);
    EXPECT_EQ(Decode(decoder, {{c.Bytes, milliseconds(0)}}), c.Expected) << ::testing::PrintToString(c.Bytes);
  }
}

}  // namespace
}  // namespace quorven
