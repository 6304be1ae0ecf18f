// 结婚时间 as a dated event of the rows of group L, through the query on both
// readers: the event "结婚" of the year it names, read as the year of an
// event of 流年事件1–5 is, and counted once when one of those already holds
// 结婚 in that year.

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

ChartRecord person(const std::string& name, const std::string& marriage,
                   const std::string& event = "") {
  ChartRecord record;
  record[0] = name;
  record[kGenderField] = "男";
  record[kChartField] = "庚午 甲子 甲子 庚寅";
  record[kMarriageDateField] = marriage;
  record[kFirstEventField] = event;
  return record;
}

// 1990 and 2000 are years 庚 (庚午, 庚辰); 1991 is 辛未.
const std::vector<ChartRecord> kPeople = {
    person("婚期", "1990-05-01"),
    person("婚年", "一九九〇年"),
    person("两处同年", "1990年", "1990年结婚"),
    person("只在事件", "", "1990年结婚"),
    person("辛年", "1991-02-10"),
    person("无年", "90年"),
    person("再婚", "1990-05-01", "2000年再婚结婚"),
    person("离婚", "1990-05-01", "2000年离婚"),
};

struct MarriageCase {
  const char* what;
  const char* event;  // the row's keyword
  const char* count;
  std::vector<std::string> matches;
};

const MarriageCase kCases[] = {
    {"结婚 once in a 庚 year", "结婚", "1", {"婚期", "婚年", "两处同年", "只在事件", "离婚"}},
    {"结婚 twice in 庚 years", "结婚", ">=2", {"再婚"}},
    {"every event in a 庚 year, once", "-", "1", {"婚期", "婚年", "两处同年", "只在事件"}},
    {"every event, twice", "-", ">=2", {"再婚", "离婚"}},
    {"离婚 is not the marriage", "离婚", "1", {"离婚"}},
    {"婚 is part of 结婚 and of 离婚", "婚", ">=2", {"再婚", "离婚"}},
};

TEST(MarriageEventQuery, TheMarriageYearIsADatedEventOnBothReaders) {
  TarnelCalculator calculator;
  Side decomposed(kPeople), indexed(kPeople);
  for (const MarriageCase& c : kCases) {
    SCOPED_TRACE(c.what);
    ConditionPanel panel;
    setRowChoice(panel, Group::Timing, 1, RowField::Item, "流年天干");
    setRowChoice(panel, Group::Timing, 1, RowField::Subject, "庚");
    setRowChoice(panel, Group::Timing, 1, RowField::Count, c.count);
    setRowEvent(panel, Group::Timing, 1, c.event);
    expectBothReadersFind(decomposed, indexed, panel, calculator, c.matches);
  }
}

}  // namespace
}  // namespace bazi
