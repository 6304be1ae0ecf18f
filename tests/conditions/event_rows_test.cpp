// Group L: rows on the 流年 and 大运 of a record's dated events, against a
// record worked out by hand, on the decomposed chart and on the chart read
// from the shape tables with the timing facts the index keeps.
//
// The record: 辛巳 甲午 癸亥 癸丑, a man born 2001-06-29 02:30. Backward
// luck (辛 yin, male) from 甲午: 癸巳 from 2009, 壬辰 from 2019 (the timing
// tests work the start out). Day stem 癸, day branch 亥. Its events:
//   1 "1999年参军"     流年 己卯 (1999−4 = 1995 ≡ 15): before the luck starts
//   2 "2010年结婚"     流年 庚寅 (26), 大运 癸巳
//   3 "二〇一九年升职" 流年 己亥 (35), 大运 壬辰
//   4 "结婚"           not dated
//   5 "2023年离婚"     流年 癸卯 (39), 大运 壬辰
// Against 癸: 己 偏官, 庚 正印, 癸 比肩, 壬 劫财; 卯 (乙) 食神, 寅 (甲) 伤官,
// 辰 (戊) 正官. With 亥: 卯 半合, 寅 六合 and 六破, 亥 自刑, 巳 六冲, 辰
// nothing. 癸's stages: 卯 长生, 寅 沐浴, 亥 帝旺, 巳 胎, 辰 养.

#include <gtest/gtest.h>

#include "conditions/event_rules.h"
#include "records/record_table.h"
#include "row_cases.h"

namespace bazi::testing {
namespace {

constexpr std::string_view kChart = "辛巳 甲午 癸亥 癸丑";

struct EventRecord {
  std::string_view chart = kChart;
  std::string_view birth = "2001-06-29 02:30";
  std::string_view gender = "男";
};
// The birth does not cast the chart's month: no 大运 is known.
constexpr EventRecord kMismatch{kChart, "2001-08-29 02:30", "男"};
// Not four pillars: no day pillar, no luck; the 流年's own stem and branch remain.
constexpr EventRecord kNoChart{"辛巳 甲午 癸亥 癸", "2001-06-29 02:30", "男"};

RecordTable tableOf(const EventRecord& r) {
  ChartRecord record;
  record[kChartField] = r.chart;
  record[kBirthField] = r.birth;
  record[kGenderField] = r.gender;
  const char* events[] = {"1999年参军", "2010年结婚", "二〇一九年升职", "结婚", "2023年离婚"};
  for (int k = 0; k < 5; ++k) record[static_cast<size_t>(kFirstEventField + k)] = events[k];
  RecordTable table;
  table.appendRecord(record);
  return table;
}

struct EventCase {
  const char* what;
  std::string_view event;
  std::string_view item;
  std::string_view subject;
  std::string_view count;
  bool satisfied;
  EventRecord record = {};
};

const EventCase kCases[] = {
    {"two 偏官 years", "-", "流年天干十神", "偏官", "2", true},
    {"not three", "-", "流年天干十神", "偏官", "3", false},
    {"one 比肩 year", "", "流年天干十神", "比肩", "1", true},
    {"married in a 正印 year; the undated 结婚 not counted", "结婚", "流年天干十神", "正印", "1",
     true},
    {"卯 years are 食神", "-", "流年地支十神", "食神", "2", true},
    {"married in 庚", "结婚", "流年天干", "庚", "非0", true},
    {"married in 寅", "结婚", "流年地支", "寅", "1", true},
    {"婚 by whole characters: 结婚 and 离婚", "婚", "流年地支", "卯", "1", true},
    {"a keyword no event holds", "出国", "流年天干", "庚", "0", true},
    {"半合 with the day branch", "-", "流年与日支", "半合", "2", true},
    {"寅亥 六合", "-", "流年与日支", "地支六合", "1", true},
    {"寅亥 六破", "-", "流年与日支", "六破", "1", true},
    {"亥亥 自刑", "升职", "流年与日支", "自刑", "1", true},
    {"no 六冲 year", "-", "流年与日支", "地支六冲", "0", true},
    {"no 戊 year to combine 癸", "-", "流年与日干", "天干五合", "非0", false},
    {"the day stem 长生 in 卯 years", "-", "日主于流年支", "长生", "2", true},
    {"帝旺 on 亥", "-", "日主于流年支", "帝旺", "1", true},
    {"劫财 luck for two events", "-", "大运天干十神", "劫财", "2", true},
    {"before the start: no luck", "参军", "大运天干十神", "偏官", "0", true},
    {"before the start, not 非0", "参军", "大运天干", "己", "非0", false},
    {"辰 luck is 正官", "-", "大运地支十神", "正官", "2", true},
    {"癸 luck once", "-", "大运天干", "癸", "1", true},
    {"辰 luck twice", "-", "大运地支", "辰", "2", true},
    {"巳 luck clashes 亥", "结婚", "大运与日支", "地支六冲", "1", true},
    {"the day stem 胎 in the 巳 luck", "-", "日主于大运支", "胎", "1", true},
    {"养 in the 辰 luck", "婚", "日主于大运支", "养", "1", true},
    {"a mismatched birth: no luck", "-", "大运天干十神", "劫财", "0", true, kMismatch},
    {"a mismatched birth keeps the 流年", "-", "流年天干十神", "偏官", "2", true, kMismatch},
    {"no chart: no ten god", "-", "流年天干十神", "偏官", "0", true, kNoChart},
    {"no chart: the 流年's stem", "-", "流年天干", "己", "2", true, kNoChart},
    {"no chart: no luck", "-", "大运地支", "辰", "0", true, kNoChart},
};

ConditionRow rowOf(const EventCase& c) {
  ConditionPanel panel;
  setRowChoice(panel, Group::Timing, 1, RowField::Item, c.item);
  setRowChoice(panel, Group::Timing, 1, RowField::Subject, c.subject);
  setRowChoice(panel, Group::Timing, 1, RowField::Count, c.count);
  if (!c.event.empty()) setRowEvent(panel, Group::Timing, 1, c.event);
  return panel.row(Group::Timing, 1);
}

TEST(EventRows, ByItemSubjectAndKeyword) {
  const EventTables tables(calculator(), false);
  for (const EventCase& c : kCases) {
    SCOPED_TRACE(c.what);
    const ConditionRow row = rowOf(c);
    const RecordTable records = tableOf(c.record);
    const RecordView record = records.recordAt(1);
    ChartIndex index;
    index.build(records);
    const RecordEvents events = recordEventsOf(record, index.timingAt(1));

    const ChartAnalysis analysis = decomposed(c.record.chart);
    auto decomposedRow = planRow<DecomposedChartReader>(
        Group::Timing, 1, row,
        [](Field, const ChoiceList& l, int i) { return DecomposedChartReader::listItem(l, i); });
    decomposedRow.events.tables = &tables;
    const std::string gender(c.record.gender);
    EXPECT_EQ(
        rowHolds(decomposedRow, DecomposedChartReader(analysis, calculator(), gender, events)),
        c.satisfied);

    const std::array<uint8_t, 4> pillars = readChartText(c.record.chart).shapes;
    const ShapeTables& shapes = IndexedTables::of(false).tables();
    auto indexedRow = planRow<IndexedChartReader>(
        Group::Timing, 1, row,
        [&](Field field, const ChoiceList& l, int i) { return shapes.idOf(field, l.items[i]); });
    indexedRow.events.tables = &tables;
    SCOPED_TRACE("read from the shape tables");
    EXPECT_EQ(rowHolds(indexedRow,
                       IndexedChartReader(shapes, pillars, gender, calculator(), false, events)),
              c.satisfied);
  }
}

TEST(EventRows, ASubjectMustBelongToTheItem) {
  ConditionPanel panel;
  setRowChoice(panel, Group::Timing, 2, RowField::Item, "流年与日支");
  EXPECT_THROW(setRowChoice(panel, Group::Timing, 2, RowField::Subject, "正官"), ChoiceError);
  setRowChoice(panel, Group::Timing, 2, RowField::Subject, "地支六合");
  try {
    setRowChoice(panel, Group::Timing, 2, RowField::Item, "流年与日干");
    setRowChoice(panel, Group::Timing, 2, RowField::Subject, "地支六合");
    FAIL() << "a branch relation is no subject of 流年与日干";
  } catch (const ChoiceError& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("row L2 subject"), std::string::npos) << message;
    EXPECT_NE(message.find(gbk::toUtf8("流年与日干")), std::string::npos) << message;
  }
  EXPECT_THROW(setRowEvent(panel, Group::NaYin, 1, "结婚"), ChoiceError);
}

}  // namespace
}  // namespace bazi::testing
