#include "query/query_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "counting_calculator.h"
#include "records/labels.h"
#include "result_names.h"
#include "tarnel_calculator.h"

namespace bazi {
namespace {

using testing::resultNames;

struct Message {
  std::string text;
  MessageKind kind;
  bool owned;
};

class FakeWindow : public MessagePort, public TabSwitcher {
 public:
  void showMessage(std::string_view text, MessageKind kind, bool owned) override {
    messages.push_back({std::string(text), kind, owned});
  }
  void switchToTab(int index) override { tabs.push_back(index); }

  std::vector<Message> messages;
  std::vector<int> tabs;
};

ChartRecord chart(const std::string& name, const std::string& eightCharacters) {
  ChartRecord record;
  record[0] = name;
  record[kChartField] = eightCharacters;
  record[25] = "备注 " + name;
  return record;
}

class QueryRunTest : public ::testing::Test {
 protected:
  QueryRunTest() : counting(library) {}

  void load(const std::vector<ChartRecord>& records) {
    for (const auto& r : records) workspace.records.appendRecord(r);
  }
  // The calls counted are those of the walk that decomposes every chart; the
  // chart index gives the same matches (chart_index_test.cpp).
  void run() { outcome = runQuery(workspace, panel, counting, ports, kDecomposing); }
  // What the count label says after the run.
  std::string countText() const {
    return labels::queryCountText(outcome.conditionCount, outcome.matches);
  }
  static constexpr QueryThreading kDecomposing{1, 4096, false};

  TarnelCalculator library;
  testing::CountingCalculator counting;
  Workspace workspace;
  ConditionPanel panel;
  FakeWindow window;
  QueryPorts ports{window, window};
  QueryOutcome outcome;
};

// 甲 wood on the year stem, three metal characters in the second chart.
const ChartRecord kWoodChart = chart("一", "甲子乙丑丙寅丁卯");
const ChartRecord kMetalChart = chart("二", "庚申辛酉庚辰己卯");
const ChartRecord kWoodChart2 = chart("三", "甲寅 甲寅 丙午 戊子");

TEST_F(QueryRunTest, NoConditionShowsTitlesOnlyAndDecomposesNothing) {
  load({kWoodChart});
  workspace.results.appendRecord(kMetalChart);  // left from an earlier run
  run();
  EXPECT_EQ(workspace.results.rowCount(), 2u);
  EXPECT_EQ(workspace.results.cell(0, 5), ColumnTitles[5]);
  EXPECT_EQ(countText(), labels::queryCountText(0, 0));
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0].text, kNoConditionMessage);
  EXPECT_EQ(window.messages[0].kind, MessageKind::Notice);
  EXPECT_TRUE(window.messages[0].owned);
  EXPECT_TRUE(window.tabs.empty());
  EXPECT_EQ(counting.totalCalls(), 0);
  EXPECT_EQ(workspace.results.columnWidth(5), 120);
}

TEST_F(QueryRunTest, EmptyTableWithConditionFindsNothing) {
  setRowChoice(panel, Group::ChartElements, 1, RowField::Subject, "木");
  run();
  EXPECT_EQ(countText(), labels::queryCountText(1, 0));
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0].text, kNoMatchMessage);
  EXPECT_TRUE(window.messages[0].owned);
  EXPECT_EQ(counting.totalCalls(), 0);
  EXPECT_EQ(workspace.results.columnWidth(1), 30);
}

TEST_F(QueryRunTest, MatchesKeepTableOrderAndSwitchToResults) {
  load({kWoodChart, kMetalChart, kWoodChart2});
  setRowChoice(panel, Group::Stems, 1, RowField::Subject, "甲");
  setRowChoice(panel, Group::Stems, 1, RowField::Position, "年干");
  setRowChoice(panel, Group::Stems, 1, RowField::Count, "非0");
  run();
  EXPECT_EQ(resultNames(workspace), (std::vector<std::string>{"一", "三"}));
  EXPECT_EQ(workspace.results.rowCount(), 4u);
  EXPECT_EQ(workspace.results.recordAt(2).toRecord(), kWoodChart2);
  EXPECT_EQ(countText(), "条件数：1  符合数：2");
  EXPECT_TRUE(window.messages.empty());
  EXPECT_EQ(window.tabs, std::vector<int>{kResultsTab});
  EXPECT_EQ(counting.calls("element"), 3 * 20);  // every chart decomposed once

  // A second run is accepted and replaces the results.
  setRowChoice(panel, Group::Stems, 1, RowField::Subject, "庚");
  run();
  EXPECT_EQ(resultNames(workspace), std::vector<std::string>{"二"});
  EXPECT_EQ(workspace.results.rowCount(), 3u);
}

TEST_F(QueryRunTest, EveryRowMustHold) {
  load({kWoodChart, kMetalChart});
  setRowChoice(panel, Group::ChartElements, 1, RowField::Subject,
               "金");  // only the second chart has metal
  setRowChoice(panel, Group::ChartElements, 1, RowField::Count, "非0");
  setRowChoice(panel, Group::Branches, 1, RowField::Subject, "子");  // only the first has 子
  setRowChoice(panel, Group::Branches, 1, RowField::Count, "非0");
  run();
  EXPECT_TRUE(resultNames(workspace).empty());
  EXPECT_EQ(countText(), labels::queryCountText(2, 0));
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0].text, kNoMatchMessage);

  setRowChoice(panel, Group::Branches, 1, RowField::Subject, "酉");
  run();
  EXPECT_EQ(resultNames(workspace), std::vector<std::string>{"二"});
}

TEST_F(QueryRunTest, FailedPositionSkipsTheRestOfTheRow) {
  setRowChoice(panel, Group::ChartElements, 1, RowField::Subject, "金");
  setRowChoice(panel, Group::ChartElements, 1, RowField::Position, "年干");
  setRowChoice(panel, Group::ChartElements, 1, RowField::Count, "非0");
  setRowChoice(panel, Group::ChartElements, 1, RowField::Reveal, "透干");

  load({kWoodChart});  // year stem 甲 is wood: the position test fails
  run();
  EXPECT_EQ(counting.calls("stemElements"), 0);
  EXPECT_EQ(counting.calls("branchElements"), 0);

  workspace.records.resetTable();
  load({kMetalChart});  // year stem 庚 is metal: count and reveal run
  counting.reset();
  run();
  EXPECT_EQ(counting.calls("stemElements"), 1);
  EXPECT_EQ(resultNames(workspace), std::vector<std::string>{"二"});
}

ChartRecord withGender(ChartRecord record, const std::string& gender) {
  record[kGenderField] = gender;
  return record;
}

// 甲子 辛未 丁巳 乙巳: a man's 元辰 is 未 (the month), a woman's 巳 (day and hour).
TEST_F(QueryRunTest, ShenshaRowsReadTheRecordsGenderAndJoinTheOtherRows) {
  load({withGender(chart("男", "甲子 辛未 丁巳 乙巳"), "男"),
        withGender(chart("女", "甲子 辛未 丁巳 乙巳"), "女"),
        withGender(chart("无", "甲子 辛未 丁巳 乙巳"), ""), kMetalChart});
  setRowChoice(panel, Group::Shensha, 5, RowField::Subject, "元辰");
  setRowChoice(panel, Group::Shensha, 5, RowField::Count, "非0");
  run();
  EXPECT_EQ(resultNames(workspace), (std::vector<std::string>{"男", "女"}));

  setRowChoice(panel, Group::Shensha, 5, RowField::Position, "月柱");
  run();
  EXPECT_EQ(resultNames(workspace), std::vector<std::string>{"男"});

  // And-joined with a row of another group, evaluated before it.
  setRowChoice(panel, Group::Branches, 1, RowField::Subject, "未");
  setRowChoice(panel, Group::Branches, 1, RowField::Count, "0");
  counting.reset();
  run();
  EXPECT_EQ(countText(), labels::queryCountText(2, 0));
  EXPECT_TRUE(resultNames(workspace).empty());
  EXPECT_EQ(counting.calls("shenshaPillars"), 4);  // once per chart, whatever the other row found

  setRowChoice(panel, Group::Branches, 1, RowField::Count, "1");
  run();
  EXPECT_EQ(resultNames(workspace), std::vector<std::string>{"男"});
}

TEST_F(QueryRunTest, AMalformedChartIsNoChartNotRejected) {
  load({chart("空", ""), chart("短", "甲子乙")});
  setRowChoice(panel, Group::Stems, 1, RowField::Subject, "甲");
  setRowChoice(panel, Group::Stems, 1, RowField::Count, "0");
  run();
  // Neither is a chart: neither has a 甲, though "甲子乙" once kept one.
  EXPECT_EQ(resultNames(workspace), (std::vector<std::string>{"空", "短"}));
  EXPECT_EQ(counting.calls("element"), 2 * 20);
}

}  // namespace
}  // namespace bazi
