// A record keeps its half through an export to CSV and an import back.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "chart_import.h"
#include "records/record_table.h"
#include "records/table_csv.h"
#include "stats/held_out_half.h"
#include "text/gbk_codec.h"

namespace bazi {
namespace {

TEST(HeldOutHalf, SurvivesExportAndImport) {
  ChartTable table;
  table.writeTitles();
  // A name outside GBK (four bytes in GB18030), blanks around the texts, a
  // comma and a quote for the CSV, and plain records.
  const std::string rare = gbk::fromUtf8(reinterpret_cast<const char*>(u8"𠀀明"));
  for (int i = 0; i < 60; ++i) {
    ChartRecord record;
    record[0] = i == 0 ? rare : i == 1 ? " 张\"三\", " : "名" + std::to_string(i);
    record[kBirthField] = "19" + std::to_string(40 + i) + "-03-0" + std::to_string(1 + i % 9);
    record[kChartField] = i % 3 == 0 ? "　甲子 乙丑 丙寅 丁卯 " : "庚申 辛酉 庚辰";
    record[7] = "本科";
    table.appendRecord(record);
  }
  std::ostringstream csv;
  ASSERT_TRUE(writeTableCsv(table, csv));
  std::vector<Half> imported;
  const ChartImport report = importChartCsv(csv.str(), {}, [&](const auto& fields) {
    imported.push_back(halfOf(gbk::fromUtf8(fields[0]), gbk::fromUtf8(fields[kBirthField]),
                              gbk::fromUtf8(fields[kChartField])));
  });
  EXPECT_TRUE(report.complete());
  ASSERT_EQ(imported.size(), table.recordCount());
  for (size_t r = 1; r <= table.recordCount(); ++r) {
    EXPECT_EQ(imported[r - 1], halfOf(table.recordAt(r))) << r;
  }
}

}  // namespace
}  // namespace bazi
