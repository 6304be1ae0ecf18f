// Cost of a chart's shensha through libtarnel.so, per chart: what a chart
// costs a row that asks one shensha, every shensha asked one at a time, the
// first thirteen in one word (取全部神煞柱位, what the index and the
// statistics asked before the later twenty) and all thirty-three in one table
// (取全部神煞柱位表, what they ask now).

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "analysis/shensha_pillars.h"
#include "bench_panels.h"
#include "conditions/condition_panel.h"
#include "tarnel_calculator.h"

namespace {

using namespace bazi;
using bench::sexagenaryPillar;

using Characters = std::array<std::string, 8>;

std::vector<Characters> charts(size_t count) {
  std::vector<Characters> all(count);
  for (size_t n = 0; n < count; ++n) {
    const size_t cycles[] = {n * 7, n * 13 + 5, n * 17 + 11, n * 29 + 3};
    for (size_t p = 0; p < 4; ++p) {
      const std::string pillar = sexagenaryPillar(cycles[p]);
      all[n][2 * p] = pillar.substr(0, 2);
      all[n][2 * p + 1] = pillar.substr(2, 2);
    }
  }
  return all;
}

std::array<const std::string*, 8> argumentsOf(const Characters& characters) {
  std::array<const std::string*, 8> arguments{};
  for (size_t i = 0; i < arguments.size(); ++i) arguments[i] = &characters[i];
  return arguments;
}

const std::string kGender = "男";

void BM_OneShensha(benchmark::State& state) {
  TarnelCalculator calculator;
  const std::vector<Characters> all = charts(1024);
  const std::string shensha(ShenshaList.items[ChartShensha::kCount]);  // the last of the table
  size_t n = 0;
  for (auto _ : state) {
    const auto arguments = argumentsOf(all[n++ % all.size()]);
    benchmark::DoNotOptimize(calculator.取神煞柱位(arguments, kGender, shensha));
  }
}

void BM_EveryShenshaOneAtATime(benchmark::State& state) {
  TarnelCalculator calculator;
  const std::vector<Characters> all = charts(1024);
  std::vector<std::string> names;
  for (int k = 1; k < ShenshaList.size(); ++k) names.emplace_back(ShenshaList.items[k]);
  size_t n = 0;
  for (auto _ : state) {
    const auto arguments = argumentsOf(all[n++ % all.size()]);
    for (const std::string& shensha : names) {
      benchmark::DoNotOptimize(calculator.取神煞柱位(arguments, kGender, shensha));
    }
  }
}

void BM_ThirteenInOneCall(benchmark::State& state) {
  TarnelCalculator calculator;
  const std::vector<Characters> all = charts(1024);
  size_t n = 0;
  for (auto _ : state) {
    const auto arguments = argumentsOf(all[n++ % all.size()]);
    benchmark::DoNotOptimize(calculator.取全部神煞柱位(arguments, kGender));
  }
}

void BM_AllInOneTable(benchmark::State& state) {
  TarnelCalculator calculator;
  const std::vector<Characters> all = charts(1024);
  ChartShensha::Answer pillars{};
  size_t n = 0;
  for (auto _ : state) {
    const auto arguments = argumentsOf(all[n++ % all.size()]);
    calculator.取全部神煞柱位表(arguments, kGender, pillars);
    benchmark::DoNotOptimize(pillars);
  }
}

BENCHMARK(BM_OneShensha);
BENCHMARK(BM_EveryShenshaOneAtATime);
BENCHMARK(BM_ThirteenInOneCall);
BENCHMARK(BM_AllInOneTable);

}  // namespace

BENCHMARK_MAIN();
