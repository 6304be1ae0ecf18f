// The fields 时间精度 and 资料来源 through the query on both readers and
// through the live count: a choice keeps the records whose birth details
// give it, a record without details is kept by 全部 alone, and both join the
// rows and the information fields by "and".

#include <gtest/gtest.h>

#include <stop_token>
#include <string>
#include <vector>

#include "conditions/condition_panel.h"
#include "query/live_count.h"
#include "query_sides.h"
#include "result_names.h"
#include "tarnel_calculator.h"

namespace bazi {
namespace {

using testing::resultNames;
using testing::Side;

struct Person {
  const char* name;
  const char* sex;
  const char* chart;
  const char* precision;  // 时间精度, "" for none
  const char* grade;      // 资料来源, "" for none
};

const Person kPeople[] = {
    {"甲", "男", "庚午 甲子 甲子 庚寅", "分钟", "AA"},
    {"乙", "女", "甲子 乙丑 丙寅 丁未", "刻", "AA"},
    {"丙", "男", "甲子 庚午 丙寅", "不详", "X"},
    {"丁", "女", "戊辰 乙卯 己巳 己巳", "", "B"},
    {"戊", "男", "甲子 乙丑 丙寅 丁未", "", ""},
};

// A side loaded with kPeople, each record stored at row n of one file.
void load(Side& side) {
  side.workspace.collection.addFile({"a.edb", {}, true});
  int64_t row = 0;
  for (const Person& p : kPeople) {
    ChartRecord record;
    record[0] = p.name;
    record[kGenderField] = p.sex;
    record[kChartField] = p.chart;
    side.workspace.records.appendRecord(record);
    side.workspace.collection.append({0, ++row});
    BirthDetails details;
    details[kPrecisionDetail] = p.precision;
    details[kGradeDetail] = p.grade;
    side.workspace.collection.setDetails({0, row}, details);
  }
}

struct DetailCase {
  const char* what;
  int precision;  // items of PrecisionList: 0 全部, 1 分钟, 2 刻, 3 时辰, 4 不详
  int grade;      // items of GradeList: 0 全部, 1 AA, 2 A, 3 B, 4 C, 5 DD, 6 X
  bool branchZi;  // adds the row D1: 子 anywhere, at least once
  const char* sex;
  std::vector<std::string> matches;
  int conditions;
};

const DetailCase kCases[] = {
    {"AA alone", 0, 1, false, "-", {"甲", "乙"}, 1},
    {"刻 alone", 2, 0, false, "-", {"乙"}, 1},
    {"B: a record with a grade and no precision", 0, 3, false, "-", {"丁"}, 1},
    {"不详 and X", 4, 6, false, "-", {"丙"}, 2},
    {"时辰: none has it", 3, 0, false, "-", {}, 1},
    {"全部 both is no condition", 0, 0, false, "-", {}, 0},
    {"AA with a row", 0, 1, true, "-", {"甲", "乙"}, 2},
    {"AA with 性别", 0, 1, false, "女", {"乙"}, 2},
    {"分钟 with a row and 性别", 1, 0, true, "男", {"甲"}, 3},
};

ConditionPanel panelOf(const DetailCase& c) {
  ConditionPanel panel;
  panel.precision = c.precision;
  panel.grade = c.grade;
  testing::addZiAnywhereAndSex(panel, c.branchZi, c.sex);
  return panel;
}

TEST(DetailChoicesQuery, KeepRecordsByTheirBirthDetailsOnBothReaders) {
  TarnelCalculator calculator;
  Side decomposed({}), indexed({});
  load(decomposed);
  load(indexed);
  for (const DetailCase& c : kCases) {
    SCOPED_TRACE(c.what);
    const ConditionPanel panel = panelOf(c);
    EXPECT_EQ(panel.conditionCount(), c.conditions);
    expectBothReadersFind(decomposed, indexed, panel, calculator, c.matches);
  }
}

TEST(DetailChoicesQuery, TheLiveCountAgreesWithTheQuery) {
  TarnelCalculator calculator;
  Side side({});
  load(side);
  side.workspace.index.build(side.workspace.records);
  for (const DetailCase& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::optional<LiveCount> count =
        liveCountOf(side.workspace, panelOf(c), calculator, std::stop_token(), 1, nullptr);
    ASSERT_TRUE(count.has_value());
    EXPECT_EQ(count->matches, c.matches.size());
  }
}

TEST(DetailChoicesQuery, ASecondConditionSetReadsTheSameDetails) {
  TarnelCalculator calculator;
  Side side({});
  load(side);
  const ConditionPanel panel = panelOf(kCases[0]);
  const std::optional<ResultTable> found = matchingRecords(
      side.workspace.records, panel, calculator, std::stop_token(), &side.workspace.collection);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->recordCount(), 2u);
}

}  // namespace
}  // namespace bazi
