// The last screen the real program leaves on the shell, on terminals of every
// kind: sent in the terminal's own codes, as its terminfo description gives
// them, and nothing else but text.
#include <curses.h>
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/support/shop_fixture.h"
#include "e2e/support/shop_walk.h"
#include "support/terminal/terminal_session.h"

// Last: it defines a macro for every capability name (lines, columns, ...).
#include <term.h>

namespace quorven::e2e {
namespace {

using terminal::Escaped;
using terminal::SessionOptions;
using terminal::TerminalSession;

// A capability of the terminal type without its padding, worked out here from
// the description itself; empty when the type has none.
class Description {
 public:
  explicit Description(const std::string& term) {
    int null = open("/dev/null", O_WRONLY);
    int error = 0;
    ok_ = setupterm(term.c_str(), null, &error) == OK;
    close(null);
  }
  ~Description() {
    if (ok_) del_curterm(cur_term);
  }
  Description(const Description&) = delete;
  Description& operator=(const Description&) = delete;

  bool Ok() const { return ok_; }

  std::string Code(const char* name) const { return Unpadded(Raw(name)); }
  std::string Code(const char* name, int a) const {
    const char* raw = Raw(name);
    return raw ? Unpadded(tiparm(raw, a)) : "";
  }
  std::string Code(const char* name, int a, int b) const {
    const char* raw = Raw(name);
    return raw ? Unpadded(tiparm(raw, a, b)) : "";
  }

 private:
  static const char* Raw(const char* name) {
    char* value = tigetstr(name);
    return value == reinterpret_cast<char*>(-1) ? nullptr : value;
  }
  static std::string Unpadded(const char* code) {
    std::string out;
    for (const char* p = code; p != nullptr && *p != '\0'; ++p) {
      if (p[0] == '$' && p[1] == '<') {
        const char* end = std::strchr(p, '>');
        if (end != nullptr) {
          p = end;
          continue;
        }
      }
      out += *p;
    }
    return out;
  }

  bool ok_ = false;
};

// Every code the last screen may be made of on the terminal type.
std::vector<std::string> LastScreenCodes(const Description& type, int height, int width) {
  std::vector<std::string> codes = {type.Code("sgr0"),  type.Code("op"),  type.Code("clear"), type.Code("bold"),
                                    type.Code("blink"), type.Code("rev"), type.Code("cr"),    type.Code("cud1")};
  for (int color = 0; color < 16; ++color) codes.push_back(type.Code("setaf", color));
  for (int color = 0; color < 8; ++color) codes.push_back(type.Code("setab", color));
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column) codes.push_back(type.Code("cup", row, column));
  for (int count = 1; count <= width; ++count) codes.push_back(type.Code("ech", count));
  std::erase(codes, std::string());
  return codes;
}

// The parameters of a select-graphic-rendition code (ESC [ params m), each
// apart; none for any other code.
std::optional<std::vector<std::string>> LookParameters(std::string_view code) {
  if (code.size() < 3 || code.substr(0, 2) != "\x1b[" || code.back() != 'm') return std::nullopt;
  const std::string_view list = code.substr(2, code.size() - 3);
  if (list.find_first_not_of("0123456789;") != std::string_view::npos) return std::nullopt;
  std::vector<std::string> parameters;
  size_t start = 0;
  for (size_t end; (end = list.find(';', start)) != std::string_view::npos; start = end + 1)
    parameters.emplace_back(list.substr(start, end - start));
  parameters.emplace_back(list.substr(start));
  for (std::string& parameter : parameters)
    if (parameter.empty()) parameter = "0";
  return parameters;
}

// How long the select-graphic-rendition code at the start of `bytes` is when
// it joins several of the codes given, their parameters one after another
// (the way two such codes are sent as one); 0 when it does not.
size_t JoinedCodeLength(std::string_view bytes, const std::vector<std::string>& codes) {
  const size_t end = bytes.find('m');
  if (end == std::string_view::npos) return 0;
  const auto joined = LookParameters(bytes.substr(0, end + 1));
  if (!joined) return 0;
  std::vector<std::vector<std::string>> parts;
  for (const std::string& code : codes)
    if (auto parameters = LookParameters(code)) parts.push_back(std::move(*parameters));
  // reaches[i]: the first i parameters are made of whole parts.
  std::vector<bool> reaches(joined->size() + 1, false);
  reaches[0] = true;
  for (size_t i = 0; i < joined->size(); ++i) {
    if (!reaches[i]) continue;
    for (const auto& part : parts)
      if (i + part.size() <= joined->size() && std::equal(part.begin(), part.end(), joined->begin() + i))
        reaches[i + part.size()] = true;
  }
  return reaches.back() ? end + 1 : 0;
}

// The bytes split into the codes given and text: fails at the first control
// byte that starts none of them (nor a code joined from several of them).
::testing::AssertionResult OnlyCodesAndText(std::string_view bytes, const std::vector<std::string>& codes) {
  for (size_t at = 0; at < bytes.size();) {
    const unsigned char c = static_cast<unsigned char>(bytes[at]);
    if (c >= 32 && c != 127) {
      ++at;
      continue;
    }
    size_t longest = JoinedCodeLength(bytes.substr(at), codes);
    for (const std::string& code : codes)
      if (code.size() > longest && bytes.substr(at, code.size()) == code) longest = code.size();
    if (longest == 0)
      return ::testing::AssertionFailure()
             << "no code of the terminal at byte " << at << ": \"" << Escaped(bytes.substr(at, 24)) << "\" in \""
             << Escaped(bytes.substr(at > 40 ? at - 40 : 0, 80)) << "\"";
    at += longest;
  }
  return ::testing::AssertionSuccess();
}

TEST(LastScreen, InTheTerminalsOwnCodesOnEveryType) {
  TempFolder shop;
  WriteSmallShop(shop);
  for (const char* term : {"xterm-256color", "linux", "screen", "vt100"}) {
    SCOPED_TRACE(term);
    Description type(term);
    ASSERT_TRUE(type.Ok());
    TerminalSession session(SessionOptions().In(shop.Path()).Terminal(term));
    ASSERT_TRUE(ToMainMenu(session, "5"));
    session.Type("q\r");
    ASSERT_TRUE(session.WaitForExit());
    EXPECT_EQ(session.ExitStatus(), 0);

    // The last screen starts with the attributes off and the screen cleared.
    const std::string start = type.Code("sgr0") + type.Code("op") + type.Code("clear");
    const std::string& output = session.Output();
    const size_t at = output.rfind(start);
    ASSERT_NE(at, std::string::npos) << Escaped(output.substr(output.size() - std::min<size_t>(output.size(), 200)));
    EXPECT_TRUE(OnlyCodesAndText(std::string_view(output).substr(at), LastScreenCodes(type, 25, 80)));

    // And it reads as the farewell, with the cursor below it.
    EXPECT_FALSE(session.AltScreen());
    EXPECT_TRUE(session.RowIs(3, "Thank You for Using QUORVEN!"));
    EXPECT_TRUE(session.RowIs(13, "The Gilded Griffin BBS  (555) 010-4477"));
    EXPECT_EQ(session.CursorRow(), 15);
    EXPECT_EQ(session.CursorColumn(), 1);
    EXPECT_TRUE(session.CursorVisible());
  }
}

}  // namespace
}  // namespace quorven::e2e
