// The matches written as CSV carry their records' birth details, so that an
// import of the file gives them back; a table none of whose records has
// details is written as it always was.

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "chart_import.h"
#include "records/record_table.h"
#include "records/table_csv.h"
#include "text/gbk_codec.h"

namespace bazi {
namespace {

ChartTable namedRecords(int count) {
  ChartTable table;
  table.writeTitles();
  for (int i = 1; i <= count; ++i) {
    ChartRecord record;
    record[0] = "名" + std::to_string(i);
    record[kChartField] = "甲子 乙丑 丙寅 丁卯";
    table.appendRecord(record);
  }
  return table;
}

BirthDetails detailsOf(const char* place, const char* zone, const char* grade) {
  BirthDetails details;
  details[kPlaceDetail] = place;
  details[kZoneDetail] = zone;
  details[kGradeDetail] = grade;
  return details;
}

TEST(ResultsCsv, DetailsGoAlongAndComeBackThroughAnImport) {
  const ChartTable table = namedRecords(3);
  const std::map<std::string, BirthDetails> kept = {
      {"名1", detailsOf("纽约", "America/New_York", "B")},
      {"名3", detailsOf("香港", "Asia/Hong_Kong", "AA")}};
  const DetailsOfRecord details = [&](RecordView record) -> const BirthDetails* {
    const auto found = kept.find(std::string(record.field(0)));
    return found == kept.end() ? nullptr : &found->second;
  };
  std::ostringstream csv;
  ASSERT_TRUE(writeTableCsv(table, csv, details));

  std::map<std::string, BirthDetails> imported;
  std::string last;
  const DetailsSink sink = [&](const BirthDetails& row) { imported[last] = row; };
  const ChartImport report =
      importChartCsv(csv.str(), {false, false, nullptr, &sink, nullptr},
                     [&](const auto& fields) { last = gbk::fromUtf8(fields[0]); });
  ASSERT_TRUE(report.complete());
  EXPECT_EQ(report.records, 3u);
  EXPECT_EQ(imported, kept);
}

TEST(ResultsCsv, WithoutDetailsTheTableIsWrittenAsBefore) {
  const ChartTable table = namedRecords(2);
  std::ostringstream plain;
  ASSERT_TRUE(writeTableCsv(table, plain));
  std::ostringstream none;
  ASSERT_TRUE(writeTableCsv(table, none, [](RecordView) { return nullptr; }));
  EXPECT_EQ(none.str(), plain.str());
  EXPECT_EQ(plain.str().find(gbk::toUtf8(DetailTitles[kPlaceDetail])), std::string::npos);
}

}  // namespace
}  // namespace bazi
