// The purse's costs: saving a purse of 1500 purchases at each change, the
// program's own CPU time apart from the wait for the disk, and reading it at
// start, each beside the floor of the same bytes written or read plainly.
//
//   purse_bench FOLDER [RUNS]
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "purse/purse_file.h"
#include "purse/purse_text.h"

namespace {

using quorven::PurseContents;

// The largest purse: 1500 purchases, names as long as the screen shows.
PurseContents LargestPurse() {
  PurseContents contents{1234.56f, true, {}};
  for (int i = 0; i < 1500; ++i)
    contents.Purchases.push_back({1.5f + static_cast<float>(i), static_cast<float>(1 + i % 50), "Adventuring Gear",
                                  "Rope, silk 50 ft #" + std::to_string(i)});
  return contents;
}

double CpuSeconds() {
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Cost {
  double Cpu = 0;   // user + system, ms
  double Wall = 0;  // ms
};

// The median of each over the runs.
template <typename Step>
Cost Measure(int runs, Step step) {
  std::vector<double> cpu, wall;
  for (int i = 0; i < runs; ++i) {
    const double cpu0 = CpuSeconds(), wall0 = WallSeconds();
    step(i);
    cpu.push_back((CpuSeconds() - cpu0) * 1e3);
    wall.push_back((WallSeconds() - wall0) * 1e3);
  }
  auto median = [](std::vector<double>& values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  };
  return {median(cpu), median(wall)};
}

// The floor of a save: the same bytes written, flushed and renamed over the
// file, the folder flushed, with nothing else done.
void PlainSave(const std::string& folder, const std::string& text) {
  const std::string temporary = folder + "/plain.tmp", file = folder + "/plain";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) || ::fsync(fd) != 0) {
    std::perror("purse_bench");
    std::exit(1);
  }
  ::close(fd);
  ::rename(temporary.c_str(), file.c_str());
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  ::fsync(dir);
  ::close(dir);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: purse_bench FOLDER [RUNS]\n");
    return 2;
  }
  const std::string folder = argv[1];
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 101;
  const std::string path = folder + "/bench.purse";
  PurseContents contents = LargestPurse();
  const std::string text = quorven::WritePurseText(contents);

  std::printf("== The purse: 1500 purchases, %zu bytes; medians of %d runs\n", text.size(), runs);
  quorven::PurseFile::OpenResult opened = quorven::PurseFile::Open(path);
  if (!opened.Purse) {
    std::fprintf(stderr, "purse_bench: %s\n", quorven::PurseProblemLine(opened.Problem).c_str());
    return 1;
  }
  // Each save a change of its own, as a purchase makes one.
  const Cost keep = Measure(runs, [&](int i) {
    contents.Purchases[static_cast<size_t>(i) % 1500].Quantity += 1;
    if (const std::string reason = opened.Purse->Keep(contents); !reason.empty()) {
      std::fprintf(stderr, "purse_bench: %s\n", reason.c_str());
      std::exit(1);
    }
  });
  const Cost plain = Measure(runs, [&](int) { PlainSave(folder, text); });
  const Cost write_text = Measure(runs, [&](int) {
    volatile size_t size = quorven::WritePurseText(contents).size();
    (void)size;
  });
  opened.Purse.reset();

  const std::string saved = quorven::WritePurseText(contents);
  const Cost open = Measure(runs, [&](int) {
    quorven::PurseFile::OpenResult again = quorven::PurseFile::Open(path);
    if (!again.Purse || again.Contents.Purchases.size() != 1500) std::exit(1);
  });
  const Cost read_text = Measure(runs, [&](int) {
    if (!quorven::ReadPurseText(saved).Read()) std::exit(1);
  });
  const Cost plain_read = Measure(runs, [&](int) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    std::string bytes(saved.size() + 1, '\0');
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), in);
    std::fclose(in);
    if (got != saved.size()) std::exit(1);
  });

  std::printf("%-52s %9s %9s\n", "", "CPU ms", "wall ms");
  std::printf("%-52s %9.3f %9.3f\n", "Keep (write, fsync, rename, fsync the folder)", keep.Cpu, keep.Wall);
  std::printf("%-52s %9.3f %9.3f\n", "  floor: the same bytes saved plainly, fsyncs included", plain.Cpu, plain.Wall);
  std::printf("%-52s %9.3f %9.3f\n", "  of which the text alone (WritePurseText)", write_text.Cpu, write_text.Wall);
  std::printf("%-52s %9s %9.3f\n", "  the flush to disk (wall of Keep less its CPU)", "-", keep.Wall - keep.Cpu);
  std::printf("%-52s %9.3f %9.3f\n", "Open (lock, read, parse)", open.Cpu, open.Wall);
  std::printf("%-52s %9.3f %9.3f\n", "  of which the parse alone (ReadPurseText)", read_text.Cpu, read_text.Wall);
  std::printf("%-52s %9.3f %9.3f\n", "  floor: the same bytes read (fread)", plain_read.Cpu, plain_read.Wall);
  std::printf("Keep's CPU per change <= 0.5 ms: %s\n", keep.Cpu <= 0.5 ? "met" : "MISSED");
  return 0;
}
