// Cost of evaluating one condition row on a decomposed chart. The query runs
// up to 48 rows per chart after one decomposition, each planned once per
// query; each row here walks the candidate list its selections give and
// counts through libtarnel.so.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "analysis/chart_analysis.h"
#include "bench_panels.h"
#include "conditions/condition_panel.h"
#include "conditions/decomposed_chart_reader.h"
#include "conditions/row_rules.h"
#include "tarnel_calculator.h"

namespace {

using namespace bazi;
using bench::sexagenaryPillar;

std::vector<ChartAnalysis> decomposedCharts(PillarCalculator& calculator, size_t count) {
  std::vector<ChartAnalysis> charts(count);
  for (size_t n = 0; n < count; ++n) {
    const std::string chart = sexagenaryPillar(n * 7) + sexagenaryPillar(n * 13 + 5) +
                              sexagenaryPillar(n * 17 + 11) + sexagenaryPillar(n * 29 + 3);
    decomposeChart(charts[n], calculator, chart, false);
  }
  return charts;
}

struct BenchRow {
  const char* name;
  Group group;
  const char* subject;
  const char* position;
  const char* count;
  const char* reveal;  // nullptr: "无限制" or the check box left clear
};

// Per group a row with a named subject and one that tries many candidates.
const BenchRow kRows[] = {
    {"A_named_stems", Group::ChartElements, "金", "天干", "非0", "透干"},
    {"A_any_free", Group::ChartElements, "不指定", "不固定", ">=2", "通根"},
    {"B_any_pillar", Group::HiddenElements, "不指定", "日柱", ">=1", nullptr},
    {"C_any_free", Group::Stems, "不指定", "不固定", "2", nullptr},
    {"D_any_free", Group::Branches, "不指定", "不固定", "2", nullptr},
    {"E_any_free", Group::HiddenStems, "不指定", "不固定", "<=2", nullptr},
    {"F_named_free", Group::ChartTenGods, "正官", "不固定", ">=1", "通根"},
    {"F_any_free", Group::ChartTenGods, "不指定", "不固定", "<=7", nullptr},
    {"G_any_free", Group::HiddenTenGods, "不指定", "不固定", "2", nullptr},
};

void BM_RowSatisfied(benchmark::State& state, const BenchRow& bench) {
  TarnelCalculator calculator;
  std::vector<ChartAnalysis> charts = decomposedCharts(calculator, 1024);
  ConditionPanel panel;
  setRowChoice(panel, bench.group, 1, RowField::Subject, bench.subject);
  setRowChoice(panel, bench.group, 1, RowField::Position, bench.position);
  setRowChoice(panel, bench.group, 1, RowField::Count, bench.count);
  if (bench.reveal) setRowChoice(panel, bench.group, 1, RowField::Reveal, bench.reveal);
  const auto planned = planRow<DecomposedChartReader>(
      bench.group, 1, panel.row(bench.group, 1), [](Field, const ChoiceList& list, int item) {
        return DecomposedChartReader::listItem(list, item);
      });
  const std::string gender;
  size_t next = 0;
  for (auto _ : state) {
    const DecomposedChartReader chart(charts[next], calculator, gender);
    benchmark::DoNotOptimize(rowHolds(planned, chart));
    next = (next + 1) % charts.size();
  }
  state.SetItemsProcessed(state.iterations());
}

const int kRegistered = [] {
  for (const BenchRow& row : kRows) {
    benchmark::RegisterBenchmark((std::string("BM_RowSatisfied/") + row.name).c_str(),
                                 BM_RowSatisfied, row);
  }
  return 0;
}();

}  // namespace

BENCHMARK_MAIN();
