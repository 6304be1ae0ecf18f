// The row checks of an import, apart from any file: what is handed on, what
// is named, and when the import counts as complete.

#include "chart_import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/gbk_codec.h"

namespace bazi {
namespace {

std::string titleRow() {
  std::string row;
  for (int k = 0; k < kFieldCount; ++k) row += (k ? "," : "") + gbk::toUtf8(ColumnTitles[k]);
  return row + "\n";
}

std::string rowWithChart(const std::string& chartUtf8, int fields = kFieldCount) {
  std::string row;
  for (int k = 0; k < fields; ++k) row += (k ? "," : "") + (k == kChartField ? chartUtf8 : "x");
  return row + "\n";
}

struct Imported {
  ChartImport report;
  std::vector<std::string> charts;  // as handed on, UTF-8
};

Imported import(const std::string& rows, ChartImportOptions options = {}) {
  Imported out;
  out.report = importChartCsv(titleRow() + rows, options, [&out](const auto& record) {
    out.charts.emplace_back(record[kChartField]);
  });
  return out;
}

TEST(FourSexagenaryPillars, TheSixtyInFourPlaces) {
  struct Case {
    const char* chart;  // GBK
    bool pillars;
  };
  const Case cases[] = {
      {"甲子 乙丑 丙寅 丁卯", true},
      {"甲子乙丑丙寅丁卯", true},
      {"  癸亥 癸亥 癸亥 癸亥 ", true},
      {"甲丑 乙丑 丙寅 丁卯", false},  // a yang stem on a yin branch
      {"甲子 乙丑 丙寅", false},
      {"胡说八道", false},
      {"甲子 乙丑 丙寅 丁卯 戊辰", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isFourSexagenaryPillars(c.chart), c.pillars) << c.chart;
}

TEST(ChartImport, AfterABadRowNothingIsHandedOnButEveryRowIsChecked) {
  const Imported out = import(rowWithChart(gbk::toUtf8("甲子 乙丑 丙寅 丁卯")) +
                              rowWithChart("", 20) + rowWithChart("") + rowWithChart("", 30));
  EXPECT_FALSE(out.report.complete());
  EXPECT_EQ(out.charts.size(), 1u);
  ASSERT_EQ(out.report.bad.count(), 2u);
  EXPECT_EQ(out.report.bad.listed()[0].line, 3u);
  EXPECT_EQ(out.report.bad.listed()[0].fields, 20u);
  EXPECT_EQ(rowIssueText(out.report.bad.listed()[1]), "line 5: 30 fields, 26 expected");
}

TEST(ChartImport, SkippingHandsOnTheGoodRowsAndIsComplete) {
  const Imported out = import(rowWithChart("", 3) + rowWithChart("") + rowWithChart(""),
                              {.lenient = false, .skipBad = true, .filler = nullptr});
  EXPECT_TRUE(out.report.complete());
  EXPECT_TRUE(out.report.skipped);
  EXPECT_EQ(out.charts.size(), 2u);
  EXPECT_EQ(out.report.records, 2u);
}

TEST(ChartImport, OnlyTheFirstHundredIssuesAreListed) {
  std::string rows;
  for (int i = 0; i < 250; ++i) rows += rowWithChart(gbk::toUtf8("胡说八道"));
  const Imported out = import(rows);
  EXPECT_TRUE(out.report.complete());
  EXPECT_EQ(out.charts.size(), 250u);
  EXPECT_EQ(out.report.warnings.count(), 250u);
  ASSERT_EQ(out.report.warnings.listed().size(), kListedRowIssues);
  EXPECT_EQ(out.report.warnings.listed().back().line, 101u);
  EXPECT_EQ(out.report.warnings.listed().back().kind, RowIssueKind::NotFourPillars);
}

TEST(ChartImport, AWrongTitleOrAnOpenQuoteIsNoSpreadsheet) {
  EXPECT_THROW(importChartCsv("a,b\n", {}, [](const auto&) {}), ChartImportError);
  EXPECT_THROW(
      importChartCsv(titleRow() + "\"open," + rowWithChart("", 25), {}, [](const auto&) {}),
      ChartImportError);
  EXPECT_THROW(importChartCsv("", {}, [](const auto&) {}), ChartImportError);
}

}  // namespace
}  // namespace bazi
