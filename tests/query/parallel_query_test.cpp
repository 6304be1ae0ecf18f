// The query spread over threads against the same query on one thread: the
// same records in the same order, and the same labels and endings.

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "forwarding_calculator.h"
#include "query/query_run.h"
#include "query_sides.h"
#include "tarnel_calculator.h"

namespace bazi {
namespace {

using testing::addRandomRows;
using testing::randomCount;
using testing::Side;

// Passes every call on to the library and notes the threads that made them.
// With `holdFirstThread`, the first thread to call waits until a second one
// has called (or a generous time has passed, so a query that never uses a
// second thread fails instead of hanging): otherwise a fast first thread may
// finish every chunk before another starts, and whether threads were used
// would depend on the scheduler.
class ThreadNotingCalculator : public testing::ForwardingCalculator {
 public:
  ThreadNotingCalculator(PillarCalculator& inner, bool threadSafe, bool holdFirstThread = false)
      : testing::ForwardingCalculator(inner),
        threadSafe_(threadSafe),
        holdFirstThread_(holdFirstThread) {}

  bool threadSafe() const override { return threadSafe_; }
  size_t threadsSeen() {
    std::lock_guard lock(mutex_);
    return threads_.size();
  }

 protected:
  // Only the element call is noted: every chart makes it, and the lock it
  // takes would otherwise dominate.
  void noteCall(std::string_view name) override {
    if (name != "element") return;
    std::unique_lock lock(mutex_);
    threads_.insert(std::this_thread::get_id());
    if (!holdFirstThread_) return;
    if (threads_.size() == 1) {
      secondThread_.wait_for(lock, std::chrono::seconds(30),
                             [this] { return threads_.size() > 1; });
    } else {
      secondThread_.notify_all();
    }
  }

 private:
  const bool threadSafe_;
  const bool holdFirstThread_;
  std::mutex mutex_;
  std::condition_variable secondThread_;
  std::set<std::thread::id> threads_;
};

// Charts as a collection holds them: mostly well formed, with and without
// spaces, and now and then empty, short, or with stray bytes.
std::string randomChart(std::mt19937& random) {
  static const std::string stems = "甲乙丙丁戊己庚辛壬癸";
  static const std::string branches = "子丑寅卯辰巳午未申酉戌亥";
  static const std::vector<std::string> oddities = {
      "",         "甲",           "甲子乙丑丙寅丁", "甲子乙丑丙寅丁卯戊", "1甲子乙丑丙寅丁卯",
      "甲子\x81", "　甲子　乙丑", "\xFF\xFF\xFF",   "ab cd ef gh ij",     "甲子\t乙丑\n丙寅丁卯",
      "金木水火"};
  if (random() % 8 == 0) return oddities[random() % oddities.size()];
  std::string chart;
  for (int p = 0; p < 4; ++p) {
    const unsigned cycle = random() % 60;
    chart += stems.substr(2 * (cycle % 10), 2) + branches.substr(2 * (cycle % 12), 2);
    const unsigned gap = random() % 4;
    if (gap == 1) chart += ' ';
    if (gap == 2) chart += "　";
  }
  return chart;
}

std::vector<ChartRecord> randomRecords(size_t count, std::mt19937& random) {
  std::vector<ChartRecord> records(count);
  for (size_t n = 0; n < count; ++n) {
    records[n][0] = "命例" + std::to_string(n);
    // Mostly a known sex, which the shensha 元辰 depends on.
    static const std::vector<std::string> genders = {"男", "女", "男", "女", "男", "女", "", "M"};
    records[n][kGenderField] = genders[random() % genders.size()];
    records[n][kChartField] = randomChart(random);
    records[n][16] = std::vector<std::string>{"", "医生", "教师", "耙健"}[random() % 4];
    records[n][25] = std::string(random() % 40, 'x');
  }
  return records;
}

ConditionPanel randomPanel(std::mt19937& random) {
  ConditionPanel panel;
  panel.yinYangSwap = random() % 2 == 0;
  // Information fields leave many charts undecomposed, whole ranges at times.
  if (random() % 3 == 0) panel.infoTexts[static_cast<size_t>(InfoField::Gender)] = "女";
  if (random() % 4 == 0) panel.infoTexts[static_cast<size_t>(InfoField::Occupation1)] = "医";
  addRandomRows(panel, kEvaluatedGroups, random);
  return panel;
}

void expectSameResults(const ResultTable& threaded, const ResultTable& single) {
  ASSERT_EQ(threaded.rowCount(), single.rowCount());
  for (size_t row = 0; row < single.rowCount(); ++row) {
    for (int column = 0; column < kFieldCount; ++column) {
      ASSERT_EQ(threaded.cell(row, column), single.cell(row, column))
          << "row " << row << ", column " << column;
    }
  }
}

// Both decompose every chart.
constexpr QueryThreading kOneThread{1, 4096, false};
// More chunks than cores, each as short as it may be, so that the matches of
// many chunks have to be listed in order.
constexpr QueryThreading kFourThreads{4, 1, false};

class ParallelQuery : public ::testing::Test {
 protected:
  // Runs `trials` random condition sets over `records` both ways.
  void compareOver(const std::vector<ChartRecord>& records, int trials, std::mt19937& random) {
    Side single(records), threaded(records);
    for (int trial = 0; trial < trials; ++trial) {
      const ConditionPanel panel = randomPanel(random);
      single.run(panel, library, kOneThread);
      threaded.run(panel, library, kFourThreads);
      SCOPED_TRACE("trial " + std::to_string(trial) + " over " + std::to_string(records.size()) +
                   " charts");
      expectSameResults(threaded.workspace.results, single.workspace.results);
      EXPECT_EQ(threaded.outcome.matches, single.outcome.matches);
      EXPECT_EQ(threaded.window.endings, single.window.endings);
      if (HasFailure()) return;
    }
  }

  TarnelCalculator library;
};

TEST_F(ParallelQuery, ThreadedRunsGiveTheSingleThreadedOutcome) {
  std::mt19937 random(20240611);
  compareOver(randomRecords(3000, random), 150, random);
}

// Shensha rows alone, or beside one row of another group, so that their
// outcome decides which charts match.
TEST_F(ParallelQuery, ShenshaRowsGiveTheSingleThreadedOutcome) {
  std::mt19937 random(29);
  const std::vector<ChartRecord> records = randomRecords(3000, random);
  Side single(records), threaded(records);
  size_t matched = 0;
  for (int trial = 0; trial < 60; ++trial) {
    ConditionPanel panel = randomPanel(random);
    if (trial % 2 == 0) panel = ConditionPanel();
    for (int n = 0; n < 2; ++n) {
      ConditionRow& row = panel.row(Group::Shensha, 1 + static_cast<int>(random() % 12));
      row.subject = 1 + static_cast<int>(random() % 13);
      row.position = static_cast<int>(random() % 5);
      row.count = randomCount(CountList6, random);
    }
    single.run(panel, library, kOneThread);
    threaded.run(panel, library, kFourThreads);
    SCOPED_TRACE("trial " + std::to_string(trial));
    expectSameResults(threaded.workspace.results, single.workspace.results);
    EXPECT_EQ(threaded.outcome.matches, single.outcome.matches);
    matched += single.workspace.results.recordCount();
    if (HasFailure()) return;
  }
  EXPECT_GT(matched, 0u);  // the rows did hold for some charts
}

// A second condition set's matches, found beside the window's query without
// its workspace: the records the query finds, in its order; a stop asked
// before the end gives none.
TEST_F(ParallelQuery, MatchingRecordsAreTheQuerysMatches) {
  std::mt19937 random(41);
  const std::vector<ChartRecord> records = randomRecords(3000, random);
  Side side(records);
  size_t matched = 0;
  for (int trial = 0; trial < 40; ++trial) {
    const ConditionPanel panel = randomPanel(random);
    side.run(panel, library, kOneThread);
    const std::optional<ResultTable> found =
        matchingRecords(side.workspace.records, panel, library);
    ASSERT_TRUE(found.has_value());
    SCOPED_TRACE("trial " + std::to_string(trial));
    expectSameResults(*found, side.workspace.results);
    matched += found->recordCount();
    if (HasFailure()) return;
  }
  EXPECT_GT(matched, 0u);
  std::stop_source stop;
  stop.request_stop();
  ConditionPanel any;
  any.infoTexts[static_cast<size_t>(InfoField::Gender)] = "女";
  EXPECT_FALSE(matchingRecords(side.workspace.records, any, library, stop.get_token()));
}

// Tables of a few charts each, cut into chunks of one chart or a few.
TEST_F(ParallelQuery, ShortTablesListTheirMatchesInTableOrder) {
  std::mt19937 random(7);
  const std::vector<ChartRecord> pool = randomRecords(3000, random);
  for (int table = 0; table < 60; ++table) {
    const size_t size = 4 + random() % 40;
    const size_t first = random() % (pool.size() - size);
    compareOver({pool.begin() + first, pool.begin() + first + size}, 10, random);
    if (HasFailure()) return;
  }
}

TEST_F(ParallelQuery, ThreadsOnlyWhenTheCalculatorAllowsThem) {
  std::mt19937 random(3);
  const std::vector<ChartRecord> records = randomRecords(3000, random);
  ConditionPanel panel;
  setRowChoice(panel, Group::ChartElements, 1, RowField::Subject, "不指定");
  for (const bool threadSafe : {false, true}) {
    ThreadNotingCalculator noting(library, threadSafe, threadSafe);
    Side side(records);
    side.run(panel, noting, kFourThreads);
    // A finished thread's id may come back for the next, so only "more than one".
    if (threadSafe) {
      EXPECT_GT(noting.threadsSeen(), 1u);
    } else {
      EXPECT_EQ(noting.threadsSeen(), 1u);
    }
  }
}

TEST_F(ParallelQuery, FewChartsStayOnTheCallersThread) {
  std::mt19937 random(5);
  ConditionPanel panel;
  setRowChoice(panel, Group::Stems, 1, RowField::Subject, "不指定");
  ThreadNotingCalculator noting(library, true);
  Side side(randomRecords(100, random));
  side.run(panel, noting, QueryThreading{4, 1000});
  EXPECT_EQ(noting.threadsSeen(), 1u);
}

// The library's stop for a missing function shows a message: that must happen
// on the caller's thread, where the window lives, as it does without threads.
TEST_F(ParallelQuery, AMissingLibraryStopsOnTheCallersThread) {
  struct Stopped {};
  std::vector<std::thread::id> stops;
  TarnelCalculator absent("libtarnel_absent.so");
  absent.setStopHandler([&stops](const std::string&) {
    stops.push_back(std::this_thread::get_id());
    throw Stopped{};
  });
  EXPECT_FALSE(absent.threadSafe());
  EXPECT_TRUE(stops.empty());  // asking is not calling

  std::mt19937 random(17);
  Side side(randomRecords(3000, random));
  ConditionPanel panel;
  setRowChoice(panel, Group::ChartElements, 1, RowField::Subject, "不指定");
  EXPECT_THROW(side.run(panel, absent, kFourThreads), Stopped);
  EXPECT_EQ(stops, std::vector<std::thread::id>{std::this_thread::get_id()});
  EXPECT_TRUE(library.threadSafe());
}

class ProgressLog : public QueryProgress {
 public:
  void progress(size_t done, size_t total) override {
    calls.push_back({done, total, std::this_thread::get_id()});
  }
  struct Call {
    size_t done;
    size_t total;
    std::thread::id thread;
  };
  std::vector<Call> calls;
};

TEST_F(ParallelQuery, ProgressComesFromTheCallersThreadInOrder) {
  std::mt19937 random(11);
  const std::vector<ChartRecord> records = randomRecords(20000, random);
  ConditionPanel panel;
  setRowChoice(panel, Group::Branches, 1, RowField::Subject, "不指定");
  for (const QueryThreading threading : {kOneThread, QueryThreading{2, 1}}) {
    Side side(records);
    ProgressLog log;
    QueryPorts ports{side.window, side.window, &log};
    runQuery(side.workspace, panel, library, ports, threading);
    SCOPED_TRACE(threading.threads);
    // Start and end; a step between them only where the caller's thread takes
    // a chunk of its own, which with workers depends on the scheduler.
    ASSERT_GE(log.calls.size(), threading.threads == 1 ? 3u : 2u);
    EXPECT_EQ(log.calls.front().done, 0u);
    EXPECT_EQ(log.calls.back().done, records.size());
    for (size_t k = 0; k < log.calls.size(); ++k) {
      EXPECT_EQ(log.calls[k].total, records.size());
      EXPECT_EQ(log.calls[k].thread, std::this_thread::get_id());
      if (k > 0) {
        EXPECT_GE(log.calls[k].done, log.calls[k - 1].done);
      }
    }
  }
}

TEST_F(ParallelQuery, NoProgressWithoutConditionsOrCharts) {
  std::mt19937 random(13);
  ConditionPanel withRow;
  setRowChoice(withRow, Group::HiddenElements, 1, RowField::Subject, "不指定");
  const struct {
    ConditionPanel panel;
    size_t charts;
  } cases[] = {{ConditionPanel{}, 10}, {withRow, 0}};
  for (const auto& c : cases) {
    Side side(randomRecords(c.charts, random));
    ProgressLog log;
    QueryPorts ports{side.window, side.window, &log};
    runQuery(side.workspace, c.panel, library, ports);
    EXPECT_TRUE(log.calls.empty()) << c.charts << " charts";
  }
}

}  // namespace
}  // namespace bazi
