// The chart index: what it keeps of each record, and queries through it
// against the same queries decomposing every chart.

#include "index/chart_index.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "conditions/group_rules.h"
#include "counting_calculator.h"
#include "query/chart_rows.h"
#include "query/query_run.h"
#include "query_sides.h"
#include "random_panels.h"
#include "result_names.h"
#include "tarnel_calculator.h"

namespace bazi {
namespace {

using testing::randomCount;
using testing::Side;

// The index is built once and then kept current with update, never rebuilt: the record appended
// after build must show up as chart 2, and emptying the table must bring the count back to zero.
TEST(ChartIndex, FollowsTheTableItIndexes) {
  RecordTable records;
  ChartRecord record;
  record[kChartField] = "甲子乙丑丙寅丁卯";
  record[kGenderField] = "女";
  records.appendRecord(record);
  ChartIndex index;
  index.build(records);
  // A chart of three pillars: its missing fourth is stored as kUnknownPillar, which the second
  // chartAt check expects.
  record[kChartField] = "甲子乙丑丙寅";
  records.appendRecord(record);
  index.update(records);
  ASSERT_EQ(index.chartCount(), 2u);
  // Charts are numbered from 1, as records are, and each keeps its pillars as one-byte codes in a
  // fixed array of four.
  EXPECT_EQ(index.chartAt(1).pillars, (std::array<uint8_t, 4>{0, 13, 26, 39}));
  EXPECT_EQ(index.chartAt(2).pillars, (std::array<uint8_t, 4>{0, 13, 26, kUnknownPillar}));
  // The gender is kept as a code, and genderText turns it back into the record's own text.
  EXPECT_EQ(index.genderText(index.chartAt(2).gender), "女");
  records.resetTable();
  index.update(records);
  EXPECT_EQ(index.chartCount(), 0u);
}

// entryOf answers only for records the index holds, and only while the table is still the one it
// indexed. Number 0 is no record and number 2 came after the build. After resetTable and one
// append a record 1 exists again, but it is not the record the index saw.
TEST(ChartIndex, HandsOutEntriesOnlyOfRecordsItHoldsAsTheTableIsNow) {
  RecordTable records;
  ChartRecord record;
  record[kChartField] = "甲子乙丑丙寅丁卯";
  records.appendRecord(record);
  ChartIndex index;
  index.build(records);
  records.appendRecord(record);
  EXPECT_EQ(index.entryOf(records, 0), nullptr);
  ASSERT_NE(index.entryOf(records, 1), nullptr);
  // The entry remembers which record it came from: indexed is 1 for record 1.
  EXPECT_EQ(index.entryOf(records, 1)->indexed, 1);
  EXPECT_EQ(index.entryOf(records, 2), nullptr) << "appended since the build";
  records.resetTable();
  record[kChartField] = "甲子";
  records.appendRecord(record);
  EXPECT_EQ(index.entryOf(records, 1), nullptr) << "the table emptied and filled since";
}

// Row counts must agree, then only the first column of each row is compared. An ASSERT here
// returns from this helper alone, so callers check HasFailure afterwards to stop their loops.
void expectSameResults(const ResultTable& indexed, const ResultTable& literal) {
  ASSERT_EQ(indexed.rowCount(), literal.rowCount());
  for (size_t row = 0; row < literal.rowCount(); ++row) {
    ASSERT_EQ(indexed.cell(row, 0), literal.cell(row, 0)) << "row " << row;
  }
}

// Settings for the decomposing side. Its last member is false, where every indexed run in these
// tests passes true.
constexpr QueryThreading kLiteral{1, 4096, false};

// One comparison setup: a label for traces, the indexed side's threading, how many random charts
// to make and how many random panels to try.
struct Differential {
  const char* what;
  QueryThreading indexed;
  size_t charts;
  int trials;
};

// The second case runs four threads with a middle value of 1, which its label calls short ranges.
// Both cases are compared against the single-threaded kLiteral.
const Differential kDifferentials[] = {
    {"one thread", {1, 4096, true}, 4000, 300},
    {"four threads over short ranges", {4, 1, true}, 1500, 100},
};

// Each case reseeds the generator and builds two Sides from the same records. Every random panel
// is run on both, and the results, the matches and the window endings must agree.
TEST(ChartIndexQuery, GivesTheOutcomeOfDecomposingEveryChart) {
  TarnelCalculator library;
  for (const Differential& d : kDifferentials) {
    std::mt19937 random(20261212);
    const std::vector<ChartRecord> records = randomRecords(d.charts, random);
    Side literal(records), indexed(records);
    size_t matched = 0;
    for (int trial = 0; trial < d.trials; ++trial) {
      const ConditionPanel panel = randomPanel(random);
      literal.run(panel, library, kLiteral);
      indexed.run(panel, library, d.indexed);
      SCOPED_TRACE(std::string(d.what) + ", trial " + std::to_string(trial));
      expectSameResults(indexed.workspace.results, literal.workspace.results);
      EXPECT_EQ(indexed.outcome.matches, literal.outcome.matches);
      EXPECT_EQ(indexed.window.endings, literal.window.endings);
      // Matches are summed so the test fails if every panel matched nothing, since empty results
      // would make the comparisons pass without showing anything.
      matched += literal.workspace.results.recordCount();
      // The first failing trial ends the test, rather than flooding the log with every trial after
      // it.
      if (::testing::Test::HasFailure()) return;
    }
    EXPECT_GT(matched, 0u) << d.what;
  }
}

// Every row of one group at once, named and "不指定" subjects at every
// position, so that each group's tests meet every kind of chart.
TEST(ChartIndexQuery, EveryGroupAloneGivesTheOutcomeOfDecomposing) {
  TarnelCalculator library;
  std::mt19937 random(4);
  const std::vector<ChartRecord> records = randomRecords(3000, random);
  Side literal(records), indexed(records);
  for (Group group : kAllGroups) {
    const GroupInfo& info = groupInfo(group);
    // Subject 0 is left out. Every subject from 1 on, at every position from 0 on, is tried alone
    // in row 1 of the group.
    for (int subject = 1; subject < info.subjects.size(); ++subject) {
      for (int position = 0; position < info.positions.size(); ++position) {
        ConditionPanel panel;
        // yinYangSwap follows the parity of subject plus position, so both settings meet every
        // group.
        panel.yinYangSwap = (subject + position) % 2 == 0;
        ConditionRow& row = panel.row(group, 1);
        row.subject = subject;
        row.position = position;
        row.count = randomCount(info.counts, random);
        // random() % 5 picks one of the RevealOption values 0 to 4.
        row.reveal = static_cast<RevealOption>(random() % 5);
        row.notRevealed = random() % 2 == 0;
        row.noHiddenStem = random() % 2 == 0;
        literal.run(panel, library, kLiteral);
        indexed.run(panel, library, {1, 4096, true});
        SCOPED_TRACE(std::string(1, info.letter) + " subject " + std::to_string(subject) +
                     " position " + std::to_string(position));
        expectSameResults(indexed.workspace.results, literal.workspace.results);
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
}

// Every row of groups A to G with its subject and count in their lists,
// "不指定" or named, at any position, is made into look-ups on the charts'
// shapes: the comparisons with decomposing above test those, not a reader.
TEST(ChartIndexQuery, AnswersEveryTextRowByLookUps) {
  TarnelCalculator library;
  std::mt19937 random(36);
  RecordTable records;
  // Fifty records are enough, because only how the row is answered is checked, not what it
  // matches.
  for (const ChartRecord& record : randomRecords(50, random)) records.appendRecord(record);
  ChartIndex index;
  index.build(records);
  for (Group group : kAllGroups) {
    // Groups whose rules take a form other than Text are skipped.
    if (rulesOf(group).form != RuleForm::Text) continue;
    const GroupInfo& info = groupInfo(group);
    for (int subject = 1; subject < info.subjects.size(); ++subject) {
      for (int position = 0; position < info.positions.size(); ++position) {
        ConditionPanel panel;
        ConditionRow& row = panel.row(group, 1);
        row.subject = subject;
        row.position = position;
        // Unlike randomCount, this picks any index of the counts list, 0 included.
        row.count = static_cast<int>(random() % static_cast<unsigned>(info.counts.size()));
        row.reveal = static_cast<RevealOption>(random() % 5);
        // ChartRows is handed the index, and its single row must be answered by one look-up.
        const ChartRows rows(panel, records, &index, library);
        EXPECT_EQ(rows.lookUpRows(), 1u)
            << info.letter << " subject " << subject << " position " << position;
      }
    }
  }
}

// Many "不指定" rows of groups A to G at once, each keeping what the rows
// before it left, as a query of the text groups mostly is.
TEST(ChartIndexQuery, UnnamedRowsTogetherGiveTheOutcomeOfDecomposing) {
  TarnelCalculator library;
  std::mt19937 random(1036);
  const std::vector<ChartRecord> records = randomRecords(2500, random);
  Side literal(records), indexed(records);
  const std::vector<Group> textGroups = {
      Group::ChartElements, Group::HiddenElements, Group::Stems,        Group::Branches,
      Group::HiddenStems,   Group::ChartTenGods,   Group::HiddenTenGods};
  size_t matched = 0;
  for (int trial = 0; trial < 150; ++trial) {
    ConditionPanel panel;
    panel.yinYangSwap = random() % 2 == 0;
    // After two rounds of random rows, a nonzero subject becomes 1 unless random() % 4 is 0, so
    // about three in four named subjects turn into 不指定. Rows left at subject 0 stay unset.
    testing::addRandomRows(panel, textGroups, random);
    testing::addRandomRows(panel, textGroups, random);
    for (Group group : textGroups) {
      // Rows are numbered from 1 to the group's rowCount.
      for (int k = 1; k <= groupInfo(group).rowCount; ++k) {
        ConditionRow& row = panel.row(group, k);
        if (row.subject != 0 && random() % 4 != 0) row.subject = 1;  // "不指定"
      }
    }
    literal.run(panel, library, kLiteral);
    // The indexed side runs two threads with a middle value of 64.
    indexed.run(panel, library, {2, 64, true});
    SCOPED_TRACE("trial " + std::to_string(trial));
    expectSameResults(indexed.workspace.results, literal.workspace.results);
    if (::testing::Test::HasFailure()) return;
    matched += literal.workspace.results.recordCount();
  }
  EXPECT_GT(matched, 0u);
}

// Records appended after a query, or loaded anew in the same number, are
// indexed by the next query.
TEST(ChartIndexQuery, FollowsTheRecordsFromQueryToQuery) {
  TarnelCalculator library;
  // The Side starts with no records. They are appended to its workspace between runs, and each run
  // uses default threading.
  Side side({});
  ConditionPanel panel;
  setRowChoice(panel, Group::Stems, 1, RowField::Subject, "甲");
  setRowChoice(panel, Group::Stems, 1, RowField::Count, ">=1");
  ChartRecord wood, metal;
  wood[kChartField] = "甲子 乙丑 丙寅 丁卯";
  metal[kChartField] = "庚申 辛酉 庚辰 己卯";
  side.workspace.records.appendRecord(wood);
  side.run(panel, library, {});
  // Only wood has 甲, so one record matches here, and two after the second wood record.
  EXPECT_EQ(side.workspace.results.recordCount(), 1u);
  side.workspace.records.appendRecord(wood);
  side.run(panel, library, {});
  EXPECT_EQ(side.workspace.results.recordCount(), 2u);
  // The table is refilled with two records, the same number as before, so the count alone cannot
  // show the index that the records changed. No metal chart has 甲, so nothing may match.
  side.workspace.records.resetTable();
  side.workspace.records.appendRecord(metal);
  side.workspace.records.appendRecord(metal);
  side.run(panel, library, {});
  EXPECT_EQ(side.workspace.results.recordCount(), 0u);
}

// One Shensha row, given as the texts setRowChoice takes for subject, position and count.
struct ShenshaRow {
  const char* subject;
  const char* position;
  const char* count;
};

// What one panel of Shensha rows should give: the record[0] names of the matching records, and how
// often each way of asking for shensha pillars is called.
struct ShenshaCallCase {
  const char* what;
  std::vector<ShenshaRow> rows;
  std::vector<std::string> matches;
  int singleCalls;  // 取神煞柱位
  int allCalls;     // 取全部神煞柱位
};

// 甲子 辛未 丁巳 乙巳: a man's 元辰 is on the month, a woman's on day and hour,
// and nobody's without a sex; 将星 is on no pillar.
const ShenshaCallCase kShenshaCallCases[] = {
    {"one row asks for its own shensha", {{"元辰", "不固定", "非0"}}, {"sex 男", "sex 女"}, 3, 0},
    {"three rows ask once for all shensha",
     {{"元辰", "不固定", "非0"}, {"元辰", "日柱", "非0"}, {"将星", "不固定", "0"}},
     {"sex 女"},
     0,
     3},
};

// A calculator that cannot table its shensha, as one built before the call.
class UntabledCalculator final : public testing::CountingCalculator {
 public:
  using CountingCalculator::CountingCalculator;
  // Answering -1 for any argument is what these tests take as a calculator without a table, so the
  // query falls back to asking chart by chart.
  int 取神煞参照柱位(const std::string&, int, const std::string&, const std::string&,
                     const std::string&) override {
    return -1;
  }
};

// Three records of one chart that differ only in sex, the last with none. record[0] carries a name
// such as "sex 男" so results can be told apart, and the empty sex gives "sex ".
std::vector<ChartRecord> oneChartOfEachSex() {
  std::vector<ChartRecord> records;
  for (const char* sex : {"男", "女", ""}) {
    ChartRecord record;
    record[0] = std::string("sex ") + sex;
    record[kChartField] = "甲子 辛未 丁巳 乙巳";
    record[kGenderField] = sex;
    records.push_back(record);
  }
  return records;
}

// Rows are numbered from 1. Each case row sets the subject, position and count of one Shensha row.
ConditionPanel shenshaPanel(const ShenshaCallCase& c) {
  ConditionPanel panel;
  for (size_t k = 0; k < c.rows.size(); ++k) {
    const int row = static_cast<int>(k) + 1;
    setRowChoice(panel, Group::Shensha, row, RowField::Subject, c.rows[k].subject);
    setRowChoice(panel, Group::Shensha, row, RowField::Position, c.rows[k].position);
    setRowChoice(panel, Group::Shensha, row, RowField::Count, c.rows[k].count);
  }
  return panel;
}

// Each case gets a fresh UntabledCalculator, so its counts start at zero. With three charts, one
// row asking for 元辰 costs 3 calls to shenshaPillars, one per chart. Three rows cost 3 calls to
// allShenshaPillars and none of the single kind.
TEST(ChartIndexQuery, AsksForAChartsShenshaOnceHoweverManyShenshaRowsReadThem) {
  TarnelCalculator library;
  for (const ShenshaCallCase& c : kShenshaCallCases) {
    SCOPED_TRACE(c.what);
    UntabledCalculator counting(library);
    Side side(oneChartOfEachSex());
    side.run(shenshaPanel(c), counting, {1, 4096, true});
    EXPECT_EQ(testing::resultNames(side.workspace), c.matches);
    EXPECT_EQ(counting.calls("shenshaPillars"), c.singleCalls);
    EXPECT_EQ(counting.calls("allShenshaPillars"), c.allCalls);
  }
}

// A calculator that tables its shensha is asked for them once per star and
// sex, by the first query, and never chart by chart.
TEST(ChartIndexQuery, AsksNoChartsShenshaOfACalculatorThatTablesThem) {
  TarnelCalculator library;
  for (const ShenshaCallCase& c : kShenshaCallCases) {
    SCOPED_TRACE(c.what);
    testing::CountingCalculator counting(library);
    Side side(oneChartOfEachSex());
    side.run(shenshaPanel(c), counting, {1, 4096, true});
    EXPECT_EQ(testing::resultNames(side.workspace), c.matches);
    // The first run builds its table through shenshaThroughReference and asks no chart for its
    // pillars.
    EXPECT_GT(counting.calls("shenshaThroughReference"), 0);
    EXPECT_EQ(counting.calls("shenshaPillars"), 0);
    EXPECT_EQ(counting.calls("allShenshaPillars"), 0);
    // After reset, the second run on the same Side must call nothing at all, so what the first
    // query learned is kept between queries.
    counting.reset();
    side.run(shenshaPanel(c), counting, {1, 4096, true});
    EXPECT_EQ(testing::resultNames(side.workspace), c.matches);
    EXPECT_EQ(counting.calls("shenshaThroughReference"), 0);
    EXPECT_EQ(counting.calls("shenshaPillars") + counting.calls("allShenshaPillars"), 0);
  }
}

}  // namespace
}  // namespace bazi
