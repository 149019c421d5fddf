// Terminal input as the key codes of the keyboard: the bytes a terminal sends,
// decoded by the grammar of ECMA-48 control sequences, the key strings of the
// terminal's own description, and UTF-8.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorven {

// A character the terminal sent: printable ASCII as itself, Enter (CR or LF) as
// kKeyEnter, other control codes as themselves, anything else as kKeyOther.
int DecodeCharacter(char32_t character);

// A key string of the terminal's own description and the key it stands for.
struct KeyString {
  std::string Bytes;
  int Key;
};

// The names under which a terminal description lists the key strings that have
// a key code here (kcuu1, khome, kf1 ...).
struct KeyCapability {
  const char* Name;
  int Key;
};
std::span<const KeyCapability> KeyCapabilities();

// The wait for a lone Esc as the ESCDELAY variable sets it (its value, null
// when unset): milliseconds as a whole number, as curses programs take it,
// held to KeyDecoder::kMinDelay..kMaxDelay. Anything else (empty, a sign, a
// fraction, letters, more than an int holds) leaves the default.
std::chrono::milliseconds EscDelayOf(const char* value);

// Turns the bytes read from a terminal into keys. Each control sequence is one
// key, whatever the terminal's description lists: CSI (ESC "[", parameters,
// intermediates, a final byte), SS3 (ESC "O" and one character), the Linux
// console's ESC "[[" and a letter, and Alt (ESC and one character). Known ones
// get their key codes, modifiers dropped; every other is one kKeyOther.
// Reports the terminal sends of itself are no key at all and are dropped: each
// control string, OSC (ESC "]"), DCS (ESC "P"), APC (ESC "_"), PM (ESC "^") and
// SOS (ESC "X"), with all it holds up to its terminator; CSI sequences with a
// private marker (DA answers, SGR mouse reports ...); mouse reports of every
// form (X10's ESC "[M" and three bytes); cursor-position and status reports;
// focus in and out. In a UTF-8 locale the 8-bit forms of these introducers
// and of ST count too, as UTF-8 characters (U+009B for CSI ...). A sequence of
// any length is one key: past its first bytes the rest is dropped as it comes.
// Bracketed-paste markers are no key. It is told the time with every call, so
// that bytes that may begin a longer key are held as long as they may, and no
// longer: a sequence whose introducer has come until kSequenceTimeOut after its
// first byte, whatever the gaps in it; a lone Esc (or a character or key string
// begun) until nothing has come for the delay.
class KeyDecoder {
 public:
  using Clock = std::chrono::steady_clock;
  // The wait for a lone Esc, unless ESCDELAY says otherwise: long enough for a
  // key's next byte over a slow link, short enough for an Esc to act at once.
  static constexpr std::chrono::milliseconds kDefaultDelay{100};
  // The range ESCDELAY is held to.
  static constexpr std::chrono::milliseconds kMinDelay{10};
  static constexpr std::chrono::milliseconds kMaxDelay{1000};
  // A sequence is held this long after its first byte (or the delay, when that
  // is longer), however slowly its bytes come: one still open then (a stray
  // ESC "]" before typing) ends there, and what comes after it is decoded afresh.
  static constexpr std::chrono::milliseconds kSequenceTimeOut{200};

  // Key strings of one byte, or that begin with a character one can type,
  // are left out: they would take Enter, Tab or typing for another key. With
  // utf8 false every byte from 0x80 up is a key of its own.
  explicit KeyDecoder(const std::vector<KeyString>& terminal_keys = {}, bool utf8 = true,
                      std::chrono::milliseconds delay = kDefaultDelay);

  // Bytes as read from the terminal at that time.
  void Feed(std::string_view bytes, Clock::time_point now);

  // The next key, when there is a whole one by now. Bytes that may still begin
  // a longer key are held until it is whole or until its time (above) is up:
  // then they are one key as they stand (a lone Esc is Esc), or none when they
  // can only be the start of a report.
  std::optional<int> Next(Clock::time_point now);

  // When the bytes held become a key by themselves; nothing when none are held.
  std::optional<Clock::time_point> Deadline() const;

 private:
  // One read of bytes: where in bytes_ its first byte stands, when it came, and
  // how long nothing had come before it.
  struct Read {
    std::size_t First;
    Clock::time_point At;
    Clock::duration Gap;
  };
  // A sequence longer than a key is held: its head is decoded, and its rest is
  // dropped as it comes until the grammar of its introducer ends it.
  struct Overlong {
    char32_t Introducer;      // its C1 control, which tells how the rest goes on
    Clock::time_point Began;  // when its first byte came
    std::optional<int> Key;   // what its head is: nothing for a report
  };
  // The bytes come so far of the key being decoded, and whether it is closed:
  // no byte that comes from now on can be part of it.
  struct HeldKey {
    std::string_view Bytes;
    bool Closed;
  };

  HeldKey Held(Clock::time_point now) const;
  bool Joins(const Read& read, Clock::time_point began, std::string_view held) const;
  Clock::time_point ClosesAt(std::string_view held) const;
  Clock::time_point KeyBegan() const;
  std::vector<Read>::const_iterator ReadHolding(std::size_t offset) const;
  std::optional<int> KeyOf(std::string_view piece) const;
  std::optional<int> NextOfOverlong(Clock::time_point now);

  std::vector<KeyString> shaped_;   // the terminal's strings the grammar cuts as they are
  std::vector<KeyString> foreign_;  // the others, matched as they are written
  bool utf8_;
  std::chrono::milliseconds delay_;
  std::chrono::milliseconds hold_;  // how long a sequence is held after its first byte
  std::string bytes_;               // the bytes read, from the oldest read not yet decoded
  std::size_t decoded_ = 0;         // the bytes of bytes_ before this one are decoded
  std::vector<Read> reads_;         // the reads of bytes_, oldest first
  std::optional<Overlong> overlong_;
  Clock::time_point last_read_{};
};

}  // namespace quorven
