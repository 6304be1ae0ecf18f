// What the per-shape tables cost to build (alone, and as the planned rows and
// the indexed statistics take them), and one chart's reading for its view
// through them beside the decomposition it replaces:
//
//   build/bin/chart_reading_bench

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "bench_panels.h"
#include "index/chart_index.h"
#include "index/pillar_shapes.h"
#include "query/chart_rows.h"
#include "reading/chart_reading.h"
#include "stats/chart_features.h"
#include "tarnel_calculator.h"

namespace {

using namespace bazi;

void BM_PillarShapes(benchmark::State& state) {
  TarnelCalculator calculator;
  for (auto _ : state) {
    auto shapes = std::make_unique<PillarShapes>(calculator, state.range(0) != 0);
    benchmark::DoNotOptimize(shapes.get());
  }
}
BENCHMARK(BM_PillarShapes)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The preparation of every indexed query and live count: the rows planned for
// both readers, with the tables of the shapes.
void BM_ChartRowsTenRows(benchmark::State& state) {
  TarnelCalculator calculator;
  const ConditionPanel panel = bench::tenRows();
  RecordTable records;
  ChartRecord record;
  record[kChartField] = "甲子乙丑丙寅丁卯";
  records.appendRecord(record);
  ChartIndex index;
  index.build(records);
  for (auto _ : state) {
    ChartRows rows(panel, records, &index, calculator);
    benchmark::DoNotOptimize(rows.indexServes());
  }
}
BENCHMARK(BM_ChartRowsTenRows)->Unit(benchmark::kMicrosecond);

// The preparation of the statistics through the index.
void BM_ChartFeatures(benchmark::State& state) {
  TarnelCalculator calculator;
  for (auto _ : state) {
    ChartFeatures features(calculator, false);
    benchmark::DoNotOptimize(&features);
  }
}
BENCHMARK(BM_ChartFeatures)->Unit(benchmark::kMicrosecond);

std::vector<std::string> charts() {
  std::mt19937 random(12);
  std::vector<std::string> texts;
  for (int n = 0; n < 256; ++n) texts.push_back(bench::randomChart(random));
  return texts;
}

void BM_ReadChartDecomposed(benchmark::State& state) {
  TarnelCalculator calculator;
  ChartAnalysis analysis;
  const std::vector<std::string> texts = charts();
  size_t n = 0;
  for (auto _ : state) {
    const ChartReading reading =
        readChart(analysis, calculator, texts[n++ % texts.size()], "男", false);
    benchmark::DoNotOptimize(reading.readable);
  }
}
BENCHMARK(BM_ReadChartDecomposed)->Unit(benchmark::kMicrosecond);

void BM_ReadChartThroughShapes(benchmark::State& state) {
  TarnelCalculator calculator;
  ChartAnalysis analysis;
  const auto shapes = std::make_unique<PillarShapes>(calculator, false);
  const std::vector<std::string> texts = charts();
  size_t n = 0;
  for (auto _ : state) {
    const ChartReading reading =
        readChartText(*shapes, analysis, calculator, texts[n++ % texts.size()], "男");
    benchmark::DoNotOptimize(reading.readable);
  }
}
BENCHMARK(BM_ReadChartThroughShapes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
