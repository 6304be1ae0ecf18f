// timing_rows_bench FILE.edb SQLITE3_SECONDS: loads the file as the window
// does (the chart index and every record's timing facts built once), then
// times three rows of group L — one on the 流年, one on the 大运, one on a
// relation with the day branch — and the ten chart rows, through the index
// on one thread per core, beside the time sqlite3 took to print the same
// table (bench/timing_rows_bench.sh measures it).

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "bench_arguments.h"
#include "bench_panels.h"
#include "bench_query.h"
#include "given_file.h"
#include "query/query_run.h"
#include "records/labels.h"
#include "tarnel_calculator.h"
#include "timed_query.h"

namespace {

using namespace bazi;
using namespace bazi::bench;

void setEventRow(ConditionPanel& panel, int k, const char* event, const char* item,
                 const char* subject, const char* count) {
  setRowChoice(panel, Group::Timing, k, RowField::Item, item);
  setRowChoice(panel, Group::Timing, k, RowField::Subject, subject);
  setRowChoice(panel, Group::Timing, k, RowField::Count, count);
  setRowEvent(panel, Group::Timing, k, event);
}

// Promoted in a 正官 year, some event in a 正财 luck, and some event in a
// year clashing the day branch (the sample records' events: 升职, 参军, …).
ConditionPanel threeEventRows() {
  ConditionPanel panel;
  setEventRow(panel, 1, "升职", "流年天干十神", "正官", "非0");
  setEventRow(panel, 2, "-", "大运天干十神", "正财", "非0");
  setEventRow(panel, 3, "-", "流年与日支", "地支六冲", "非0");
  return panel;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string usage = "timing_rows_bench FILE.edb SQLITE3_SECONDS";
  const bazi::bench::CommandLine line = bazi::bench::readCommandLine(argc, argv, usage, {}, 2, 2);
  const double sqlite = bazi::bench::seconds(line.words[1], usage);
  const std::string& path = line.words[0];
  Workspace workspace;
  const std::optional<double> loaded = bazi::bench::loadTimed(path, workspace);
  if (!loaded) return 1;
  const double load = *loaded;
  const size_t charts = workspace.records.recordCount();
  size_t dated = 0;
  size_t known = 0;
  for (size_t r = 1; r <= charts; ++r) {
    const timing::RecordTiming& facts = workspace.index.timingAt(r);
    for (int k = 1; k <= timing::kEventFields; ++k) dated += facts.eventYear(k) != 0 ? 1 : 0;
    known += facts.hasStart() ? 1 : 0;
  }
  std::printf("charts: %zu, indexed: %zu, with a luck start: %zu, dated events: %zu\n", charts,
              workspace.index.indexedCount(), known, dated);
  std::printf("sqlite3 printing the table: %.3f s\n", sqlite);
  std::printf("load (chart index and timing facts built once, included): %.3f s\n", load);
  std::printf("timing facts: %.1f MB\n",
              static_cast<double>(workspace.index.timingBytes()) / (1024.0 * 1024.0));
  TarnelCalculator calculator;
  const struct {
    const char* name;
    ConditionPanel panel;
    double goal;
  } cases[] = {{"three rows of group L (year pillar, luck pillar, clash with the day branch)",
                threeEventRows(), 0.2},
               {"ten rows, groups A-G", tenRows(), 0.04}};
  for (const auto& c : cases) {
    timeQuery(workspace, c.panel, calculator, true, 1);  // warm
    const Timed timed = timeQuery(workspace, c.panel, calculator, true, 5);
    std::printf("query, %s, per core, best of 5:\n", c.name);
    std::printf("  %.4f s = %.4f x sqlite3 (goal <= %.2f: %s), %zu matches\n", timed.seconds,
                timed.seconds / sqlite, c.goal, timed.seconds <= c.goal * sqlite ? "met" : "MISSED",
                timed.matches);
  }
  return 0;
}
