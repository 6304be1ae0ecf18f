// index_bench FILE.edb SQLITE3_SECONDS: loads the file as the window does,
// then times the chart index's build and queries through the index and
// through decomposition, on one thread per core, beside the time sqlite3
// took to print the same table (bench/index_bench.sh measures it), and the
// window's live count of the same conditions. The shensha rows come in
// pairs, four of the first thirteen stars and four mixing old and new, so
// that one run compares them; the rows of relations, growth stages and 纳音
// follow the ten rows they are compared with.

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "bench_arguments.h"
#include "bench_panels.h"
#include "bench_query.h"
#include "given_file.h"
#include "query/live_count.h"
#include "query/query_run.h"
#include "records/labels.h"
#include "tarnel_calculator.h"
#include "timed_query.h"

namespace {

using namespace bazi;
using namespace bazi::bench;

// Ten rows that leave a few thousand charts: the time is the test of the
// charts, not the listing of the matches in the results.
ConditionPanel tenNarrowRows() {
  ConditionPanel panel;
  setRow(panel, Group::ChartElements, 1, "不指定", "不固定", ">=3", "通根");
  setRow(panel, Group::ChartElements, 2, "木", "不固定", ">=2");
  setRow(panel, Group::HiddenElements, 1, "不指定", "日柱", ">=2");
  setRow(panel, Group::Stems, 1, "甲", "不固定", "非0");
  setRow(panel, Group::Branches, 1, "不指定", "日支", "非0");
  setRow(panel, Group::HiddenStems, 1, "不指定", "不固定", "<=2");
  setRow(panel, Group::ChartTenGods, 1, "不指定", "不固定", ">=2", "透干");
  setRow(panel, Group::ChartTenGods, 2, "正财", "不固定", "非0");
  setRow(panel, Group::HiddenTenGods, 1, "不指定", "年柱", ">=1");
  setRow(panel, Group::HiddenTenGods, 2, "比肩", "不固定", ">=1");
  return panel;
}

ConditionPanel withTwoInformationFields(ConditionPanel panel) {
  panel.infoTexts[static_cast<size_t>(InfoField::Gender)] = "女";
  panel.infoTexts[static_cast<size_t>(InfoField::Education)] = "本科";
  return panel;
}

// The live count of the window, on one thread per core.
// With `kept`, the rows' own counts are those of the round before, as after
// an edit of a condition that is not a row (the usual edit walks one row).
Timed timeLiveCount(const Workspace& workspace, const ConditionPanel& panel,
                    PillarCalculator& calculator, int rounds, bool kept) {
  const std::stop_token goOn;  // never asked to stop
  Timed best{1e9, 0};
  RowCountCache cache;
  if (kept) liveCountOf(workspace, panel, calculator, goOn, 0, &cache);
  for (int round = 0; round < rounds; ++round) {
    const double start = nowSeconds();
    const std::optional<LiveCount> count =
        liveCountOf(workspace, panel, calculator, goOn, 0, kept ? &cache : nullptr);
    const double seconds = nowSeconds() - start;
    if (seconds < best.seconds) best = {seconds, count ? count->matches : 0};
  }
  return best;
}

// The first step of the live count alone: the total the window shows first.
Timed timeLiveTotal(const Workspace& workspace, const ConditionPanel& panel,
                    PillarCalculator& calculator, int rounds) {
  const std::stop_token goOn;  // never asked to stop
  Timed best{1e9, 0};
  for (int round = 0; round < rounds; ++round) {
    const double start = nowSeconds();
    const std::optional<size_t> total = countTotal(workspace, panel, calculator, goOn);
    const double seconds = nowSeconds() - start;
    if (seconds < best.seconds) best = {seconds, total.value_or(0)};
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string usage = "index_bench FILE.edb SQLITE3_SECONDS";
  const bazi::bench::CommandLine line = bazi::bench::readCommandLine(argc, argv, usage, {}, 2, 2);
  const double sqlite = bazi::bench::seconds(line.words[1], usage);
  const std::string& path = line.words[0];
  Workspace workspace;
  const std::optional<double> loaded = bazi::bench::loadTimed(path, workspace);
  if (!loaded) return 1;
  const double load = *loaded;
  double build = 1e9;
  for (int round = 0; round < 3; ++round) {
    const double start = nowSeconds();
    workspace.index.build(workspace.records);
    build = std::min(build, nowSeconds() - start);
  }
  const size_t charts = workspace.records.recordCount();
  std::printf("charts: %zu, of them indexed: %zu\n", charts, workspace.index.indexedCount());
  std::printf("sqlite3 printing the table: %.3f s\n", sqlite);
  std::printf("load (index build included): %.3f s\n", load);
  std::printf("index build: %.4f s = %.3f x the load without it (goal <= 0.3)\n", build,
              build / (load - build));
  std::printf("index: %.1f bytes per chart (goal <= 64)\n",
              static_cast<double>(sizeof(IndexedChart)));
  TarnelCalculator calculator;
  const struct {
    const char* name;
    ConditionPanel panel;
  } cases[] = {
      {"ten rows, groups A-G", tenRows()},
      {"four relation rows, two stage rows and one na-yin row, groups I-K", sevenRelationRows()},
      {"ten narrower rows, groups A-G", tenNarrowRows()},
      {"four shensha rows and two information fields", withTwoInformationFields(fourShenshaRows())},
      {"four shensha rows of old and new stars and two information fields",
       withTwoInformationFields(fourMixedShenshaRows())},
      {"four shensha rows alone", fourShenshaRows()},
      {"four shensha rows of old and new stars alone", fourMixedShenshaRows()}};
  for (const auto& c : cases) {
    timeQuery(workspace, c.panel, calculator, true, 1);  // warm
    const Timed indexed = timeQuery(workspace, c.panel, calculator, true, 5);
    const Timed literal = timeQuery(workspace, c.panel, calculator, false, 1);
    std::printf("query, %s, per core:\n", c.name);
    std::printf("  through the index:   %.4f s = %.4f x sqlite3 (goal <= 0.04: %s), %zu matches\n",
                indexed.seconds, indexed.seconds / sqlite,
                indexed.seconds <= 0.04 * sqlite ? "met" : "MISSED", indexed.matches);
    std::printf("  decomposing charts:  %.4f s = %.4f x sqlite3, %zu matches\n", literal.seconds,
                literal.seconds / sqlite, literal.matches);
    const Timed total = timeLiveTotal(workspace, c.panel, calculator, 3);
    const Timed live = timeLiveCount(workspace, c.panel, calculator, 3, false);
    const Timed liveKept = timeLiveCount(workspace, c.panel, calculator, 3, true);
    std::printf("  live count, the total shown first: %.4f s (goal <= 0.1: %s), %zu matches\n",
                total.seconds, total.seconds <= 0.1 ? "met" : "MISSED", total.matches);
    std::printf("  live count, both steps, every row walked alone: %.4f s, %zu matches\n",
                live.seconds, live.matches);
    std::printf("  live count, both steps, rows' own counts kept: %.4f s\n", liveKept.seconds);
  }
  return 0;
}
