// The features a query's conditions force: named for the rows that make them
// certain, and held by every chart the query lets through.

#include "stats/forced_features.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "analysis/chart_analysis.h"
#include "query/query_run.h"
#include "stats/chart_features.h"
#include "stats/record_features.h"
#include "tarnel_calculator.h"
#include "text/gbk_codec.h"

namespace bazi {
namespace {

// GBK, as this test's literals are.
std::set<std::string> names(const ConditionPanel& panel) {
  const auto forced = forcedFeatures(panel).present;
  return {forced.begin(), forced.end()};
}

void set(ConditionPanel& panel, Group group, int k, const char* subject, const char* position,
         const char* count) {
  setRowChoice(panel, group, k, RowField::Subject, subject);
  setRowChoice(panel, group, k, RowField::Position, position);
  setRowChoice(panel, group, k, RowField::Count, count);
}

TEST(ForcedFeatures, NamedForTheRowsThatMakeThemCertain) {
  struct Case {
    const char* name;
    Group group;
    const char* subject;
    const char* position;
    const char* count;
    RevealOption reveal;
    std::set<std::string> forced;
  };
  const std::vector<Case> cases = {
      {"stem on the day stem", Group::Stems, "戊", "日干", "非0", {}, {"日主:戊"}},
      {"stem on the year stem", Group::Stems, "戊", "年干", "非0", {}, {}},
      {"any stem on the day stem", Group::Stems, "不指定", "日干", "非0", {}, {}},
      {"branch on the month", Group::Branches, "寅", "月支", "非0", {}, {"月令:寅"}},
      {"branch on the hour", Group::Branches, "午", "时支", ">=1", {}, {"时支:午"}},
      {"branch on the day", Group::Branches, "午", "日支", "非0", {}, {}},
      {"ten god on the month stem", Group::ChartTenGods, "正官", "月干", "非0", {}, {"透:正官"}},
      {"ten god on the stems", Group::ChartTenGods, "正官", "天干", "非0", {}, {"透:正官"}},
      {"ten god revealed",
       Group::ChartTenGods,
       "正官",
       "不固定",
       "非0",
       RevealOption::Revealed,
       {"透:正官"}},
      {"ten god rooted",
       Group::ChartTenGods,
       "正官",
       "不固定",
       "非0",
       RevealOption::Rooted,
       {"藏:正官"}},
      {"ten god on a branch", Group::ChartTenGods, "正官", "年支", "非0", {}, {}},
      {"hidden ten god at least once",
       Group::HiddenTenGods,
       "偏财",
       "不固定",
       ">=1",
       {},
       {"藏:偏财"}},
      {"hidden ten god never", Group::HiddenTenGods, "偏财", "不固定", "0", {}, {}},
      {"hidden ten god on a pillar", Group::HiddenTenGods, "偏财", "时柱", "非0", {}, {"藏:偏财"}},
      {"element absent", Group::ChartElements, "金", "不固定", "0", {}, {"缺:金"}},
      {"element at most once", Group::ChartElements, "金", "不固定", "<=1", {}, {}},
      {"shensha on a pillar", Group::Shensha, "天医", "年柱", "非0", {}, {"神煞:天医"}},
      {"shensha absent", Group::Shensha, "天医", "不固定", "0", {}, {}},
      {"relation at a pair", Group::Relations, "地支六冲", "日时", "非0", {}, {"关系:地支六冲"}},
      {"relation at least once", Group::Relations, "三合", "不固定", ">=1", {}, {"关系:三合"}},
      {"relation absent", Group::Relations, "六害", "不固定", "0", {}, {}},
      {"day stem's stage on the month", Group::Stages, "帝旺", "月支", "非0", {}, {"月令:帝旺"}},
      {"day stem's stage on the day", Group::Stages, "帝旺", "日支", "非0", {}, {}},
      {"na yin", Group::NaYin, "纳音金", "年柱", "非0", {}, {}},
  };
  for (const Case& c : cases) {
    ConditionPanel panel;
    set(panel, c.group, 1, c.subject, c.position, c.count);
    panel.row(c.group, 1).reveal = c.reveal;
    EXPECT_EQ(names(panel), c.forced) << c.name;
  }
  ConditionPanel info;
  info.infoTexts[static_cast<size_t>(InfoField::Gender)] = "女";
  info.infoTexts[static_cast<size_t>(InfoField::Education)] = " 本科 ";
  info.infoTexts[static_cast<size_t>(InfoField::Occupation1)] = "医";
  EXPECT_EQ(names(info), (std::set<std::string>{"性别:女", "学历:本科"}));
}

// One day stem and one month branch a chart: the others are forced absent.
TEST(ForcedFeatures, TheOthersOfAFamilyOfOneAreAbsent) {
  ConditionPanel panel;
  set(panel, Group::Branches, 1, "寅", "月支", "非0");
  const ForcedFeatures forced = forcedFeatures(panel);
  EXPECT_EQ(forced.absent.size(), 11u);
  EXPECT_TRUE(forced.absent.contains("月令:子"));
  EXPECT_FALSE(forced.absent.contains("月令:寅"));
  EXPECT_TRUE(forcedFeatures(ConditionPanel{}).absent.empty());
  set(panel, Group::Branches, 2, "子", "时支", "非0");
  EXPECT_EQ(forcedFeatures(panel).absent.size(), 22u);

  ConditionPanel stage;
  set(stage, Group::Stages, 2, "墓", "月支", "非0");
  const ForcedFeatures onMonth = forcedFeatures(stage);
  EXPECT_EQ(onMonth.absent.size(), 11u);
  EXPECT_TRUE(onMonth.absent.contains("月令:长生"));
  EXPECT_FALSE(onMonth.absent.contains("月令:子"));
  // Of another stem, the stage on the month branch says nothing of the day stem's.
  setRowChoice(stage, Group::Stages, 2, RowField::Reference, "年干");
  EXPECT_TRUE(forcedFeatures(stage).present.empty());
}

// A subject counted at least once rules out its count of 0, and counted 0
// times its presence anywhere; a sex asked for rules out the other.
TEST(ForcedFeatures, CountsAndTheSexRuleOutTheirOpposites) {
  struct Case {
    const char* name;
    Group group;
    const char* subject;
    const char* position;
    const char* count;
    std::vector<std::string> absent;     // among others
    std::vector<std::string> notAbsent;  // the query leaves open
  };
  const std::vector<Case> cases = {
      {"element at least once", Group::ChartElements, "土", "不固定", "非0", {"缺:土"}, {"缺:金"}},
      {"element on the day stem", Group::ChartElements, "土", "日干", "非0", {"缺:土"}, {}},
      {"element at most once", Group::ChartElements, "土", "不固定", "<=1", {}, {"缺:土"}},
      {"hidden ten god never", Group::HiddenTenGods, "偏财", "不固定", "0", {"藏:偏财"}, {}},
      {"shensha never", Group::Shensha, "天医", "不固定", "0", {"神煞:天医"}, {"神煞:华盖"}},
      {"relation never", Group::Relations, "六害", "不固定", "0", {"关系:六害"}, {}},
      {"stem never", Group::Stems, "甲", "不固定", "0", {"日主:甲"}, {"日主:乙"}},
      {"stem on the year stem", Group::Stems, "甲", "年干", "非0", {}, {"日主:甲"}},
  };
  for (const Case& c : cases) {
    ConditionPanel panel;
    set(panel, c.group, 1, c.subject, c.position, c.count);
    const ForcedFeatures forced = forcedFeatures(panel);
    for (const std::string& name : c.absent) {
      EXPECT_TRUE(forced.absent.contains(name)) << c.name << ": " << gbk::toUtf8(name);
    }
    for (const std::string& name : c.notAbsent) {
      EXPECT_FALSE(forced.absent.contains(name)) << c.name << ": " << gbk::toUtf8(name);
    }
  }
  ConditionPanel women;
  women.infoTexts[static_cast<size_t>(InfoField::Gender)] = "女";
  EXPECT_EQ(forcedFeatures(women).absent, (FeatureNames{"性别:男"}));
}

// The forced rows leave the ranking, marked and without q; the others are
// ranked again over themselves alone. A row forced for the second group
// counts its K of N.
TEST(ForcedFeatures, SetApartFromTheRankedRows) {
  std::vector<FeatureStat> rows = {
      featureStatOf("缺:土", 0, 24, 40, 200), featureStatOf("日主:甲", 8, 24, 20, 200),
      featureStatOf("性别:女", 24, 24, 100, 200), featureStatOf("性别:男", 0, 24, 100, 200),
      featureStatOf("缺:金", 0, 24, 30, 200)};
  rankByQ(rows);
  ConditionPanel panel;
  set(panel, Group::ChartElements, 1, "土", "不固定", "非0");
  panel.infoTexts[static_cast<size_t>(InfoField::Gender)] = "女";
  const std::vector<FeatureStat> forced = setForcedApart(rows, forcedFeatures(panel));
  std::set<std::string> forcedNames, rankedNames;
  for (const FeatureStat& row : forced) {
    forcedNames.insert(row.feature);
    EXPECT_TRUE(row.forced);
    EXPECT_TRUE(std::isnan(row.q));
  }
  for (const FeatureStat& row : rows) rankedNames.insert(row.feature);
  EXPECT_EQ(forcedNames, (std::set<std::string>{"缺:土", "性别:女", "性别:男"}));
  EXPECT_EQ(rankedNames, (std::set<std::string>{"日主:甲", "缺:金"}));
  std::vector<FeatureStat> alone = {featureStatOf("日主:甲", 8, 24, 20, 200),
                                    featureStatOf("缺:金", 0, 24, 30, 200)};
  rankByQ(alone);
  ASSERT_EQ(rows.size(), 2u);
  for (size_t r = 0; r < 2; ++r) {
    EXPECT_EQ(rows[r].feature, alone[r].feature);
    EXPECT_DOUBLE_EQ(rows[r].q, alone[r].q);
  }
  // Forced on the second group: 缺:土 for all of them, none of the first.
  std::vector<FeatureStat> groups = {groupStatOf("缺:土", 0, 24, 30, 30)};
  ConditionPanel second;
  set(second, Group::ChartElements, 1, "土", "不固定", "0");
  EXPECT_EQ(setForcedApart(groups, {}, forcedFeatures(second)).size(), 1u);
  EXPECT_TRUE(groups.empty());
  // A row the conditions name but the counts contradict stays ranked.
  std::vector<FeatureStat> odd = {featureStatOf("缺:土", 1, 24, 40, 200)};
  EXPECT_TRUE(setForcedApart(odd, forcedFeatures(panel)).empty());
  EXPECT_EQ(odd.size(), 1u);
}

// Every chart a query lets through has every feature its conditions force,
// over random charts and one row of each kind at a time.
TEST(ForcedFeatures, EveryMatchHasThem) {
  std::mt19937 random(20250601);
  const char* const stems[] = {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"};
  const char* const branches[] = {"子", "丑", "寅", "卯", "辰", "巳",
                                  "午", "未", "申", "酉", "戌", "亥"};
  Workspace workspace;
  workspace.records.writeTitles();
  for (int n = 0; n < 600; ++n) {
    ChartRecord record;
    std::string chart;
    for (int p = 0; p < 4; ++p) {
      const int stem = static_cast<int>(random() % 10);
      const int branch = static_cast<int>(random() % 6) * 2 + stem % 2;
      chart += (p ? " " : "") + std::string(stems[stem]) + branches[branch];
    }
    record[kChartField] = chart;
    record[kGenderField] = n % 2 ? "男" : "女";
    workspace.records.appendRecord(record);
  }
  workspace.index.build(workspace.records);
  TarnelCalculator calculator;
  struct Row {
    Group group;
    const char* subject;
    const char* position;
    const char* count;
    RevealOption reveal;
  };
  const Row rows[] = {{Group::Stems, "丙", "日干", "非0", {}},
                      {Group::Branches, "午", "月支", "非0", {}},
                      {Group::ChartTenGods, "正官", "天干", "非0", {}},
                      {Group::ChartTenGods, "偏官", "不固定", "非0", RevealOption::Revealed},
                      {Group::ChartTenGods, "正财", "不固定", ">=1", RevealOption::Rooted},
                      {Group::HiddenTenGods, "偏印", "不固定", ">=1", {}},
                      {Group::HiddenTenGods, "食神", "月柱", "非0", {}},
                      {Group::ChartElements, "水", "不固定", "0", {}},
                      {Group::Shensha, "驿马", "日柱", "非0", {}},
                      {Group::Shensha, "华盖", "不固定", ">=1", {}},
                      {Group::Relations, "地支六冲", "不固定", ">=1", {}},
                      {Group::Relations, "三合", "年月日", "非0", {}},
                      {Group::Stages, "帝旺", "月支", "非0", {}}};
  ChartFeatures source(calculator, false, ChartFeatures::Reading::DecomposeEveryChart);
  const auto reader = source.newReader();
  for (const Row& row : rows) {
    ConditionPanel panel;
    set(panel, row.group, 1, row.subject, row.position, row.count);
    panel.row(row.group, 1).reveal = row.reveal;
    const ForcedFeatures both = forcedFeatures(panel);
    const auto& forced = both.present;
    ASSERT_EQ(forced.size(), 1u) << row.subject;
    const int id = chartFeatureId(*forced.begin());
    ASSERT_GE(id, 0) << gbk::toUtf8(*forced.begin());
    struct : MessagePort, TabSwitcher {
      void showMessage(std::string_view, MessageKind, bool) override {}
      void switchToTab(int) override {}
    } quiet;
    QueryPorts ports{quiet, quiet};
    runQuery(workspace, panel, calculator, ports);
    EXPECT_GT(workspace.results.recordCount(), 0u) << row.subject;
    for (size_t r = 1; r <= workspace.results.recordCount(); ++r) {
      const RecordView match = workspace.results.recordAt(r);
      EXPECT_TRUE(reader->read(match.field(kChartField), match.field(kGenderField)).test(id))
          << gbk::toUtf8(*forced.begin()) << " "
          << gbk::toUtf8(std::string(match.field(kChartField)));
    }
  }
}

}  // namespace
}  // namespace bazi
