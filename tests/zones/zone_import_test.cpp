// An import's rows with a 时区, through the system's tz database: a birth is
// cast from its zone's clock as bazi-db cast --zone casts it, and a zone the
// database does not know makes the row bad instead of being kept.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar/birth_text.h"
#include "calendar/chart_caster.h"
#include "chart_filler.h"
#include "chart_import.h"
#include "system_time_zones.h"
#include "text/gbk_codec.h"

namespace bazi {
namespace {

using calendar::ChartCaster;
using zones::SystemTimeZones;

std::string sheetWithZones(const std::vector<std::pair<std::string, std::string>>& births) {
  std::string sheet;
  for (int k = 0; k < kFieldCount; ++k) sheet += (k ? "," : "") + gbk::toUtf8(ColumnTitles[k]);
  sheet += "," + gbk::toUtf8(DetailTitles[kZoneDetail]) + "\n";
  for (const auto& [birth, zone] : births) {
    for (int k = 0; k < kFieldCount; ++k) sheet += (k ? "," : "") + (k == kBirthField ? birth : "");
    sheet += "," + zone + "\n";
  }
  return sheet;
}

struct Imported {
  ChartImport report;
  std::vector<std::string> charts;  // GBK
};

Imported importWithZones(const std::string& sheet, const SystemTimeZones& zones, bool skipBad) {
  ChartFiller filler({}, &zones);
  const DetailsSink details = [](const BirthDetails&) {};
  Imported out;
  out.report = importChartCsv(
      sheet, {false, skipBad, &filler, &details, &zones},
      [&out](const auto& record) { out.charts.push_back(gbk::fromUtf8(record[kChartField])); });
  return out;
}

std::string castOnBeijingClock(const char* birth) {
  ChartCaster caster;
  return caster.cast(calendar::readBirthText(birth))->text();
}

// 01:30 on Seoul's summer-time clock is 00:30 of its standard time: 子, where
// the Beijing clock's 01:30 is 丑.
TEST(ZoneImport, ARowsBirthIsCastOnItsZonesClock) {
  const SystemTimeZones zones;
  const Imported imported = importWithZones(
      sheetWithZones({{"1988-06-01 01:30", "Asia/Seoul"}, {"1988-06-01 01:30", ""}}), zones, false);
  ASSERT_EQ(imported.report.bad.count(), 0u);
  EXPECT_EQ(imported.report.filledCharts, 2u);
  ASSERT_EQ(imported.charts.size(), 2u);
  EXPECT_EQ(imported.charts[0], "戊辰 丁巳 丁亥 庚子");
  EXPECT_EQ(imported.charts[1], castOnBeijingClock("1988-06-01 01:30"));
  EXPECT_NE(imported.charts[1], imported.charts[0]);
}

TEST(ZoneImport, AZoneTheDatabaseDoesNotKnowMakesTheRowBad) {
  const SystemTimeZones zones;
  const Imported imported = importWithZones(
      sheetWithZones({{"1988-06-01 01:30", "Asia/Shangai"}, {"1990-01-01 12:00", "Asia/Shanghai"}}),
      zones, true);
  ASSERT_EQ(imported.report.bad.count(), 1u);
  const RowIssue& issue = imported.report.bad.listed().front();
  EXPECT_EQ(issue.kind, RowIssueKind::BadDetail);
  EXPECT_EQ(issue.line, 2u);
  EXPECT_EQ(issue.field, static_cast<size_t>(kFieldCount) + 1);
  EXPECT_EQ(issue.text, "Asia/Shangai");
  ASSERT_EQ(imported.charts.size(), 1u);  // the other row, skipped past the bad one
  EXPECT_EQ(imported.charts[0], castOnBeijingClock("1990-01-01 12:00"));
}

// A filler without the database cannot read a zone's clock: the row keeps no
// chart and says why, rather than being cast on the Beijing clock.
TEST(ZoneImport, WithoutTheDatabaseARowWithAZoneIsNotFilled) {
  ChartFiller filler;
  const DetailsSink details = [](const BirthDetails&) {};
  std::vector<std::string> charts;
  const ChartImport report =
      importChartCsv(sheetWithZones({{"1988-06-01 01:30", "Asia/Seoul"}}),
                     {false, false, &filler, &details, nullptr},
                     [&](const auto& record) { charts.emplace_back(record[kChartField]); });
  EXPECT_EQ(report.unfilledCharts, 1u);
  ASSERT_EQ(charts.size(), 1u);
  EXPECT_EQ(charts[0], "");
}

}  // namespace
}  // namespace bazi
