// Chart texts that are not clean, through the query on both readers (every
// chart decomposed, and read through the chart index): a text that is no
// chart matches no row that asks for something on it, a tab is a blank as
// anywhere else, and a chart of three pillars counts what it gives.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conditions/condition_panel.h"
#include "query_sides.h"
#include "result_names.h"
#include "tarnel_calculator.h"

namespace bazi {
namespace {

using testing::resultNames;
using testing::Side;

ChartRecord person(const std::string& name, const std::string& chart) {
  ChartRecord record;
  record[0] = name;
  record[kGenderField] = "男";
  record[kChartField] = chart;
  return record;
}

// The small collection every case runs on.
const std::vector<ChartRecord> kCharts = {
    // Five pillars: the first four of the one, read alone, form 子午 twice;
    // those of the other carry 天乙贵人 on two pillars.
    person("五柱", "庚午甲子甲子庚寅己卯"),
    person("五柱二", "甲子乙丑丙寅丁未戊辰"),
    // With the letter skipped by bytes, the day branch read as 子 (the second
    // byte of 甲 and the first of 酉); it holds no 子 at all.
    person("字母", "甲寅乙丑X甲酉丙寅"),
    person("制表", "甲子\t丙子\t戊子\t庚子"),
    person("三柱", "甲子 庚午 丙寅"),
    person("四柱", "庚午 甲子 甲子 庚寅"),
    person("四柱二", "甲子 乙丑 丙寅 丁未"),
};

struct Row {
  Group group;
  const char* subject;
  const char* position;
  const char* count;
};

struct MalformedCase {
  const char* what;
  std::vector<Row> rows;
  std::vector<std::string> matches;
};

const MalformedCase kCases[] = {
    {"地支六冲 at least twice", {{Group::Relations, "地支六冲", "不固定", ">=2"}}, {"四柱"}},
    {"天乙贵人 on at least two pillars",
     {{Group::Shensha, "天乙贵人", "不固定", ">=2"}},
     {"四柱二"}},
    {"日支 子", {{Group::Branches, "子", "日支", "非0"}}, {"制表", "四柱"}},
    {"不指定 on the hour branch",
     {{Group::Branches, "不指定", "时支", ">=0"}},
     {"制表", "四柱", "四柱二"}},
    {"no 木 anywhere", {{Group::ChartElements, "木", "不固定", "0"}}, {"五柱", "五柱二", "字母"}},
    {"月干 丙, read across a tab", {{Group::Stems, "丙", "月干", "非0"}}, {"制表"}},
    {"子 over the six characters of three pillars",
     {{Group::Branches, "子", "不固定", "1"}},
     {"三柱", "四柱二"}},
    {"地支六冲 among three pillars", {{Group::Relations, "地支六冲", "年月", "1"}}, {"三柱"}},
};

void setRow(ConditionPanel& panel, const Row& row) {
  setRowChoice(panel, row.group, 1, RowField::Subject, row.subject);
  setRowChoice(panel, row.group, 1, RowField::Position, row.position);
  setRowChoice(panel, row.group, 1, RowField::Count, row.count);
}

TEST(MalformedCharts, ReadAlikeThroughBothReaders) {
  TarnelCalculator calculator;
  Side decomposed(kCharts), indexed(kCharts);
  for (const MalformedCase& c : kCases) {
    SCOPED_TRACE(c.what);
    ConditionPanel panel;
    for (const Row& row : c.rows) setRow(panel, row);
    expectBothReadersFind(decomposed, indexed, panel, calculator, c.matches);
  }
}

}  // namespace
}  // namespace bazi
