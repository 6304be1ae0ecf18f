// The spreadsheet import shared by bazi-db import and the window: which rows
// reach the sink, cast how, and what the report says of the others, the same
// on one thread and on two.

#include "records/sheet_import.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/gbk_codec.h"

namespace bazi {
namespace {

using ::testing::ElementsAre;
using ::testing::Field;

// The test's literals are GBK; the spreadsheet's texts UTF-8.
std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

std::string titleRow() {
  std::string row;
  for (int k = 0; k < kFieldCount; ++k) {
    if (k > 0) row += ',';
    row += gbk::toUtf8(ColumnTitles[k]);
  }
  return row + "\n";
}

// A row of `count` fields: the name, the solar birth, then `chart` as 八字.
std::string row(const std::string& name, const std::string& birth, const std::string& chart,
                int count = kFieldCount) {
  std::vector<std::string> fields(static_cast<size_t>(count));
  if (count > 0) fields[0] = name;
  if (count > 2) fields[2] = birth;
  if (count > 5) fields[5] = chart;
  std::string out;
  for (size_t k = 0; k < fields.size(); ++k) out += (k ? "," : "") + fields[k];
  return out + "\n";
}

class CollectingSink : public SheetSink {
 public:
  void add(const RecordFields& utf8) override {
    names.emplace_back(utf8[0]);
    charts.emplace_back(utf8[5]);
    if (failAt != 0 && names.size() == failAt) throw std::runtime_error("disk full");
  }
  std::vector<std::string> names;
  std::vector<std::string> charts;
  size_t failAt = 0;
};

class SheetImport : public ::testing::TestWithParam<unsigned> {
 protected:
  SheetOptions options(BadRows bad, bool cast) const {
    SheetOptions o;
    o.badRows = bad;
    o.castCharts = cast;
    o.threads = GetParam();
    return o;
  }
};

TEST_P(SheetImport, RefusedRowsAreLeftOutAndListedUncastRowsImported) {
  const std::string text = titleRow() + row("a", "2001-06-29 02:30", "") +
                           row("b", "", "", 25) +                         // line 3: refused
                           row("c", "not a date", "") +                   // imported uncast
                           row("d", "", "") +                             // no birth
                           row("e", "1990-01-01 12:00", utf8(u8"甲子 甲子 甲子 甲子")) +  // kept as it is
                           row("f", "", "", 27);                          // line 7: refused
  CollectingSink sink;
  const SheetReport report =
      importSheet(decodeSheet(text), options(BadRows::Refuse, true), sink);
  EXPECT_THAT(sink.names, ElementsAre("a", "c", "d", "e"));
  EXPECT_EQ(sink.charts[0], utf8(u8"辛巳 甲午 癸亥 癸丑"));
  EXPECT_EQ(sink.charts[3], utf8(u8"甲子 甲子 甲子 甲子"));
  EXPECT_EQ(report.imported, 4u);
  EXPECT_EQ(report.castCharts, 1u);
  EXPECT_THAT(report.refusedRows, ElementsAre(Field(&RowProblem::line, 3), Field(&RowProblem::line, 7)));
  EXPECT_EQ(report.refusedRows[1].fields, 27u);
  ASSERT_EQ(report.uncastRows.size(), 2u);
  EXPECT_EQ(report.uncastRows[0].line, 4u);
  EXPECT_EQ(report.uncastRows[0].kind, RowProblem::Kind::UnreadableBirth);
  EXPECT_EQ(report.uncastRows[1].kind, RowProblem::Kind::NoBirth);
}

TEST_P(SheetImport, ManyRowsArriveInOrderInBothEncodings) {
  std::string text = titleRow();
  for (int i = 0; i < 3000; ++i) text += row(utf8(u8"張") + std::to_string(i), "", "");
  CollectingSink sink;
  ChartTable copies;
  const SheetText gb = decodeSheet(gbk::fromUtf8(text));
  EXPECT_EQ(gb.encoding, "GB18030");
  const SheetReport report = importSheet(gb, options(BadRows::Stop, false), sink, nullptr, &copies);
  ASSERT_EQ(report.imported, 3000u);
  EXPECT_EQ(sink.names[2999], utf8(u8"張2999"));
  ASSERT_EQ(copies.recordCount(), 3000u);
  EXPECT_EQ(copies.recordAt(3000).field(0), "張2999");
}

TEST_P(SheetImport, StopsAtTheFirstBadRowOrAtTheSinksFailure) {
  const std::string text = titleRow() + row("a", "", "") + row("b", "", "", 3);
  CollectingSink sink;
  try {
    importSheet(decodeSheet(text), options(BadRows::Stop, false), sink);
    FAIL() << "a short row was taken";
  } catch (const FieldCountError& e) {
    EXPECT_EQ(e.line(), 3u);
    EXPECT_EQ(e.fields(), 3u);
  }
  std::string many = titleRow();
  for (int i = 0; i < 5000; ++i) many += row("x", "", "");
  CollectingSink failing;
  failing.failAt = 1200;
  EXPECT_THROW(importSheet(decodeSheet(many), options(BadRows::Stop, false), failing),
               std::runtime_error);
  EXPECT_EQ(failing.names.size(), 1200u) << "no row after the failure";
}

TEST_P(SheetImport, AdjustPadsAndCutsAndChecksOnlyTheTitlesPresent) {
  std::string titles = titleRow();
  titles = titles.substr(0, titles.rfind(',')) + "\n";  // 25 titles
  const std::string text = titles + row("a", "", "", 3) + row("b", "", "", 30);
  CollectingSink sink;
  const SheetReport report = importSheet(decodeSheet(text), options(BadRows::Adjust, false), sink);
  EXPECT_EQ(report.imported, 2u);
  EXPECT_EQ(report.adjustedRows, 2u);
  EXPECT_EQ(report.firstAdjustedLine, 2u);
  EXPECT_THROW(importSheet(decodeSheet(titles), options(BadRows::Refuse, false), sink),
               std::runtime_error);
}

INSTANTIATE_TEST_SUITE_P(Threads, SheetImport, ::testing::Values(1u, 2u));

}  // namespace
}  // namespace bazi
