// The row checks of an import, apart from any file: what is handed on, what
// is named, and when the import counts as complete.

#include "chart_import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart_filler.h"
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

// A row of a name, a 阳历生日 and a 八字 (UTF-8), the other fields empty.
std::string personRow(const char* birth, const std::string& chartUtf8) {
  std::string row = "someone";
  for (int k = 1; k < kFieldCount; ++k) {
    row += ",";
    if (k == kBirthField) row += birth;
    if (k == kChartField) row += chartUtf8;
  }
  return row + "\n";
}

// Casting names the rows whose 八字 is not their birth's chart, and the
// births written in China's summer time, whose hour may be one too late.
TEST(ChartImport, CastingNamesChartsThatDisagreeAndBirthsInSummerTime) {
  ChartFiller filler;
  const std::string cast = gbk::toUtf8("辛巳 甲午 癸亥 癸丑");
  const Imported out = import(
      personRow("2001-06-29 02:30", cast) +                                    // agrees
          personRow("2001-06-29 02:30", gbk::toUtf8("辛巳 甲午 癸亥 甲寅")) +  // another hour
          personRow("1988-06-01 10:30", "") +                                  // summer time, cast
          personRow("1988-06-01", "") +                                        // a date alone
          personRow("1990-07-01 08:00", gbk::toUtf8("庚午 壬午 丁卯 甲辰")) +
          personRow("2001-06-29 02:30", gbk::toUtf8("胡说八道")),  // named once, elsewhere
      {.lenient = false, .skipBad = false, .filler = &filler});
  EXPECT_EQ(out.report.records, 6u);
  ASSERT_EQ(out.report.disagreeing.count(), 1u);
  const RowIssue& disagreeing = out.report.disagreeing.listed()[0];
  EXPECT_EQ(disagreeing.line, 3u);
  EXPECT_EQ(disagreeing.cast, cast);
  EXPECT_EQ(rowIssueText(disagreeing),
            gbk::toUtf8("line 3: the 八字 \"辛巳 甲午 癸亥 甲寅\" is not the chart its 阳历生日 "
                        "casts, \"辛巳 甲午 癸亥 癸丑\""));
  ASSERT_EQ(out.report.summerTime.count(), 2u);
  EXPECT_EQ(out.report.summerTime.listed()[0].line, 4u);
  EXPECT_EQ(out.report.summerTime.listed()[1].line, 6u);
  EXPECT_EQ(out.report.summerTime.listed()[1].text, "1990-07-01 08:00");

  // Summer time taken off by the cast is not named.
  calendar::ClockOptions summerTimeOff;
  summerTimeOff.summerTime = true;
  ChartFiller offFiller({.clock = summerTimeOff});
  const Imported off = import(personRow("1988-06-01 10:30", ""),
                              {.lenient = false, .skipBad = false, .filler = &offFiller});
  EXPECT_EQ(off.report.summerTime.count(), 0u);
  // Without casting nothing is checked.
  EXPECT_EQ(import(personRow("2001-06-29 02:30", gbk::toUtf8("辛巳 甲午 癸亥 甲寅")))
                .report.disagreeing.count(),
            0u);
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

// Why a text is no spreadsheet comes as a problem the window words, with
// the line and the number it names.
TEST(ChartImport, AWrongTitleOrAnOpenQuoteIsNoSpreadsheet) {
  struct Case {
    const char* name;
    std::string text;
    SheetProblem problem;
    size_t line;
    size_t number;
  };
  std::string wrongTitle = gbk::toUtf8(ColumnTitles[0]) + ",sex";
  for (int k = 2; k < kFieldCount; ++k) wrongTitle += "," + gbk::toUtf8(ColumnTitles[k]);
  wrongTitle += "\n";
  const Case cases[] = {
      {"too few titles", "a,b\n", SheetProblem::TitleFields, 1, 2},
      {"wrong title", wrongTitle + rowWithChart(""), SheetProblem::WrongTitle, 1, 2},
      {"open quote", titleRow() + rowWithChart("") + "\"open," + rowWithChart("", 25),
       SheetProblem::QuoteNotClosed, 3, 0},
      {"text after a quote", titleRow() + "\"a\"b," + rowWithChart("", 25),
       SheetProblem::TextAfterQuote, 2, 0},
      {"empty", "", SheetProblem::NoTitleRow, 0, 0},
      {"UTF-16",
       std::string("\xFF\xFE"
                   "a\0",
                   4),
       SheetProblem::Utf16, 0, 0},
  };
  for (const Case& c : cases) {
    try {
      importChartCsv(c.text, {}, [](const auto&) {});
      ADD_FAILURE() << c.name << ": taken for a spreadsheet";
    } catch (const ChartImportError& e) {
      EXPECT_EQ(e.problem(), c.problem) << c.name << ": " << e.what();
      EXPECT_EQ(e.line(), c.line) << c.name;
      EXPECT_EQ(e.number(), c.number) << c.name;
    }
  }
}

// A row whose bytes are not in the file's encoding is a bad row of its own,
// named with its line and field; the file's encoding comes from its mark or
// its title row, and the other rows are read in it as they stand.
TEST(ChartImport, ARowInAnotherEncodingIsNamedAndTheRestReadAsTheFileIs) {
  const std::string name = gbk::toUtf8("张三");   // UTF-8
  const std::string gbName = "\xD5\xC5\xC8\xFD";  // 张三 in GB18030
  const auto row = [](const std::string& first) {
    std::string text = first;
    for (int k = 1; k < kFieldCount; ++k) text += ",x";
    return text + "\n";
  };
  struct Case {
    const char* name;
    std::string text;
    const char* encoding;
    std::vector<std::string> handedOn;  // the first field of each row handed on, UTF-8
    size_t badLine;                     // 0: no bad row
    size_t badField;
  };
  const Case cases[] = {
      {"a GB18030 row in a UTF-8 file",
       titleRow() + row(name) + row(gbName) + row(name),
       "UTF-8",
       {name, name},
       3,
       1},
      {"bytes of no encoding in a UTF-8 file",
       titleRow() + row(name) + row("\xFF\xFEx"),
       "UTF-8",
       {name},
       3,
       1},
      {"a bad row in a marked file",
       "\xEF\xBB\xBF" + titleRow() + row(gbName) + row(name),
       "UTF-8 with BOM",
       {name},
       2,
       1},
      {"a GB18030 file",
       gbk::fromUtf8(titleRow()) + row(gbName) + row(gbName),
       "GB18030",
       {name, name},
       0,
       0},
      {"bytes of no character in a GB18030 file",
       gbk::fromUtf8(titleRow()) + row(gbName) +
           row("a\x80"
               "b") +
           row(gbName),
       "GB18030",
       {name, name},
       3,
       1},
      {"a four-byte code beyond Unicode in a GB18030 file",
       gbk::fromUtf8(titleRow()) + row("\xFE\x39\xFE\x39"),
       "GB18030",
       {},
       2,
       1},
  };
  for (const Case& c : cases) {
    std::vector<std::string> handedOn;
    const ChartImport report =
        importChartCsv(c.text, {.lenient = false, .skipBad = true},
                       [&handedOn](const auto& record) { handedOn.emplace_back(record[0]); });
    EXPECT_EQ(report.encoding, c.encoding) << c.name;
    EXPECT_EQ(handedOn, c.handedOn) << c.name;
    if (c.badLine == 0) {
      EXPECT_EQ(report.bad.count(), 0u) << c.name;
      continue;
    }
    ASSERT_EQ(report.bad.count(), 1u) << c.name;
    const RowIssue& bad = report.bad.listed()[0];
    EXPECT_EQ(bad.kind, RowIssueKind::Encoding) << c.name;
    EXPECT_EQ(bad.line, c.badLine) << c.name;
    EXPECT_EQ(bad.field, c.badField) << c.name;
  }
}

// No text holds a NUL: such a row is refused, naming the field.
TEST(ChartImport, ARowHoldingANulIsABadRow) {
  std::string row = rowWithChart("");
  row.insert(row.find(',', row.find(',') + 1), std::string(1, '\0'));
  const Imported out = import(rowWithChart("") + row);
  ASSERT_EQ(out.report.bad.count(), 1u);
  EXPECT_EQ(rowIssueText(out.report.bad.listed()[0]), "line 3: field 2 holds a NUL character");
  EXPECT_FALSE(out.report.complete());
}

}  // namespace
}  // namespace bazi
