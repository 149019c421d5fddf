// The whole-process benchmarks of the real program under a pseudo-terminal:
// start-up and the peak memory at the title screen against cat, with the
// largest shop and with the sample shop, --check of the sample shop against
// cat, the bytes of a scripted run against the cells it changes, CPU
// per key (kernel time, or valgrind's instruction counts) and the peak memory
// of a run with the largest shop and a full purchase list, and the start-up on
// a shop with a category file of a gigabyte, and --check in a folder of many
// files with the category names in the wrong letter case.
//
//   terminal_bench startup  QUORVEN SHOP RUNS
//   terminal_bench sample   QUORVEN SHOP RUNS
//   terminal_bench output   QUORVEN SHOP RUNS | --callgrind DIR
//   terminal_bench memory   QUORVEN SHOP RECORDS
//   terminal_bench hugefile QUORVEN FOLDER RUNS
//   terminal_bench bigfolder QUORVEN FOLDER FILES RUNS
//
// Every figure is printed beside its floor from the same run; goals are
// reported as met or missed and never change the exit status, which says only
// whether the run could be measured at all.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "shop_generator.h"
#include "support/terminal/terminal_session.h"

namespace {

using quorven::terminal::Escaped;
using quorven::terminal::ProcessCounters;
using quorven::terminal::ScreenCell;
using quorven::terminal::SessionOptions;
using quorven::terminal::TerminalSession;
using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;
using Snapshot = std::vector<ScreenCell>;

constexpr milliseconds kStepTimeout{20000};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n == 0 ? 0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The ratio a / b taken pair by pair, each run of a beside the run of b made
// next to it, so that a drift in the machine's speed moves both: the median.
double PairedRatio(const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<double> ratios;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) ratios.push_back(a[i] / b[i]);
  return Median(ratios);
}

const char* Verdict(bool met) { return met ? "met" : "MISSED"; }

// How long a run of a program took, and the most memory it held.
struct Ended {
  double Ms = 0;
  long PeakKiB = 0;
};

// The peak resident memory of a running process so far (VmHWM), in KiB;
// throws when the kernel does not say.
long PeakResidentOf(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  throw std::runtime_error("no peak memory for process " + std::to_string(pid));
}

// The files of the shop in the order the program reads them.
std::vector<std::string> ShopFiles(const std::string& shop) {
  std::vector<std::string> files = {shop + "/QUORVEN.CFG"};
  std::ifstream config(files.front(), std::ios::binary);
  std::string line;
  int number = 0;
  while (std::getline(config, line)) {
    if (++number <= 3) continue;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) files.push_back(shop + "/" + line);
  }
  return files;
}

// Runs the program in the folder with its output to /dev/null: the time until
// it has ended, and its peak resident memory.
Ended TimeRun(const std::vector<std::string>& argv, const std::string& folder) {
  auto start = Clock::now();
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    if (chdir(folder.c_str()) != 0) _exit(126);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(argv[0] + " failed");
  return Ended{std::chrono::duration<double, std::milli>(Clock::now() - start).count(), usage.ru_maxrss};
}

// cat reading the same files to /dev/null: the floor of start-up, of --check
// and of memory.
Ended TimeCat(const std::vector<std::string>& files) {
  std::vector<std::string> argv = {"/bin/cat"};
  argv.insert(argv.end(), files.begin(), files.end());
  return TimeRun(argv, ".");
}

// From the start of the process until the title screen stands whole on the
// terminal; then, once the program waits for a key, its peak memory so far.
Ended TimeStartUp(const std::string& program, const std::string& shop, const std::vector<std::string>& options = {}) {
  std::vector<std::string> argv = {program};
  argv.insert(argv.end(), options.begin(), options.end());
  auto start = Clock::now();
  TerminalSession child(SessionOptions().In(shop).Run(argv));
  bool shown = child.WaitFor(
      [&] {
        return child.TextAt(4, 38, 7) == "QUORVEN" && child.TextAt(18, 36, 7) == "VERSION" &&
               child.TextAt(14, 32, 3) == "By ";
      },
      kStepTimeout);
  double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  if (!shown) throw std::runtime_error("the title screen did not appear");
  if (::testing::AssertionResult waiting = child.WaitForKeyWait(kStepTimeout); !waiting)
    throw std::runtime_error(std::string("the title screen waits for no key: ") + waiting.message());
  Ended title{ms, PeakResidentOf(child.Pid())};
  child.Kill();
  return title;
}

int StartUp(const std::string& program, const std::string& shop, int runs) {
  std::vector<std::string> files = ShopFiles(shop);
  TimeCat(files);  // warm the page cache and the loader for both
  TimeStartUp(program, shop);
  std::vector<double> cat, quorven;
  long cat_kib = 0, title_kib = 0;
  for (int i = 0; i < runs; ++i) {
    Ended floor = TimeCat(files), title = TimeStartUp(program, shop);
    cat.push_back(floor.Ms);
    quorven.push_back(title.Ms);
    cat_kib = std::max(cat_kib, floor.PeakKiB);
    title_kib = std::max(title_kib, title.PeakKiB);
  }
  const double floor = Median(cat), time = Median(quorven), ratio = PairedRatio(quorven, cat);
  std::printf("Start-up, %zu files, %d runs each in turn (medians; the ratio pair by pair)\n", files.size(), runs);
  std::printf("  floor: cat of the same files      %8.3f ms   %6ld KiB peak resident\n", floor, cat_kib);
  std::printf("  quorven to the title screen       %8.3f ms   ratio %5.2f   (best %.3f ms, worst %.3f ms)\n", time,
              ratio, *std::min_element(quorven.begin(), quorven.end()),
              *std::max_element(quorven.begin(), quorven.end()));
  std::printf("  quorven waiting at the title      %8ld KiB peak resident   ratio %5.2f   (most of any run)\n",
              title_kib, static_cast<double>(title_kib) / static_cast<double>(cat_kib));
  std::printf("  goal: ratio <= 2                  %s\n", Verdict(ratio <= 2));
  std::printf("  goal: median < 10 ms              %s\n", Verdict(time < 10));
  return 0;
}

// Start-up to the title screen with a purse of 1500 purchases (opened, locked
// and read before the screen) against the same start-up without one, run
// after run in turn.
int PurseStartUp(const std::string& program, const std::string& shop, const std::string& purse, int runs) {
  const std::vector<std::string> with = {"--purse=" + purse};
  TimeStartUp(program, shop);  // warm the page cache and the loader for both
  TimeStartUp(program, shop, with);
  std::vector<double> without_purse, with_purse;
  for (int i = 0; i < runs; ++i) {
    without_purse.push_back(TimeStartUp(program, shop).Ms);
    with_purse.push_back(TimeStartUp(program, shop, with).Ms);
  }
  const double ratio = PairedRatio(with_purse, without_purse);
  std::printf("Start-up with a purse of 1500 purchases, %d runs each in turn (medians; the ratio pair by pair)\n",
              runs);
  std::printf("  floor: quorven without a purse    %8.3f ms\n", Median(without_purse));
  std::printf("  quorven --purse to the title      %8.3f ms   ratio %5.2f\n", Median(with_purse), ratio);
  std::printf("  goal: ratio <= 1.2                %s\n", Verdict(ratio <= 1.2));
  return 0;
}

// On a shop of everyday size (the sample shop): --check, its report to
// /dev/null, against cat of its files, and the peak memory of the program
// waiting at the title screen against cat's.
int Sample(const std::string& program, const std::string& shop, int runs) {
  std::vector<std::string> files = ShopFiles(shop);
  const std::vector<std::string> check = {program, "--check"};
  TimeCat(files);  // warm the page cache and the loader for both
  TimeRun(check, shop);
  std::vector<double> cat, quorven;
  long cat_kib = 0, title_kib = 0;
  for (int i = 0; i < runs; ++i) {
    Ended floor = TimeCat(files);
    cat.push_back(floor.Ms);
    quorven.push_back(TimeRun(check, shop).Ms);
    cat_kib = std::max(cat_kib, floor.PeakKiB);
  }
  for (int i = 0; i < std::min(runs, 3); ++i) title_kib = std::max(title_kib, TimeStartUp(program, shop).PeakKiB);
  const double ratio = PairedRatio(quorven, cat);
  std::printf("The sample shop, %zu files: --check, %d runs each in turn (medians; the ratio pair by pair)\n",
              files.size(), runs);
  std::printf("  floor: cat of the same files      %8.3f ms   %6ld KiB peak resident\n", Median(cat), cat_kib);
  std::printf("  quorven --check                   %8.3f ms   ratio %5.2f\n", Median(quorven), ratio);
  std::printf("  quorven waiting at the title      %8ld KiB peak resident   ratio %5.2f   (most of %d runs)\n",
              title_kib, static_cast<double>(title_kib) / static_cast<double>(cat_kib), std::min(runs, 3));
  std::printf("  goal: --check ratio <= 1.7        %s\n", Verdict(ratio <= 1.7));
  const double title_mib = static_cast<double>(title_kib) / 1024;
  std::printf("  goal: at the title <= 4.8 MiB     %s   (%.2f MiB)\n", Verdict(title_mib <= 4.8), title_mib);
  return 0;
}

// What a step of the scripted run is, for its goal.
enum class Kind { Screen, Category, Typed, Money, Dialog, Exit };

struct Step {
  std::string Label;
  Kind What;
  std::string Keys;  // bytes sent; empty for the start-up
};

// The scripted run: every prompt typed at, two categories, buying, a return,
// both reports on the screen, and quitting. Each typed character is a step.
std::vector<Step> Script() {
  std::vector<Step> steps = {{"start-up: title screen", Kind::Screen, ""},
                             {"any key: finances entry", Kind::Screen, "x"}};
  auto type = [&](const std::string& text, const std::string& where) {
    for (char c : text) steps.push_back({"type '" + std::string(1, c) + "' " + where, Kind::Typed, std::string(1, c)});
  };
  auto enter = [&](const std::string& label, Kind kind) { steps.push_back({label, kind, "\r"}); };
  type("100000", "(finances)");
  enter("Enter: main menu, 50 categories", Kind::Screen);
  type("7", "(menu)");
  enter("Enter: category 7", Kind::Category);
  type("12", "(item)");
  enter("Enter: NUMBER WANTED", Kind::Dialog);
  type("3", "(quantity)");
  enter("Enter: bought, money line", Kind::Money);
  type("40", "(item)");
  enter("Enter: NUMBER WANTED", Kind::Dialog);
  type("2", "(quantity)");
  enter("Enter: bought, money line", Kind::Money);
  type("r", "(category)");
  enter("Enter: ITEM RETURN", Kind::Dialog);
  type("12", "(item)");
  enter("Enter: NUMBER RETURNED", Kind::Dialog);
  type("1", "(quantity)");
  enter("Enter: returned, money line", Kind::Money);
  type("d", "(category)");
  enter("Enter: purchases on the screen", Kind::Screen);
  steps.push_back({"any key: category 7 again", Kind::Category, "x"});
  enter("Enter: main menu again", Kind::Screen);
  type("23", "(menu)");
  enter("Enter: category 23", Kind::Category);
  type("5", "(item)");
  enter("Enter: NUMBER WANTED", Kind::Dialog);
  type("4", "(quantity)");
  enter("Enter: bought, money line", Kind::Money);
  enter("Enter: main menu again", Kind::Screen);
  type("d", "(menu)");
  enter("Enter: screen or printer", Kind::Screen);
  type("1", "(device)");
  enter("Enter: purchases on the screen", Kind::Screen);
  steps.push_back({"any key: main menu again", Kind::Screen, "x"});
  type("q", "(menu)");
  enter("Enter: farewell, end", Kind::Exit);
  return steps;
}

// What a change of colour costs the least: ESC [ 9 x m.
constexpr int kColorBytes = 5;

struct Changes {
  int Cells = 0;
  int ColorChanges = 0;
};

// A blank shows only its background (and, reversed, its colour): what a
// change of a cell means is a change that can be seen.
bool IsBlank(const ScreenCell& look) { return look.Char == ' ' && !look.Reverse; }

bool SameColors(const ScreenCell& a, const ScreenCell& b) {
  return a.Foreground == b.Foreground && a.Background == b.Background && a.Bold == b.Bold && a.Blink == b.Blink &&
         a.Reverse == b.Reverse;
}

bool LooksSame(const ScreenCell& a, const ScreenCell& b) {
  if (IsBlank(a) && IsBlank(b)) return a.Background == b.Background;
  return a == b;
}

// The colours a painter writes with after the cells it has written: those of
// the last cell that is not blank, and the last background.
struct Pen {
  bool Known = false;
  ScreenCell Look;
  int Background = -3;
};

// The cells that look different, and how often the colours change along them
// in reading order, from the pen the earlier steps left (a blank needs only its
// background): what the least painter would have to send. Leaves the pen as
// those cells do.
Changes Compare(const Snapshot& before, const Snapshot& after, Pen& pen) {
  Changes changes;
  for (size_t i = 0; i < after.size(); ++i) {
    if (LooksSame(before[i], after[i])) continue;
    ++changes.Cells;
    const ScreenCell& look = after[i];
    if (IsBlank(look)) {
      if (look.Background != pen.Background) ++changes.ColorChanges;
    } else if (!pen.Known || !SameColors(pen.Look, look) || look.Background != pen.Background) {
      ++changes.ColorChanges;
      pen.Known = true;
      pen.Look = look;
    }
    pen.Background = look.Background;
  }
  return changes;
}

std::string KindName(Kind kind) {
  switch (kind) {
    case Kind::Screen:
      return "screen";
    case Kind::Category:
      return "category";
    case Kind::Typed:
      return "typed";
    case Kind::Money:
      return "money";
    case Kind::Dialog:
      return "dialog";
    case Kind::Exit:
      return "end";
  }
  return "";
}

// What one of callgrind's dumps counted: every instruction, and those of the
// screen update, which works out the bytes the terminal is sent.
struct DumpCount {
  uint64_t Total = 0;
  uint64_t Update = 0;
};

// The function that works out and sends the bytes of an update: curses's, or
// the painter's own (its name tagged [abi:cxx11], as it returns a string).
bool IsScreenUpdate(const std::string& function) {
  return function == "doupdate_sp" || function.rfind("quorven::Painter::Paint(", 0) == 0 ||
         function.rfind("quorven::Painter::Paint[abi:cxx11](", 0) == 0;
}

// The counts of callgrind's dumps in DIR, in the order they were made. Names are
// written out in full (--compress-strings=no); the line after a call's
// "calls=" holds the call's inclusive count, its second number.
std::vector<DumpCount> DumpCounts(const std::string& dir) {
  std::map<int, DumpCount> counts;
  DIR* folder = opendir(dir.c_str());
  if (folder == nullptr) return {};
  while (dirent* entry = readdir(folder)) {
    std::string name = entry->d_name;
    if (name.rfind("cg.out", 0) != 0) continue;
    size_t dot = name.rfind('.');
    int number = name.substr(dot + 1) == "out" ? 0 : std::atoi(name.c_str() + dot + 1);
    if (name.substr(dot + 1) == "out") number = 1 << 30;  // the final dump, made at the exit
    std::ifstream in(dir + "/" + name);
    DumpCount& count = counts[number];
    std::string line;
    bool calls_update = false;  // the last cfn= line named the update
    bool cost_follows = false;  // the line after its calls= line
    while (std::getline(in, line)) {
      if (cost_follows) {
        size_t space = line.find(' ');
        if (space != std::string::npos) count.Update += std::strtoull(line.c_str() + space + 1, nullptr, 10);
        cost_follows = false;
      } else if (line.rfind("cfn=", 0) == 0) {
        calls_update = IsScreenUpdate(line.substr(4));
      } else if (line.rfind("calls=", 0) == 0) {
        cost_follows = calls_update;
      } else if (line.rfind("summary:", 0) == 0 || line.rfind("totals:", 0) == 0) {
        count.Total = std::strtoull(line.c_str() + line.find(':') + 1, nullptr, 10);
      }
    }
  }
  closedir(folder);
  std::vector<DumpCount> ordered;
  for (const auto& [number, count] : counts) ordered.push_back(count);
  return ordered;
}

struct StepResult {
  uint64_t Bytes = 0;
  uint64_t RowBytes = 0;  // for a money step: the bytes spent on row 1
  int Cells = 0;
  int ColorChanges = 0;
  double CpuMs = 0;
};

// One scripted session, every byte it wrote to the terminal in `output`;
// false when a step could not be finished.
bool RunScript(const std::vector<std::string>& argv, const std::string& shop, milliseconds timeout,
               std::vector<StepResult>& results, std::string& output);

// FNV-1a of the bytes: one number that tells whether a run wrote the same bytes as another.
uint64_t Fingerprint(const std::string& bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
  return hash;
}

// The instructions cat takes to read the files, under callgrind: the floor of
// the start-up; 0 when it cannot be counted.
uint64_t CatInstructions(const std::vector<std::string>& files, const std::string& dir) {
  const std::string out = dir + "/cat.out";
  std::vector<std::string> argv = {"/usr/bin/valgrind", "--tool=callgrind", "--quiet", "--callgrind-out-file=" + out,
                                   "/bin/cat"};
  argv.insert(argv.end(), files.begin(), files.end());
  TimeRun(argv, ".");
  std::ifstream in(out);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("summary:", 0) == 0 || line.rfind("totals:", 0) == 0)
      return std::strtoull(line.c_str() + line.find(':') + 1, nullptr, 10);
  return 0;
}

int Output(const std::string& program, const std::string& shop, const std::string& callgrind_dir, int repeats) {
  std::vector<std::string> argv = {program};
  if (!callgrind_dir.empty()) {
    // A dump each time a key has been read: dump k + 1 is the work done for key k.
    argv = {"/usr/bin/valgrind",
            "--tool=callgrind",
            "--quiet",
            "--dump-instr=no",
            "--compress-strings=no",
            "--dump-after=quorven::Terminal::ReadKey()",
            "--callgrind-out-file=" + callgrind_dir + "/cg.out",
            program};
  }
  std::vector<Step> steps = Script();
  const milliseconds timeout = callgrind_dir.empty() ? kStepTimeout : kStepTimeout * 10;
  // The bytes are the same in every session; the CPU times are medians over them.
  std::vector<StepResult> results;
  std::string output;
  std::vector<std::vector<double>> cpu(steps.size());
  for (int r = 0; r < std::max(1, callgrind_dir.empty() ? repeats : 1); ++r) {
    if (!RunScript(argv, shop, timeout, results, output)) return 1;
    for (size_t i = 0; i < steps.size(); ++i) cpu[i].push_back(results[i].CpuMs);
  }
  for (size_t i = 0; i < steps.size(); ++i) results[i].CpuMs = Median(cpu[i]);

  if (!callgrind_dir.empty()) {
    std::vector<DumpCount> dumps = DumpCounts(callgrind_dir);
    size_t keys = 0;
    for (const Step& step : steps) keys += step.Keys.size();
    if (dumps.size() < keys + 1) {
      std::fprintf(stderr, "callgrind made %zu dumps for %zu keys\n", dumps.size(), keys);
      return 1;
    }
    uint64_t total = 0, total_update = 0;
    DumpCount costliest;
    std::string worst_label;
    size_t dump = 1;  // dump 0 is the start-up up to the first key
    for (const Step& step : steps) {
      for (size_t k = 0; k < step.Keys.size(); ++k, ++dump) {
        total += dumps[dump].Total;
        total_update += dumps[dump].Update;
        if (dumps[dump].Total > costliest.Total) {
          costliest = dumps[dump];
          worst_label = step.Label;
        }
      }
    }
    const double mean = static_cast<double>(total) / static_cast<double>(keys);
    const double mean_update = static_cast<double>(total_update) / static_cast<double>(keys);
    const uint64_t cat = CatInstructions(ShopFiles(shop), callgrind_dir);
    std::printf("CPU per key, counted by callgrind over the scripted run (%zu keys)\n", keys);
    std::printf(
        "  floor: the screen update's own instructions (curses's doupdate or the painter's Paint);\n"
        "         for the start-up, cat of the shop's files\n");
    std::printf("  %-34s %12s %12s %12s\n", "", "quorven", "floor", "the rest");
    std::printf("  %-34s %12llu %12llu %12llu\n", "start-up to the first key read",
                static_cast<unsigned long long>(dumps[0].Total), static_cast<unsigned long long>(cat),
                static_cast<unsigned long long>(dumps[0].Total - std::min(cat, dumps[0].Total)));
    std::printf("  %-34s %12.0f %12.0f %12.0f\n", "per key, mean", mean, mean_update, mean - mean_update);
    std::printf("  %-34s %12llu %12llu %12llu  (%s)\n", "per key, most",
                static_cast<unsigned long long>(costliest.Total), static_cast<unsigned long long>(costliest.Update),
                static_cast<unsigned long long>(costliest.Total - costliest.Update), worst_label.c_str());
    std::printf("  goal: mean <= 0.25 M                %s\n", Verdict(mean <= 0.25e6));
    std::printf("  goal: most <= 0.6 M                 %s\n", Verdict(costliest.Total <= 600'000));
    std::printf("  goal: to the first key <= 8.5 M     %s\n", Verdict(dumps[0].Total <= 8'500'000));
    if (costliest.Update > 600'000)
      std::printf("    (the update of that key is over 0.6 M by itself: out of reach while it draws so)\n");
    return 0;
  }

  std::printf("Terminal output of the scripted run, step by step\n");
  std::printf("  floor: one byte per changed cell + %d per change of colour along them (from the last step's)\n",
              kColorBytes);
  std::printf("  %-40s %-8s %6s %6s %5s %6s %6s %8s %7s  %s\n", "step", "kind", "bytes", "cells", "col.", "floor",
              "ratio", "goal", "cpu ms", "");
  uint64_t total_bytes = 0, total_floor = 0;
  // Each goal's steps: how many, how many met, and the range of their bytes.
  struct Tally {
    const char* Name;
    int Steps = 0, Met = 0;
    uint64_t Least = UINT64_MAX, Most = 0;
  };
  Tally typed{"a typed character, same colour: <= 2 bytes"}, typed_color{"a typed character, new colour: <= 10 bytes"},
      dialog{"a dialog: <= 35 bytes"}, money{"the money line (its step): <= 55 bytes"},
      category{"a category screen: <= 1.2 x floor"};
  double worst_cpu = 0;
  std::string worst_cpu_label;
  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    const StepResult& r = results[i];
    const uint64_t floor = static_cast<uint64_t>(r.Cells) + kColorBytes * static_cast<uint64_t>(r.ColorChanges);
    total_bytes += r.Bytes;
    total_floor += floor;
    Tally* tally = nullptr;
    double budget = 0;
    switch (step.What) {
      case Kind::Typed:
        tally = r.ColorChanges == 0 ? &typed : &typed_color;
        budget = r.ColorChanges == 0 ? 2 : 10;
        break;
      case Kind::Dialog:
        tally = &dialog;
        budget = 35;
        break;
      case Kind::Money:
        tally = &money;
        budget = 55;
        break;
      case Kind::Category:
        tally = &category;
        budget = 1.2 * static_cast<double>(floor);
        break;
      default:
        break;
    }
    std::string goal = "-", extra;
    if (tally != nullptr) {
      const bool met = static_cast<double>(r.Bytes) <= budget;
      goal = "<= " + std::to_string(static_cast<long>(budget));
      ++tally->Steps;
      tally->Met += met ? 1 : 0;
      tally->Least = std::min(tally->Least, r.Bytes);
      tally->Most = std::max(tally->Most, r.Bytes);
      extra = Verdict(met);
    }
    if (step.What == Kind::Money) extra += ", row 1: " + std::to_string(r.RowBytes) + " bytes";
    if (step.What != Kind::Exit && i > 0 && r.CpuMs > worst_cpu) {
      worst_cpu = r.CpuMs;
      worst_cpu_label = step.Label;
    }
    double ratio = floor > 0 ? static_cast<double>(r.Bytes) / static_cast<double>(floor) : 0;
    std::printf("  %-40s %-8s %6llu %6d %5d %6llu %6.2f %8s %7.3f  %s\n", step.Label.c_str(),
                KindName(step.What).c_str(), static_cast<unsigned long long>(r.Bytes), r.Cells, r.ColorChanges,
                static_cast<unsigned long long>(floor), ratio, goal.c_str(), r.CpuMs, extra.c_str());
  }
  std::printf("  whole run: %llu bytes, floor %llu, ratio %.2f\n", static_cast<unsigned long long>(total_bytes),
              static_cast<unsigned long long>(total_floor),
              total_floor > 0 ? static_cast<double>(total_bytes) / static_cast<double>(total_floor) : 0.0);
  std::printf("  every byte of the run: %zu, FNV-1a %016llx (the same number, the same bytes)\n", output.size(),
              static_cast<unsigned long long>(Fingerprint(output)));
  std::printf("  goals (bytes: least-most of the steps, met of steps):\n");
  for (const Tally* tally : {&typed, &typed_color, &dialog, &money, &category}) {
    if (tally->Steps == 0) {
      std::printf("    %-44s no such step\n", tally->Name);
      continue;
    }
    std::printf("    %-44s %5llu-%-5llu %2d of %2d  %s\n", tally->Name, static_cast<unsigned long long>(tally->Least),
                static_cast<unsigned long long>(tally->Most), tally->Met, tally->Steps,
                Verdict(tally->Met == tally->Steps));
  }
  std::printf("    %-44s %11llu           %s\n", "the scripted run: <= 15.5 KB (15500 bytes)",
              static_cast<unsigned long long>(total_bytes), Verdict(total_bytes <= 15500));
  std::printf("  CPU per key (kernel's count): most %.3f ms (%s); goal < 1 ms: %s\n", worst_cpu,
              worst_cpu_label.c_str(), Verdict(worst_cpu < 1.0));
  return 0;
}

bool RunScript(const std::vector<std::string>& argv, const std::string& shop, milliseconds timeout,
               std::vector<StepResult>& results, std::string& output) {
  std::vector<Step> steps = Script();
  SessionOptions options = SessionOptions().In(shop).Run(argv);
  options.ChargeRows = true;
  TerminalSession child(options);
  // QUORVEN_BENCH_TRACE=1 shows every step's bytes on standard error.
  const bool tracing = std::getenv("QUORVEN_BENCH_TRACE") != nullptr;
  size_t traced = 0;
  results.clear();
  Snapshot before = child.Screen();
  Pen pen;
  ProcessCounters counters_before{};
  for (const Step& step : steps) {
    if (!step.Keys.empty()) child.SendBytes(step.Keys);
    ::testing::AssertionResult done =
        step.What == Kind::Exit ? child.WaitForExit(timeout) : child.WaitForKeyWait(timeout);
    if (!done) {
      std::fprintf(stderr, "the program did not finish step \"%s\": %s\n", step.Label.c_str(), done.message());
      return false;
    }
    if (tracing) std::fprintf(stderr, "%s: %s\n", step.Label.c_str(), Escaped(child.Output().substr(traced)).c_str());
    traced = child.Output().size();
    StepResult result;
    auto rows = child.TakeRowBytes();
    for (uint64_t bytes : rows) result.Bytes += bytes;
    result.RowBytes = rows[0];
    Snapshot after = child.Screen();
    Changes changed = Compare(before, after, pen);
    result.Cells = changed.Cells;
    result.ColorChanges = changed.ColorChanges;
    before = after;
    if (child.Running()) {
      ProcessCounters now = child.Counters();
      if (step.Keys.empty()) counters_before = now;
      result.CpuMs = static_cast<double>(now.CpuNs - counters_before.CpuNs) / 1e6;
      counters_before = now;
    }
    results.push_back(result);
  }
  output = child.Output();
  return true;
}

// Buys `records` different items (50 from each category in turn), shows them
// all on the screen and quits; the peak resident memory of the whole run.
int Memory(const std::string& program, const std::string& shop, int records) {
  TerminalSession child(SessionOptions().In(shop).Run({program}));
  auto wait = [&](const std::string& what) {
    ::testing::AssertionResult waited = child.WaitForKeyWait(kStepTimeout);
    if (!waited) throw std::runtime_error(what + ": " + waited.message());
  };
  auto step = [&](const std::string& keys) {
    child.SendBytes(keys);
    wait("the program did not take \"" + keys + "\"");
  };
  wait("no title screen");
  step("x");
  step("100000\r");
  int bought = 0;
  for (int category = 1; bought < records && category <= 50; ++category) {
    step(std::to_string(category) + "\r");
    for (int item = 1; bought < records && item <= 50; ++item, ++bought) {
      step(std::to_string(item) + "\r");
      step("1\r");
    }
    step("\r");
  }
  step("d\r");
  step("1\r");
  int pages = 0;
  while (child.TextAt(1, 36, 9) != "MAIN MENU" && pages < 10000) {
    step("x");
    ++pages;
  }
  child.SendBytes("q\r");
  if (::testing::AssertionResult ended = child.WaitForExit(kStepTimeout); !ended)
    throw std::runtime_error(std::string("the program did not end: ") + ended.message());

  // The floor: cat reading the same shop.
  std::vector<std::string> files = ShopFiles(shop);
  const long cat_kib = TimeCat(files).PeakKiB;

  double kib = static_cast<double>(child.PeakResidentKiB());
  std::printf("Memory: %zu shop files, %d purchase records, %d keys through the report on the screen\n", files.size(),
              bought, pages);
  std::printf("  floor: cat of the same files      %8ld KiB peak resident\n", cat_kib);
  std::printf("  quorven, whole run                %8.0f KiB peak resident   ratio %5.2f\n", kib,
              kib / static_cast<double>(cat_kib));
  std::printf("  goal: < 6 MiB                     %s\n", Verdict(kib < 6 * 1024));
  return 0;
}

// A shop whose one category file has two sound lines and then zeros up to
// `size` bytes (sparse): line 3 runs past the line limit.
void WriteHugeShop(const std::string& folder, off_t size) {
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/QUORVEN.CFG", std::ios::binary) << "COLOUR=10\r\nACCENT=14\r\nx\r\nBIG.DAT\r\n";
  const std::string big = folder + "/BIG.DAT";
  std::ofstream(big, std::ios::binary) << "Big\r\nRope=1\r\n";
  if (truncate(big.c_str(), size) != 0) throw std::runtime_error("cannot make " + big + " " + std::to_string(size));
}

// From the start of the process until it has ended with its message on the screen.
Ended TimeRefusal(const std::vector<std::string>& argv, const std::string& shop, const std::string& message) {
  auto start = Clock::now();
  TerminalSession child(SessionOptions().In(shop).Run(argv));
  if (::testing::AssertionResult ended = child.WaitForExit(kStepTimeout); !ended)
    throw std::runtime_error(std::string("the program did not end: ") + ended.message());
  Ended refusal{std::chrono::duration<double, std::milli>(Clock::now() - start).count(), child.PeakResidentKiB()};
  if (child.RowText(1).rfind(message, 0) != 0)
    throw std::runtime_error("the program ended with \"" + child.RowText(1) + "\", not \"" + message + "\"");
  return refusal;
}

// Start-up and --check on a shop with a category file of a gigabyte, against
// the same shop with that file cut to 16 KiB, which passes the same limit.
int HugeFile(const std::string& program, const std::string& folder, int runs) {
  constexpr off_t kGigabyte = off_t{1} << 30;
  const std::string huge = folder + "/huge", floor = folder + "/floor";
  WriteHugeShop(huge, kGigabyte);
  WriteHugeShop(floor, 16 * 1024);
  std::printf("A category file of 1 GiB (sparse) whose line 3 has no end, %d runs each (medians)\n", runs);
  std::printf("  %-34s %9s %9s %9s %12s %12s\n", "", "floor ms", "1 GiB ms", "ratio", "floor KiB", "1 GiB KiB");
  bool met = true;
  const struct {
    const char* Label;
    std::vector<std::string> Argv;
    const char* Message;
  } kinds[] = {
      {"start-up to its message, ended", {program}, "BIG.DAT line 3: line longer than 255 characters"},
      {"--check, ended", {program, "--check"}, "BIG.DAT:3: error: line longer than 255 characters"},
  };
  for (const auto& kind : kinds) {
    TimeRefusal(kind.Argv, floor, kind.Message);  // warm the page cache and the loader
    std::vector<double> floor_ms, huge_ms;
    long floor_kib = 0, huge_kib = 0;
    for (int i = 0; i < runs; ++i) {
      Ended small = TimeRefusal(kind.Argv, floor, kind.Message);
      Ended large = TimeRefusal(kind.Argv, huge, kind.Message);
      floor_ms.push_back(small.Ms);
      huge_ms.push_back(large.Ms);
      floor_kib = std::max(floor_kib, small.PeakKiB);
      huge_kib = std::max(huge_kib, large.PeakKiB);
    }
    const double time = Median(huge_ms), floor_time = Median(floor_ms);
    std::printf("  %-34s %9.3f %9.3f %9.2f %12ld %12ld\n", kind.Label, floor_time, time, time / floor_time, floor_kib,
                huge_kib);
    met = met && time < 50 && huge_kib < 8 * 1024;
  }
  std::printf("  (KiB: the most peak resident memory of any run)\n");
  std::printf("  goal: under 50 ms and under 8 MiB with the 1 GiB file   %s\n", Verdict(met));
  return 0;
}

// QUORVEN.CFG naming the 50 category files, the first `wrong` of them in lower case.
void WriteCaseConfig(const std::string& folder, int wrong) {
  std::ofstream config(folder + "/QUORVEN.CFG", std::ios::binary);
  config << "COLOUR=10\r\nACCENT=14\r\nx\r\n";
  for (int category = 1; category <= 50; ++category) {
    std::string name = quorven::bench::CategoryFileName(category);
    if (category <= wrong)
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    config << name << "\r\n";
  }
}

// --check in a folder of `files` entries, 50 of them the category files, with
// one and with all 50 names in the wrong case, against one listing of the
// folder by ls -f.
int BigFolder(const std::string& program, const std::string& folder, int files, int runs) {
  for (int category = 1; category <= 50; ++category)
    std::ofstream(folder + "/" + quorven::bench::CategoryFileName(category), std::ios::binary) << "Goods\r\nRope=1\r\n";
  for (int k = 51; k < files; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "/F%07d.TXT", k);
    int fd = open((folder + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) throw std::runtime_error("cannot make the files of " + folder);
    close(fd);
  }
  const std::vector<std::string> list = {"/bin/ls", "-f", folder};
  const std::vector<std::string> check = {program, "--check"};
  long most_kib = 0;
  auto median_of = [&](const std::vector<std::string>& argv) {
    TimeRun(argv, folder);  // warm the caches
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
      Ended run = TimeRun(argv, folder);
      times.push_back(run.Ms);
      if (argv == check) most_kib = std::max(most_kib, run.PeakKiB);
    }
    return Median(times);
  };
  const double floor = median_of(list);
  WriteCaseConfig(folder, 1);
  const double one = median_of(check);
  WriteCaseConfig(folder, 50);
  const double all = median_of(check);
  std::printf("A folder of %d files, 50 of them category files, %d runs each (medians)\n", files, runs);
  std::printf("  floor: ls -f of the folder (one listing)          %9.3f ms\n", floor);
  std::printf("  quorven --check, 1 name in the wrong case         %9.3f ms   ratio %5.2f\n", one, one / floor);
  std::printf("  quorven --check, 50 names in the wrong case       %9.3f ms   ratio %5.2f\n", all, all / floor);
  std::printf("  per further name in the wrong case                %9.3f ms\n", (all - one) / 49);
  std::printf("  peak resident memory, most of any run             %9ld KiB\n", most_kib);
  std::printf("  goal: the folder listed once, 50 names <= 3 x floor   %s\n", Verdict(all <= 3 * floor));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  signal(SIGPIPE, SIG_IGN);
  std::vector<std::string> args(argv + 1, argv + argc);
  // The program starts in the shop folder: its own path and the shop's must not be relative.
  for (size_t i = 1; i < args.size() && i < (args[0] == "pursestartup" ? 4 : 3); ++i) {
    char* full = realpath(args[i].c_str(), nullptr);
    if (full != nullptr) {
      args[i] = full;
      std::free(full);
    }
  }
  try {
    if (args.size() == 4 && args[0] == "startup") return StartUp(args[1], args[2], std::atoi(args[3].c_str()));
    if (args.size() == 5 && args[0] == "pursestartup")
      return PurseStartUp(args[1], args[2], args[3], std::atoi(args[4].c_str()));
    if (args.size() == 4 && args[0] == "sample") return Sample(args[1], args[2], std::atoi(args[3].c_str()));
    if (args.size() == 4 && args[0] == "output" && args[3] != "--callgrind")
      return Output(args[1], args[2], "", std::atoi(args[3].c_str()));
    if (args.size() == 5 && args[0] == "output" && args[3] == "--callgrind")
      return Output(args[1], args[2], args[4], 1);
    if (args.size() == 4 && args[0] == "memory") return Memory(args[1], args[2], std::atoi(args[3].c_str()));
    if (args.size() == 4 && args[0] == "hugefile") return HugeFile(args[1], args[2], std::atoi(args[3].c_str()));
    if (args.size() == 5 && args[0] == "bigfolder")
      return BigFolder(args[1], args[2], std::atoi(args[3].c_str()), std::atoi(args[4].c_str()));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "terminal_bench: %s\n", error.what());
    return 1;
  }
  std::fprintf(stderr,
               "usage: terminal_bench startup QUORVEN SHOP RUNS\n"
               "       terminal_bench pursestartup QUORVEN SHOP PURSE RUNS\n"
               "       terminal_bench sample QUORVEN SHOP RUNS\n"
               "       terminal_bench output QUORVEN SHOP RUNS | --callgrind DIR\n"
               "       terminal_bench memory QUORVEN SHOP RECORDS\n"
               "       terminal_bench hugefile QUORVEN FOLDER RUNS\n"
               "       terminal_bench bigfolder QUORVEN FOLDER FILES RUNS\n");
  return 2;
}
