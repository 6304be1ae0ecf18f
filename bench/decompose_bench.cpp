// Cost of decomposeChart per chart: 64 calls into libtarnel.so plus the
// splitting and copying around them. The query runs this once per chart.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "analysis/chart_analysis.h"
#include "bench_panels.h"
#include "tarnel_calculator.h"

namespace {

using bazi::bench::sexagenaryPillar;

// Charts as records hold them: four pillars of the sexagenary cycle, spaced.
std::vector<std::string> sampleCharts(size_t count) {
  std::vector<std::string> charts;
  for (size_t n = 0; n < count; ++n) {
    charts.push_back(sexagenaryPillar(n * 7) + " " + sexagenaryPillar(n * 13 + 5) + " " +
                     sexagenaryPillar(n * 17 + 11) + " " + sexagenaryPillar(n * 29 + 3));
  }
  return charts;
}

void BM_DecomposeChart(benchmark::State& state) {
  bazi::TarnelCalculator calculator;
  bazi::ChartAnalysis analysis;
  const std::vector<std::string> charts = sampleCharts(1024);
  const bool yinYangSwap = state.range(0) != 0;
  size_t next = 0;
  for (auto _ : state) {
    bazi::decomposeChart(analysis, calculator, charts[next], yinYangSwap);
    benchmark::DoNotOptimize(analysis);
    next = (next + 1) % charts.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecomposeChart)->ArgName("yinYangSwap")->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
