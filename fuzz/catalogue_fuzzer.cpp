// Fuzzes the catalogue loader with a whole shop folder made from one input, then
// draws every screen of what loaded and prints the report of one purchase. The
// checker must agree with the loader, and the input read as one shop file must
// give back its bytes: those of a file read as UTF-8 through its codes and
// stand-ins, any other byte for byte.
//
// Input: the bytes of QUORVEN.CFG, then any number of files, each introduced by
// the marker "##FILE:" and its name up to a line feed:
//   COLOUR=10\r\nACCENT=14\r\nX\r\nA.DAT\r\n##FILE:A.DAT\nTitle\r\nRope=1\r\n
// Names keep only letters, digits, ".", "_", "-", bytes from 128 up (so that
// names in UTF-8 are looked for) and one "/" for a subfolder, so that nothing is
// written outside the fuzzer's own folder. An empty first part
// writes no QUORVEN.CFG (a file named "quorven.cfg" may stand in for it).
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "catalogue/check_shop.h"
#include "catalogue/shop_text.h"
#include "catalogue/text_file.h"
#include "console/cp437.h"
#include "console/failure.h"
#include "frame/load_catalogue.h"
#include "frame/run_program.h"
#include "printing/print_job.h"
#include "report/purchases_report.h"
#include "run/failure_handler.h"
#include "run/run_constants.h"
#include "run/run_state.h"
#include "screens/category_screen.h"
#include "screens/main_menu.h"
#include "support/fake_host.h"
#include "support/session.h"

namespace fs = std::filesystem;
using quorven::testing::FakeHost;

namespace {

constexpr std::string_view kMarker = "##FILE:";

// One folder per fuzzing process, emptied before each input. libFuzzer may end
// without running exit handlers, so each process first removes the folders
// left by processes that are gone.
const fs::path& ShopFolder() {
  static const fs::path folder = [] {
    const std::string prefix = "quorven-fuzz-";
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::temp_directory_path(), ignored)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind(prefix, 0) != 0) continue;
      const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
      if (pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) fs::remove_all(entry.path(), ignored);
    }
    fs::path mine = fs::temp_directory_path() / (prefix + std::to_string(getpid()));
    fs::remove_all(mine, ignored);
    if (!fs::create_directory(mine, ignored)) std::abort();
    return mine;
  }();
  return folder;
}

void EmptyFolder(const fs::path& folder) {
  std::error_code ignored;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored)) fs::remove_all(entry, ignored);
}

// A name the fuzzer chose, made safe to write: allowed characters only, at most
// one folder level, no "." or ".." parts. Empty when nothing usable is left.
std::string SafeName(std::string_view wanted) {
  std::vector<std::string> parts(1);
  for (char c : wanted.substr(0, 40)) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
                 c == '-' || static_cast<unsigned char>(c) >= 0x80;
    if (plain)
      parts.back() += c;
    else if ((c == '/' || c == '\\') && parts.size() < 2)
      parts.emplace_back();
  }
  std::string name;
  for (const std::string& part : parts) {
    if (part.empty() || part == "." || part == "..") return "";
    name += (name.empty() ? "" : "/") + part;
  }
  return name;
}

void WriteFile(const fs::path& path, std::string_view bytes) {
  std::error_code ignored;
  fs::create_directories(path.parent_path(), ignored);
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void WriteShop(std::string_view input, const fs::path& folder) {
  size_t next = input.find(kMarker);
  std::string_view config = input.substr(0, next);
  if (!config.empty()) WriteFile(folder / quorven::kConfigFileName, config);
  while (next != std::string_view::npos) {
    size_t start = next + kMarker.size();
    next = input.find(kMarker, start);
    std::string_view chunk =
        input.substr(start, next == std::string_view::npos ? std::string_view::npos : next - start);
    size_t line_end = chunk.find('\n');
    std::string name = SafeName(chunk.substr(0, line_end));
    std::string_view bytes = line_end == std::string_view::npos ? std::string_view() : chunk.substr(line_end + 1);
    if (!name.empty()) WriteFile(folder / name, bytes);
  }
}

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

void CheckCatalogue(const quorven::Catalogue& shop) {
  Check(shop.CategoryCount >= 1 && shop.CategoryCount <= quorven::kMaxCategories, "category count in 1-50");
  Check(shop.ForeColor >= 0 && shop.ForeColor <= 15, "text colour in 0-15");
  Check(shop.AccentColor >= 0 && shop.AccentColor <= 31, "accent colour in 0-31");
  Check(shop.ItemTable.size() == static_cast<size_t>(shop.CategoryCount) + 1, "item table sized by the count");
  for (int i = 1; i <= quorven::kMaxCategories; ++i) {
    Check(shop.CategoryNames[i].size() <= quorven::kMaxLineLength, "title of at most 255 characters");
    Check(shop.CategoryFiles[i].size() <= quorven::kMaxLineLength, "file name of at most 255 characters");
    if (i > shop.CategoryCount)
      Check(shop.CategoryNames[i].empty() && shop.CategoryFiles[i].empty(), "unused entries empty");
  }
  for (int i = 1; i <= shop.CategoryCount; ++i) {
    bool offered = true;
    for (int j = 1; j <= quorven::kMaxItems; ++j) {
      const std::string_view line = shop.Item(i, j);
      Check(line.size() <= quorven::kMaxLineLength, "item line of at most 255 characters");
      Check(line.find_first_of("\r\n\x1A") == std::string::npos, "no line end or end mark in an item line");
      if (line.empty()) offered = false;
      if (offered) Check(line.find('=') < line.find('^'), "every offered item has its \"=\" before any \"^\"");
    }
  }
}

// The screen after any step: the cursor on the screen, and row 25 the bar given
// (or whatever the step left there when no bar is expected).
void CheckScreen(const quorven::Console& screen) {
  Check(screen.CursorRow() >= 1 && screen.CursorRow() <= quorven::kRows, "cursor row on the screen");
  Check(screen.CursorColumn() >= 1 && screen.CursorColumn() <= quorven::kColumns, "cursor column on the screen");
}

void CheckBar(const quorven::Console& screen, std::string_view bar) {
  std::string row = screen.RowText(25);
  Check(row.substr(0, bar.size()) == bar, "row 25 holds the command bar");
}

// The printed report, as the print system gets it, holds glyphs as UTF-8 and
// CR LF line ends, nothing else, and no line of more than 80 glyphs.
void CheckPrintJob(const std::string& job) {
  int column = 0;
  for (size_t k = 0; k < job.size();) {
    unsigned char c = static_cast<unsigned char>(job[k]);
    if (c == '\r') {
      Check(k + 1 < job.size() && job[k + 1] == '\n', "CR followed by LF");
      column = 0;
      k += 2;
      continue;
    }
    size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 0;
    Check(length != 0 && k + length <= job.size(), "valid UTF-8 of at most three bytes");
    char32_t cp = length == 1 ? c : length == 2 ? (c & 0x1F) : (c & 0x0F);
    for (size_t m = 1; m < length; ++m) {
      unsigned char follow = static_cast<unsigned char>(job[k + m]);
      Check((follow & 0xC0) == 0x80, "UTF-8 continuation byte");
      cp = (cp << 6) | (follow & 0x3F);
    }
    Check(cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp < 0xA0), "no control character in the job");
    Check(++column <= quorven::kPrinterColumns, "at most 80 glyphs a line");
    k += length;
  }
}

// The text of a file read as UTF-8 back in UTF-8: each code as its glyph, each
// stand-in as the character it stands for; any other file's text as it is.
void CheckShopText(std::string_view bytes) {
  quorven::ShopText text = quorven::DecodeShopText(std::string(bytes));
  std::string_view unmarked = bytes.substr(bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0);
  if (!text.FromUtf8) {
    Check(text.Text == unmarked && text.StandIns.empty(), "a file that is not UTF-8 is kept byte for byte");
    return;
  }
  std::string again;
  size_t next = 0;
  for (size_t k = 0; k < text.Text.size();) {
    if (next < text.StandIns.size() && text.StandIns[next].Position == k) {
      quorven::AppendUtf8(again, text.StandIns[next].Character);
      Check(text.Text.compare(k, text.StandIns[next].Text.size(), text.StandIns[next].Text) == 0,
            "the stand-in stands where it is told");
      k += text.StandIns[next++].Text.size();
      continue;
    }
    again += quorven::Utf8FormOf(text.Text.substr(k, 1));
    ++k;
  }
  Check(next == text.StandIns.size(), "every stand-in in order");
  Check(again == unmarked, "a UTF-8 file's text gives back its bytes");
}

const char kMainBar[] = " <Q>uit Program  <D>isplay/Print Purchases";
const char kCategoryBar[] = " <Q>uit Program  <D>isplay Purchases  <R>eturn Item  <ENTER> Previous Menu";

// Runs one step with the keys given, as the in-memory tests do (it may end the
// run or run out of keys), then checks the screen it left.
void DriveAndCheck(quorven::Run& run, FakeHost& host, std::string_view keys,
                   const std::function<void(quorven::Run&)>& step) {
  quorven::testing::Drive(host, run, step, keys);
  while (host.KeysLeft() > 0) host.ReadKey();
  CheckScreen(run.Console);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& folder = ShopFolder();
  EmptyFolder(folder);
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  CheckShopText(input);
  WriteShop(input, folder);
  std::vector<quorven::Problem> problems = quorven::CheckShop(folder);
  bool errors = false;
  for (const quorven::Problem& problem : problems) errors = errors || !problem.Warning;

  FakeHost host;
  quorven::Run run(host);
  quorven::SetRunConstants(run);
  run.ShopFolder = folder;
  try {
    quorven::LoadCatalogue(run);
  } catch (const quorven::Failure& failure) {
    Check(errors, "the checker lists an error where the loader refuses the shop");
    // The handler's message names the file as written, whatever bytes it holds.
    DriveAndCheck(run, host, "", [&](quorven::Run& r) { quorven::HandleFailure(r, failure); });
    return 0;
  }
  Check(!errors, "the checker lists no error where the shop loads");
  CheckCatalogue(run.Catalogue);

  DriveAndCheck(run, host, "1\r", quorven::ShowMainMenu);
  CheckBar(run.Console, kMainBar);
  run.Funds = 1e30f;
  for (int i = 1; i <= run.Catalogue.CategoryCount; ++i) {
    // Buy one of item 1 (refused when there is none), then leave the category.
    DriveAndCheck(run, host, "1\r1\r\r", [i](quorven::Run& r) { quorven::ShowCategoryScreen(r, i); });
    CheckBar(run.Console, kCategoryBar);
  }
  const std::vector<std::string> job = quorven::WritePrintedReport(run);
  CheckPrintJob(quorven::EncodeJob(job, quorven::PrinterCharset::Utf8, quorven::LineEnds::CrLf));
  return 0;
}
