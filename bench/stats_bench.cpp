// Times the statistics of a match set against the whole collection beside the
// ten-row query over the same charts, in one run on the same machine:
//
//   stats_bench [CHARTS [MATCHES [THREADS]]]   (default 1000000, 300000, one per core)
//
// Both run with one thread per core unless THREADS is given. The match set is
// every chart whose number leaves a remainder below 3 when divided by 10. The
// statistics are timed as after a load (the collection counted too) and as
// after a later query with the same box (the collection's counts kept, as the
// window keeps them).

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench_arguments.h"
#include "bench_panels.h"
#include "bench_query.h"
#include "conditions/condition_panel.h"
#include "query/query_run.h"
#include "stats/feature_comparison.h"
#include "stats/chart_features.h"
#include "tarnel_calculator.h"

namespace {

using namespace bazi;
using namespace bazi::bench;

// Charts of random sexagenary pillars with the personal texts filled as a
// collection has them.
void fillRecords(RecordTable& table, size_t count) {
  const char* educations[] = {"小学", "初中", "高中", "大专", "本科", "博士", ""};
  const char* marriages[] = {"已婚", "未婚", "离异", ""};
  const char* jobs[] = {"银行", "警察", "职员", "医生", "服装", "建筑", "律师", ""};
  std::mt19937 random(20261212);
  ChartRecord record;
  for (size_t n = 0; n < count; ++n) {
    const std::string chart = randomChart(random);
    record[0] = "姓名" + std::to_string(n);
    record[1] = n % 2 ? "男" : "女";
    record[kChartField] = chart;
    record[7] = educations[random() % 7];
    record[13] = marriages[random() % 4];
    record[15] = jobs[random() % 8];
    record[16] = jobs[random() % 8];
    record[25] = "备注：一段不长的说明文字。";
    table.appendRecord(record);
  }
}

// Wall time, and the processor time of all threads, which a busy machine
// disturbs less.
struct Times {
  double wall = 0, cpu = 0;
};

class Stopwatch {
 public:
  Times elapsed() const {
    return {secondsOf(CLOCK_MONOTONIC) - wall_, secondsOf(CLOCK_PROCESS_CPUTIME_ID) - cpu_};
  }

 private:
  double wall_ = secondsOf(CLOCK_MONOTONIC);
  double cpu_ = secondsOf(CLOCK_PROCESS_CPUTIME_ID);
};

Times timeQuery(Workspace& workspace, PillarCalculator& calculator, unsigned threads) {
  const ConditionPanel panel = tenRows();
  SilentWindow window;
  QueryPorts ports{window, window};
  const Stopwatch watch;
  runQuery(workspace, panel, calculator, ports, QueryThreading{threads});
  return watch.elapsed();
}

// The first statistics after a load: matches and collection counted.
Times timeStats(const RecordTable& records, const ResultTable& matches,
                PillarCalculator& calculator, unsigned threads, FeatureCounts& collection,
                size_t& rows) {
  const Stopwatch watch;
  ChartFeatures source(calculator, false);
  const CountingOptions options{threads};
  auto counts = countMatchesAndCollection(matches, records, source, options);
  rows = compareFeatures(counts->matches, counts->collection).size();
  collection = std::move(counts->collection);
  return watch.elapsed();
}

// A later query with the same box: the window keeps the collection's counts.
Times timeLaterStats(const ResultTable& matches, const FeatureCounts& collection,
                     PillarCalculator& calculator, unsigned threads) {
  const Stopwatch watch;
  ChartFeatures source(calculator, false);
  const auto counts = countFeatures(matches, source, CountingOptions{threads});
  compareFeatures(*counts, collection);
  return watch.elapsed();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string usage = "stats_bench [CHARTS [MATCHES [THREADS]]]";
  const bazi::bench::CommandLine line = bazi::bench::readCommandLine(argc, argv, usage, {}, 0, 3);
  const size_t charts = bazi::bench::wholeNumber(line, 0, 1000000, usage);
  const size_t wanted = bazi::bench::wholeNumber(line, 1, 300000, usage);
  const auto threads = static_cast<unsigned>(bazi::bench::wholeNumber(line, 2, 0, usage));
  Workspace workspace;
  fillRecords(workspace.records, charts);
  // Listed as a query lists its matches: sharing the records' storage.
  std::vector<size_t> picked;
  for (size_t r = 1; r <= charts && picked.size() < wanted; ++r) {
    if (r % 10 < 3) picked.push_back(r);
  }
  ResultTable matches;
  matches.appendShared(workspace.records, picked);
  TarnelCalculator calculator;
  timeQuery(workspace, calculator, threads);  // warm the library and the caches
  const Times query = timeQuery(workspace, calculator, threads);
  size_t rows = 0;
  FeatureCounts collection;
  const Times stats = timeStats(workspace.records, matches, calculator, threads, collection, rows);
  const Times later = timeLaterStats(matches, collection, calculator, threads);
  const std::string how =
      threads == 0 ? "one thread per core" : std::to_string(threads) + " thread(s)";
  std::printf("%zu charts, %s; wall time (processor time of all threads)\n", charts, how.c_str());
  std::printf("query, ten rows:                %.3f s (%.3f s), %zu matches\n", query.wall,
              query.cpu, workspace.results.recordCount());
  std::printf("statistics of %zu matches: %.3f s (%.3f s), %zu features; goal: at most the query\n",
              matches.recordCount(), stats.wall, stats.cpu, rows);
  std::printf("the same, collection counts kept: %.3f s (%.3f s)\n", later.wall, later.cpu);
  return 0;
}
