// In-process benchmarks on Google Benchmark: loading the catalogue against the
// size of the shop, and the purchases report against the number of records,
// each beside its floor (reading the same bytes, writing the same lines) from
// the same run, then a table of the ratios and of how the cost grows.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "frame/load_catalogue.h"
#include "report/purchases_report.h"
#include "run/run_state.h"
#include "shop_generator.h"
#include "support/fake_host.h"

namespace {

namespace fs = std::filesystem;
using quorven::testing::FakeHost;

constexpr int kShopSizes[] = {1, 10, 50};
constexpr int kRecordCounts[] = {10, 100, 1500};

// The generated shops, one folder per size, removed when the run ends.
class Shops {
 public:
  Shops() {
    std::string pattern = (fs::temp_directory_path() / "quorven-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    root_ = pattern;
    for (int size : kShopSizes) files_[size] = quorven::bench::WriteShop(Folder(size), size);
  }
  ~Shops() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  fs::path Folder(int size) const { return root_ / ("shop" + std::to_string(size)); }
  const std::vector<fs::path>& Files(int size) { return files_[size]; }

 private:
  fs::path root_;
  std::map<int, std::vector<fs::path>> files_;
};

Shops* g_shops = nullptr;

// The floor of loading: every file of the shop read whole into memory.
void ReadShopFiles(benchmark::State& state) {
  const auto& files = g_shops->Files(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    size_t total = 0;
    for (const fs::path& file : files) {
      std::FILE* in = std::fopen(file.c_str(), "rb");
      std::string bytes;
      char buffer[4096];
      size_t got = 0;
      while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) bytes.append(buffer, got);
      std::fclose(in);
      total += bytes.size();
      benchmark::DoNotOptimize(bytes.data());
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(ReadShopFiles)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

void LoadCatalogue(benchmark::State& state) {
  FakeHost host;
  quorven::Run run(host);
  run.ShopFolder = g_shops->Folder(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    quorven::LoadCatalogue(run);
    benchmark::DoNotOptimize(run.Catalogue.CategoryCount);
  }
}
BENCHMARK(LoadCatalogue)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

// A run with the largest shop loaded and `records` different items bought once each.
void FillRun(quorven::Run& run, int records) {
  run.ShopFolder = g_shops->Folder(50);
  quorven::LoadCatalogue(run);
  run.SeparatorLine = std::string(79, '\xC4');
  run.Funds = 1000;
  for (int i = 0; i < records; ++i) {
    int category = 1 + i / 50, item = 1 + i % 50;
    run.PurchaseList.Records.push_back({1, quorven::bench::ItemName(category, item), static_cast<float>(category)});
  }
}

// The floor of the printed report: one line per record, its quantity and name.
void WriteReportLines(benchmark::State& state) {
  FakeHost host;
  quorven::Run run(host);
  FillRun(run, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::string text;
    for (const quorven::PurchaseRecord& record : run.PurchaseList.Records) {
      text += " 1  ";
      text += record.Name;
      text += "\r\n";
    }
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(WriteReportLines)->Arg(10)->Arg(100)->Arg(1500)->Unit(benchmark::kMicrosecond);

// The whole printed report: the device choice answered "2", the list grouped by
// category, the money, and the job handed to the (in-memory) spooler.
void PrintedReport(benchmark::State& state) {
  FakeHost host;
  quorven::Run run(host);
  FillRun(run, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    host.Type("2\r");
    quorven::ShowPurchases(run);
    benchmark::DoNotOptimize(host.PrintJobs.back().data());
    host.PrintJobs.clear();
  }
}
BENCHMARK(PrintedReport)->Arg(10)->Arg(100)->Arg(1500)->Unit(benchmark::kMicrosecond);

// The list on the screen, paged: a key for every page, drawn into the console model.
void ScreenReport(benchmark::State& state) {
  FakeHost host;
  quorven::Run run(host);
  const int records = static_cast<int>(state.range(0));
  FillRun(run, records);
  for (auto _ : state) {
    for (int page = 0; page <= records / 10 + 2; ++page) host.Type("x");
    quorven::ListPurchases(run);
    while (host.KeysLeft() > 0) host.ReadKey();
  }
}
BENCHMARK(ScreenReport)->Arg(10)->Arg(100)->Arg(1500)->Unit(benchmark::kMicrosecond);

// The console reporter, keeping each benchmark's time for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double Time(const std::string& name, int arg) const {
    auto found = times_.find(name + "/" + std::to_string(arg));
    return found == times_.end() ? 0 : found->second;
  }

 private:
  std::map<std::string, double> times_;
};

// A table of one figure against its floor and its size, with the cost of each
// further unit between the sizes: equal steps mean the cost grows linearly.
template <size_t N>
void PrintGrowth(const SummaryReporter& reporter, const char* title, const char* unit, const char* one,
                 const std::string& floor, const std::vector<std::string>& figures, const int (&sizes)[N]) {
  std::printf("\n%s\n", title);
  for (const std::string& figure : figures) {
    std::printf("  %-16s %10s %12s %12s %8s %16s\n", unit, "floor us", (figure + " us").c_str(), "ratio", "",
                ("us per " + std::string(one)).c_str());
    double previous_time = 0;
    int previous_size = 0;
    std::vector<double> steps;
    for (int size : sizes) {
      double f = reporter.Time(floor, size), t = reporter.Time(figure, size);
      double step = previous_size == 0 ? t / size : (t - previous_time) / (size - previous_size);
      if (previous_size != 0) steps.push_back(step);
      std::printf("  %-16d %10.1f %12.1f %12.2f %8s %16.3f%s\n", size, f, t, f > 0 ? t / f : 0.0, "", step,
                  previous_size == 0 ? "  (whole)" : ("  (from " + std::to_string(previous_size) + ")").c_str());
      previous_time = t;
      previous_size = size;
    }
    if (steps.size() == 2 && steps[0] > 0) {
      double growth = steps[1] / steps[0];
      std::printf("  cost of one more %s, last step against the one before: %.2f (%s)\n", one, growth,
                  growth > 0.5 && growth < 2 ? "linear" : "NOT linear");
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  Shops shops;
  g_shops = &shops;
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintGrowth(reporter, "Catalogue load against its size (floor: the same files read whole)", "categories", "category",
              "ReadShopFiles", {"LoadCatalogue"}, kShopSizes);
  PrintGrowth(reporter, "Purchases report against the records (floor: one line of text per record)", "records",
              "record", "WriteReportLines", {"PrintedReport", "ScreenReport"}, kRecordCounts);
  benchmark::Shutdown();
  g_shops = nullptr;
  return 0;
}
