// questions_bench FILE.edb SQLITE3_SECONDS [ROUNDS [LETTERS]]: loads the file
// as the window does, then asks five questions of it (or those LETTERS names,
// "a" or "de", for a profile of one) through the chart index, on one thread
// per core, each ROUNDS times (default 9), and prints the median and the
// best of each, and the median processor time of all threads, beside the
// time sqlite3 took to print the same table (bench/questions_bench.sh
// measures it), with the goal of each as a multiple of that time:
//
//   a  日干 甲 and 月支 子: two rows on one place each
//   b  木 at least 3 over the eight characters
//   c  ten rows over groups A to G, 亥子巳午 swapped
//   d  地支六冲 at least twice
//   e  天乙贵人 on at least two pillars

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
#include "tarnel_calculator.h"
#include "text/gbk_codec.h"

namespace {

using namespace bazi;
using namespace bazi::bench;

struct Question {
  const char* name;
  const char* what;
  ConditionPanel panel;
  double goal;  // × sqlite3
};

ConditionPanel dayStemAndMonthBranch() {
  ConditionPanel panel;
  setRow(panel, Group::Stems, 1, "甲", "日干", "非0");
  setRow(panel, Group::Branches, 1, "子", "月支", "非0");
  return panel;
}

ConditionPanel oneRow(Group group, const char* subject, const char* count) {
  ConditionPanel panel;
  setRow(panel, group, 1, subject, "不固定", count);
  return panel;
}

ConditionPanel tenRowsSwapped() {
  ConditionPanel panel = tenRows();
  panel.yinYangSwap = true;
  return panel;
}

struct Times {
  double median;
  double best;
  double processor;  // median processor time of all threads
  size_t matches;
};

Times timeQuestion(Workspace& workspace, const ConditionPanel& panel, PillarCalculator& calculator,
                   int rounds) {
  std::vector<double> seconds, processor;
  size_t matches = 0;
  for (int round = 0; round < rounds; ++round) {
    SilentWindow window;
    QueryPorts ports{window, window};
    const double start = nowSeconds();
    const double startProcessor = secondsOf(CLOCK_PROCESS_CPUTIME_ID);
    runQuery(workspace, panel, calculator, ports);
    seconds.push_back(nowSeconds() - start);
    processor.push_back(secondsOf(CLOCK_PROCESS_CPUTIME_ID) - startProcessor);
    matches = workspace.results.recordCount();
  }
  std::sort(seconds.begin(), seconds.end());
  std::sort(processor.begin(), processor.end());
  return {seconds[seconds.size() / 2], seconds.front(), processor[processor.size() / 2], matches};
}

}  // namespace

int main(int argc, char** argv) {
  const std::string usage = "questions_bench FILE.edb SQLITE3_SECONDS [ROUNDS [LETTERS]]";
  const CommandLine line = readCommandLine(argc, argv, usage, {}, 2, 4);
  const std::string letters = line.words.size() > 3 ? line.words[3] : "abcde";
  const double sqlite = seconds(line.words[1], usage);
  const int rounds = static_cast<int>(wholeNumber(line, 2, 9, usage));
  Workspace workspace;
  const std::optional<double> loaded = loadTimed(line.words[0], workspace);
  if (!loaded) return 1;
  TarnelCalculator calculator;
  const Question questions[] = {
      {"a", "day stem 甲 and month branch 子", dayStemAndMonthBranch(), 0.003},
      {"b", "木 at least 3 over the eight characters", oneRow(Group::ChartElements, "木", ">=3"),
       0.012},
      {"c", "ten rows over groups A-G, swapped", tenRowsSwapped(), 0.030},
      {"d", "地支六冲 at least twice", oneRow(Group::Relations, "地支六冲", ">=2"), 0.012},
      {"e", "天乙贵人 on at least two pillars", oneRow(Group::Shensha, "天乙贵人", ">=2"), 0.020},
  };
  std::printf("charts: %zu; load %.3f s (%.2f x sqlite3); sqlite3 printing the table %.3f s\n",
              workspace.records.recordCount(), *loaded, *loaded / sqlite, sqlite);
  std::printf(
      "| question | matches | median s | best s | processor s | median x sqlite3 | goal | |\n");
  std::printf("|---|---|---|---|---|---|---|---|\n");
  for (const Question& q : questions) {
    if (letters.find(q.name) == std::string::npos) continue;
    timeQuestion(workspace, q.panel, calculator, 1);  // warm
    const Times t = timeQuestion(workspace, q.panel, calculator, rounds);
    std::printf("| %s. %s | %zu | %.4f | %.4f | %.4f | %.4f | %.3f | %s |\n", q.name,
                gbk::toUtf8(q.what).c_str(), t.matches, t.median, t.best, t.processor,
                t.median / sqlite, q.goal, t.median <= q.goal * sqlite ? "met" : "missed");
  }
  return 0;
}
