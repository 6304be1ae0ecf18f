// The ten gods of the years of events, matches against the collection, on
// records worked out by hand. 辛巳 甲午 癸亥 癸丑 (day stem 癸), a man born
// 2001-06-29 02:30, luck 癸巳 from 2009 and 壬辰 from 2019: 1999 己 偏官
// (before the luck), 2010 庚 正印 in 癸 比肩, 二〇一九 己 偏官 in 壬 劫财,
// 2023 癸 比肩 in 壬 劫财. 甲子 丙寅 戊午 庚申 (day stem 戊), no birth: 2010
// 庚 食神, no luck.

#include "stats/event_ten_gods.h"

#include <gtest/gtest.h>

#include <array>

#include "tarnel_calculator.h"

namespace bazi {
namespace {

TarnelCalculator& calculator() {
  static TarnelCalculator instance;
  return instance;
}

RecordTable collection() {
  RecordTable table;
  ChartRecord first;
  first[kChartField] = "辛巳 甲午 癸亥 癸丑";
  first[kBirthField] = "2001-06-29 02:30";
  first[kGenderField] = "男";
  const char* events[] = {"1999年参军", "2010年结婚", "二〇一九年升职", "结婚", "2023年离婚"};
  for (int k = 0; k < 5; ++k) first[static_cast<size_t>(kFirstEventField + k)] = events[k];
  table.appendRecord(first);
  ChartRecord second;
  second[kChartField] = "甲子 丙寅 戊午 庚申";
  second[kFirstEventField] = "2010年结婚";
  table.appendRecord(second);
  ChartRecord unreadable;
  unreadable[kChartField] = "甲子";
  unreadable[kFirstEventField] = "2010年结婚";
  table.appendRecord(unreadable);
  return table;
}

size_t at(const char* tenGod) {
  return static_cast<size_t>(findItem(TimingTenGodList, tenGod) - 1);
}

TEST(EventTenGods, CountedByKeywordWithAndWithoutTheIndex) {
  const RecordTable records = collection();
  ChartIndex index;
  index.build(records);
  const EventTables tables(calculator(), false);
  for (const ChartIndex* given : std::array<const ChartIndex*, 2>{nullptr, &index}) {
    const EventTenGodCounts all = countEventTenGods(records, {}, true, given, tables, "-");
    EXPECT_EQ(all.yearEvents, 5u);  // the chart that is no chart counts nothing
    EXPECT_EQ(all.yearTenGods[at("偏官")], 2u);
    EXPECT_EQ(all.yearTenGods[at("食神")], 1u);
    EXPECT_EQ(all.luckEvents, 3u);
    EXPECT_EQ(all.luckTenGods[at("劫财")], 2u);

    const EventTenGodCounts married = countEventTenGods(records, {1}, false, given, tables, "婚");
    EXPECT_EQ(married.yearEvents, 2u);
    EXPECT_EQ(married.yearTenGods[at("正印")], 1u);
    EXPECT_EQ(married.yearTenGods[at("比肩")], 1u);
    EXPECT_EQ(married.luckEvents, 2u);
    EXPECT_EQ(married.luckTenGods[at("比肩")], 1u);
  }
}

TEST(EventTenGods, MatchesAgainstTheCollection) {
  const RecordTable records = collection();
  const EventTables tables(calculator(), false);
  const EventTenGodCounts all = countEventTenGods(records, {}, true, nullptr, tables, "婚");
  const EventTenGodCounts matched = countEventTenGods(records, {1}, false, nullptr, tables, "婚");
  const std::vector<FeatureStat> rows = compareEventTenGods(matched, all);
  ASSERT_FALSE(rows.empty());
  const auto row = [&](const char* feature) {
    for (const FeatureStat& stat : rows) {
      if (stat.feature == feature) return stat;
    }
    ADD_FAILURE() << "no row " << feature;
    return FeatureStat{};
  };
  const FeatureStat yin = row("流年:正印");
  EXPECT_EQ(yin.k, 1u);
  EXPECT_EQ(yin.n, 2u);
  EXPECT_EQ(yin.K, 1u);
  EXPECT_EQ(yin.N, 3u);
  EXPECT_DOUBLE_EQ(yin.share, 0.5);
  EXPECT_NEAR(yin.p, 1.0, 1e-9);  // one of three in a group of two: no surprise
  const FeatureStat food = row("流年:食神");
  EXPECT_EQ(food.k, 0u);
  EXPECT_EQ(row("大运:比肩").N, 2u);
  for (const FeatureStat& stat : rows) EXPECT_GE(stat.q, stat.p);
  EXPECT_TRUE(compareEventTenGods({}, all).empty());
}

}  // namespace
}  // namespace bazi
