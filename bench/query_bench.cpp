// Times the query over many charts through the real calculator library:
// ten set rows spread over groups A to G, a single row, four shensha rows,
// and the information fields 性别 and one occupation keyword with no chart
// row, each on one thread and on one thread per core. The shensha rows aim to
// be no slower than the ten rows, the information fields to take at most 0.2
// of their time, timed in the same run.
//
//   query_bench [CHARTS [ten|one|shensha|info [THREADS]]]   (default 1000000,
//                                  all cases, one thread and one per core)
//
// Each figure is the best of three runs after a warming one, the cases taking
// turns. Naming a case and a thread count runs just that query, e.g. for a
// profile.

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench_arguments.h"
#include "bench_panels.h"
#include "bench_query.h"
#include "conditions/condition_panel.h"
#include "query/query_run.h"
#include "tarnel_calculator.h"

namespace {

using namespace bazi;
using namespace bazi::bench;

constexpr int kRounds = 3;

// Occupations of a typical collection: one or two per chart, some empty.
constexpr std::array<const char*, 12> kOccupations = {"",           "",     "教师",     "医生",
                                                      "司机",       "职员", "个体经营", "银行职员",
                                                      "建筑工程师", "律师", "护士",     "自由职业"};

// Charts of random sexagenary pillars, with name, occupations and remarks of
// typical size.
void fillRecords(RecordTable& table, size_t count) {
  std::mt19937 random(20261211);
  ChartRecord record;
  for (size_t n = 0; n < count; ++n) {
    const std::string chart = randomChart(random);
    record[0] = "姓名" + std::to_string(n);
    record[1] = n % 2 ? "男" : "女";
    record[2] = "1970-01-01 08:00";
    record[kChartField] = chart;
    record[7] = n % 3 ? "本科" : "大专";
    record[15] = kOccupations[random() % kOccupations.size()];
    record[16] = kOccupations[random() % kOccupations.size()];
    record[18] = n % 5 ? "" : "2008年出国";
    record[25] = "备注：一段不长的说明文字。";
    table.appendRecord(record);
  }
}

ConditionPanel oneRow() {
  ConditionPanel panel;
  setRow(panel, Group::ChartElements, 1, "木", "不固定", ">=2");
  return panel;
}

// No chart row: the record's own fields alone.
ConditionPanel infoFields() {
  ConditionPanel panel;
  panel.infoTexts[static_cast<size_t>(InfoField::Gender)] = "女";
  panel.infoTexts[static_cast<size_t>(InfoField::Occupation1)] = "医";
  return panel;
}

double timeQuery(Workspace& workspace, const ConditionPanel& panel, PillarCalculator& calculator,
                 unsigned threads) {
  SilentWindow window;
  QueryPorts ports{window, window};
  const double start = nowSeconds();
  runQuery(workspace, panel, calculator, ports, QueryThreading{threads});
  return nowSeconds() - start;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string usage = "query_bench [CHARTS [ten|one|shensha|info [THREADS]]]";
  const bazi::bench::CommandLine line = bazi::bench::readCommandLine(argc, argv, usage, {}, 0, 3);
  const size_t charts = bazi::bench::wholeNumber(line, 0, 1000000, usage);
  const std::string only = line.words.size() > 1 ? line.words[1] : "";
  if (!only.empty() && only != "ten" && only != "one" && only != "shensha" && only != "info") {
    std::fprintf(stderr, "no such case: %s\nusage: %s\n", only.c_str(), usage.c_str());
    return 2;
  }
  Workspace workspace;
  fillRecords(workspace.records, charts);
  TarnelCalculator calculator;
  struct Case {
    const char* name;
    const char* key;
    ConditionPanel panel;
    double goal;
    double shareOfTen;  // at most this share of the ten-row time, or 0
  } cases[] = {{"ten rows", "ten", tenRows(), 1.0, 0.0},
               {"one row", "one", oneRow(), 0.5, 0.0},
               {"shensha", "shensha", fourShenshaRows(), 1.0, 1.0},
               {"info", "info", infoFields(), 0.2, 0.2}};
  // 0: one thread per core, as the window runs it.
  std::vector<unsigned> threadCounts = {1, 0};
  if (line.words.size() > 2) {
    threadCounts = {static_cast<unsigned>(bazi::bench::wholeNumber(line, 2, 0, usage))};
  }
  std::vector<const Case*> chosen;
  for (const Case& c : cases) {
    if (only.empty() || only == c.key) chosen.push_back(&c);
  }
  for (unsigned threads : threadCounts) {
    // The cases take turns, each keeping its best time, so a machine busy
    // with other work weighs on all of them alike.
    std::map<std::string, double> best;
    std::map<std::string, size_t> matches;
    for (const Case* c : chosen) timeQuery(workspace, c->panel, calculator, threads);  // warm
    for (int round = 0; round < kRounds; ++round) {
      for (const Case* c : chosen) {
        const double seconds = timeQuery(workspace, c->panel, calculator, threads);
        const auto [it, first] = best.emplace(c->key, seconds);
        if (!first && seconds < it->second) it->second = seconds;
        matches[c->key] = workspace.results.recordCount();
      }
    }
    const std::string how = threads == 0 ? "per core" : std::to_string(threads) + " thread";
    for (const Case* c : chosen) {
      const double seconds = best[c->key];
      std::printf(
          "query %-9s %-9s %zu charts: %.3f s (%.2f us per chart), %zu matches, goal %.1f s\n",
          c->name, how.c_str(), charts, seconds, seconds * 1e6 / static_cast<double>(charts),
          matches[c->key], c->goal);
      if (c->shareOfTen > 0 && best.contains("ten")) {
        std::printf("      %s / ten rows: %.3f (goal <= %.1f)\n", c->key, seconds / best["ten"],
                    c->shareOfTen);
      }
    }
  }
  return 0;
}
