// The shape of RecordTable and ResultTable: a title row, the records, one
// empty trailing row, and the fixed widths of the narrow columns.

#include "records/record_table.h"

#include <gtest/gtest.h>

#include <string>

#include "text/gbk_codec.h"

namespace bazi {
namespace {

std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

ChartRecord recordNamed(const std::string& name) {
  ChartRecord record;
  for (int k = 0; k < kFieldCount; ++k) record[k] = name + "/" + std::to_string(k);
  return record;
}

TEST(ColumnTitles, AreTheTwentySixTitlesInOrder) {
  const char8_t* expected[kFieldCount] = {
      u8"姓名",      u8"性别",      u8"阳历生日",  u8"阴历生日",  u8"闰月",         u8"八字",
      u8"籍贯",      u8"学历",      u8"性格",      u8"仪表",      u8"兄弟姐妹数量", u8"结婚时间",
      u8"对象属相",  u8"婚姻状态",  u8"子女数量",  u8"职业1",     u8"职业2",        u8"职业3",
      u8"流年事件1", u8"流年事件2", u8"流年事件3", u8"流年事件4", u8"流年事件5",    u8"简历",
      u8"保留",      u8"备注"};
  for (int k = 0; k < kFieldCount; ++k) {
    EXPECT_EQ(gbk::toUtf8(ColumnTitles[k]), utf8(expected[k])) << "column " << k;
  }
  EXPECT_EQ(ColumnTitles[0], "\xD0\xD5\xC3\xFB");  // GBK bytes of 姓名
  EXPECT_EQ(gbk::toUtf8(ColumnTitles[kChartField]), utf8(u8"八字"));
}

TEST(ChartTable, EmptyTableHasTwoRowsAndNoRecords) {
  RecordTable table;
  EXPECT_EQ(table.rowCount(), 2u);
  EXPECT_EQ(table.recordCount(), 0u);
  EXPECT_FALSE(table.hasTitles());
  for (int k = 0; k < kFieldCount; ++k) {
    EXPECT_EQ(table.cell(0, k), "");
    EXPECT_EQ(table.cell(1, k), "");
  }
}

TEST(ChartTable, AppendsGoBeforeOneEmptyTrailingRow) {
  RecordTable table;
  for (int n = 1; n <= 3; ++n) {
    table.appendRecord(recordNamed("r" + std::to_string(n)));
    EXPECT_EQ(table.rowCount(), static_cast<size_t>(n) + 2);
    EXPECT_EQ(table.recordCount(), static_cast<size_t>(n));
    for (int k = 0; k < kFieldCount; ++k) EXPECT_EQ(table.cell(n + 1, k), "");
  }
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(table.recordAt(n).toRecord(), recordNamed("r" + std::to_string(n)));
    EXPECT_EQ(table.cell(n, 25), "r" + std::to_string(n) + "/25");
  }
}

TEST(ChartTable, TitlesGoIntoRowZeroOfBothTables) {
  RecordTable records;
  ResultTable results;
  records.writeTitles();
  results.writeTitles();
  for (int k = 0; k < kFieldCount; ++k) {
    EXPECT_EQ(records.cell(0, k), ColumnTitles[k]);
    EXPECT_EQ(results.cell(0, k), records.cell(0, k));
  }
  RecordTable partly;
  partly.writeTitle(3);
  EXPECT_TRUE(partly.hasTitles());
  EXPECT_EQ(partly.cell(0, 3), ColumnTitles[3]);
  EXPECT_EQ(partly.cell(0, 4), "");
}

TEST(ChartTable, ResetEmptiesEveryCellTitlesIncluded) {
  RecordTable table;
  table.writeTitles();
  table.appendRecord(recordNamed("a"));
  table.resetTable();
  EXPECT_EQ(table.rowCount(), 2u);
  EXPECT_EQ(table.recordCount(), 0u);
  EXPECT_FALSE(table.hasTitles());
  EXPECT_EQ(table.cell(0, 0), "");
  EXPECT_EQ(table.cell(1, 0), "");
  table.appendRecord(recordNamed("b"));
  EXPECT_EQ(table.recordAt(1).toRecord(), recordNamed("b"));
}

TEST(ChartTable, EmptyAndBlankFieldsStayAsTheyAre) {
  ChartRecord record;
  record[0] = "   ";
  record[1] = "\xA1\xA1";  // a full-width blank
  record[2] = "";
  record[3] = " a\tb \r\n";
  record[25] = std::string("x\0y", 3);
  RecordTable table;
  table.appendRecord(record);
  EXPECT_EQ(table.recordAt(1).toRecord(), record);
}

// A reader hands an empty field as a view without any bytes behind it (a null
// pointer); storing it must not copy from there (the sanitizer build checks).
TEST(ChartTable, FieldsWithoutBytesBehindThemAreStoredEmpty) {
  std::array<std::string_view, kFieldCount> fields{};
  fields[0] = "a";
  RecordTable table;
  table.appendRecord(fields);
  EXPECT_EQ(table.recordAt(1).field(0), "a");
  EXPECT_EQ(table.recordAt(1).field(1), "");
  EXPECT_EQ(table.recordAt(1).field(25), "");
}

TEST(ChartTable, ColumnWidthsAreSetByApply) {
  RecordTable table;
  for (int k = 0; k < kFieldCount; ++k) EXPECT_EQ(table.columnWidth(k), kDefaultColumnWidth);
  table.applyColumnWidths();
  const std::pair<int, int> narrow[] = {{1, 30}, {4, 30}, {5, 120}, {10, 30}, {12, 30}, {14, 30}};
  for (int k = 0; k < kFieldCount; ++k) {
    int expected = 60;
    for (const auto& [column, width] : narrow) {
      if (column == k) expected = width;
    }
    EXPECT_EQ(table.columnWidth(k), expected) << "column " << k;
  }
  EXPECT_EQ(kDefaultRowHeight, 24);
}

TEST(ChartTable, ManyAndLargeRecordsKeepTheirTexts) {
  RecordTable table;
  const int count = 40000;  // some 10 MiB: more than one storage chunk
  for (int n = 1; n <= count; ++n) {
    ChartRecord record = recordNamed(std::to_string(n));
    record[23] = std::string(200, static_cast<char>('a' + n % 26));
    table.appendRecord(record);
  }
  ChartRecord huge = recordNamed("huge");
  huge[24] = std::string(9u << 20, 'h');  // larger than a chunk
  table.appendRecord(huge);
  table.appendRecord(recordNamed("after"));

  ASSERT_EQ(table.recordCount(), static_cast<size_t>(count) + 2);
  for (int n : {1, 2, count / 2, count - 1, count}) {
    EXPECT_EQ(table.cell(n, 0), std::to_string(n) + "/0");
    EXPECT_EQ(table.cell(n, 23), std::string(200, static_cast<char>('a' + n % 26)));
  }
  EXPECT_EQ(table.recordAt(count + 1).toRecord(), huge);
  EXPECT_EQ(table.recordAt(count + 2).toRecord(), recordNamed("after"));
}

// Every text shorter than 192 bytes keeps the short header; one of 192 bytes
// or more makes the whole record take the long one.
TEST(ChartTable, RecordsEitherSideOfTheShortHeaderKeepTheirTexts) {
  for (const size_t text : {size_t{191}, size_t{192}, size_t{193}, size_t{254}, size_t{255},
                            size_t{256}, size_t{70000}}) {
    RecordTable table;
    ChartRecord record = recordNamed("edge");
    record[0] = std::string(text, 'x');
    record[23] = std::string(text, 'y');
    for (int copy = 0; copy < 3; ++copy) table.appendRecord(record);
    table.appendRecord(table.recordAt(1));
    for (size_t r = 1; r <= table.recordCount(); ++r) {
      EXPECT_EQ(table.recordAt(r).toRecord(), record) << text << " record " << r;
    }
  }
}

// Every record reads back byte for byte, whatever its texts hold.
TEST(ChartTable, OddTextsReadBackAsStored) {
  const std::string gb18030Only = "\x95\x32\x82\x36\x81\x30\x81\x30";
  const struct {
    const char* name;
    ChartRecord record;
  } kCases[] = {
      {"blank and empty fields", {" ", "", "  \t", "", "", "甲子 乙丑 丙寅 丁卯",
                                  "",  "", "",     "", "", "",
                                  "",  "", "",     "", "", "",
                                  "",  "", "",     "", "", "",
                                  "",  ""}},
      {"a chart not written the usual way", {"某人", "男",   "1990-01-01 00:00",
                                             "",     "",     "甲子乙丑  丙寅丁卯 ",
                                             "北京", "本科", "",
                                             "",     "",     "",
                                             "",     "",     "",
                                             "",     "",     "",
                                             "",     "",     "",
                                             "",     "",     "早年读书，",
                                             "",     "备注"}},
      {"characters only GB18030 has",
       {gb18030Only, gb18030Only, gb18030Only, "", "", gb18030Only, "", "",
        "",          "",          "",          "", "", "",          "", "",
        "",          "",          "",          "", "", "",          "", gb18030Only + gb18030Only,
        "",          gb18030Only}},
      {"texts three and four bytes long",
       {"abc", "abcd", "abc", "abcd", "abcd", "abc", "", "", "", "", "", "", "",
        "",    "",     "",    "",     "",     "",    "", "", "", "", "", "", "abcde"}},
  };
  ChartRecord everyLength;  // lengths that carry over every byte of the header's sums
  for (int k = 0; k < kFieldCount; ++k) {
    everyLength[k] = std::string(static_cast<size_t>(191 - k * 3), static_cast<char>('a' + k));
  }
  for (const auto& c : kCases) {
    RecordTable table;
    table.appendRecord(everyLength);
    EXPECT_EQ(table.recordAt(1).toRecord(), everyLength);
    table.resetTable();
    for (int n = 0; n < 5; ++n) {
      table.appendRecord(c.record);
      table.appendRecord(recordNamed(std::to_string(n)));
    }
    for (size_t r = 1; r <= table.recordCount(); r += 2) {
      EXPECT_EQ(table.recordAt(r).toRecord(), c.record) << c.name << " record " << r;
      EXPECT_EQ(table.recordAt(r + 1).toRecord(), recordNamed(std::to_string(r / 2))) << c.name;
    }
  }
}

// Records on either side of a chunk's end, and those edited in after many
// more, read back whole.
TEST(ChartTable, RecordsAcrossChunksAndEditsKeepTheirTexts) {
  RecordTable table;
  const int count = 200000;
  const auto recordOf = [](int n) {
    ChartRecord record = recordNamed(std::to_string(n % 7));
    record[0] = std::to_string(n);
    record[23] = std::string(150, static_cast<char>('a' + n % 26)) + std::to_string(n);
    return record;
  };
  for (int n = 1; n <= count; ++n) table.appendRecord(recordOf(n));
  ASSERT_GT(table.storedBytes(), size_t{20} << 20);  // more than two chunks
  ChartRecord edited = recordOf(5);
  edited[0] = "edited";
  table.replaceRecord(3, std::array<std::string_view, kFieldCount>{});
  std::array<std::string_view, kFieldCount> fields;
  for (int k = 0; k < kFieldCount; ++k) fields[k] = edited[k];
  table.replaceRecord(2, fields);
  table.insertRecord(1, fields);
  ASSERT_EQ(table.recordCount(), static_cast<size_t>(count) + 1);
  EXPECT_EQ(table.recordAt(1).toRecord(), edited);
  EXPECT_EQ(table.recordAt(3).toRecord(), edited);
  EXPECT_EQ(table.recordAt(4).toRecord(), ChartRecord{});
  for (int n = 4; n <= count; ++n) {
    ASSERT_EQ(table.recordAt(n + 1).toRecord(), recordOf(n)) << n;
  }
}

// Texts that recur in a column are kept once and coded: in the length byte
// for a column's first entries, in two bytes after them, and whole once the
// column's entries are all taken or its texts stop recurring.
TEST(ChartTable, RecurringTextsReadBackThroughTheirCodes) {
  RecordTable table;
  const int count = 150000;
  const auto recordOf = [](int n) {
    ChartRecord record;
    record[0] = std::to_string(n % 100);           // short texts: a hundred, two bytes at most
    record[3] = "lunar " + std::to_string(n / 2);  // each twice: more than the codes
    record[6] = std::string(n % 3, 'p');           // "", "p", "pp"
    record[11] = std::to_string(n);                // never recurs
    record[23] = n < 80000 ? std::to_string(n) : std::to_string(n % 50);  // recurs too late
    record[25] = "note " + std::to_string(n % 300);
    return record;
  };
  size_t plainBytes = 0;
  for (int n = 0; n < count; ++n) {
    const ChartRecord record = recordOf(n);
    for (const std::string& text : record) plainBytes += text.size();
    table.appendRecord(record);
  }
  for (int n = 0; n < count; ++n) {
    ASSERT_EQ(table.recordAt(static_cast<size_t>(n) + 1).toRecord(), recordOf(n)) << n;
  }
  EXPECT_LT(table.storedBytes(), plainBytes + size_t{count} * kFieldCount);  // the headers
  // Copies, edits and sharing read the same texts.
  ResultTable copies;
  copies.appendRecord(table.recordAt(7));
  copies.appendRecord(table.recordAt(count));
  EXPECT_EQ(copies.recordAt(1).toRecord(), recordOf(6));
  EXPECT_EQ(copies.recordAt(2).toRecord(), recordOf(count - 1));
  table.resetTable();
  table.appendRecord(recordOf(1));
  EXPECT_EQ(copies.recordAt(2).toRecord(), recordOf(count - 1));
}

TEST(ChartTable, EqualRecordsOfDifferentTablesHaveTheSameTexts) {
  RecordTable first;
  first.appendRecord(recordNamed("a"));
  first.appendRecord(recordNamed("a"));
  RecordTable second;
  second.appendRecord(recordNamed("a"));
  second.appendRecord(recordNamed("b"));
  EXPECT_TRUE(sameTexts(first.recordAt(2), second.recordAt(1)));
  EXPECT_FALSE(sameTexts(first.recordAt(2), second.recordAt(2)));
}

TEST(ChartTable, AppendingAViewMakesAFullCopy) {
  RecordTable records;
  records.appendRecord(recordNamed("chart"));
  ResultTable results;
  results.appendRecord(records.recordAt(1));
  records.resetTable();
  records.appendRecord(recordNamed("other"));
  EXPECT_EQ(results.recordAt(1).toRecord(), recordNamed("chart"));
}

// Results list the records of the table they were found in. They must stay as
// they were when that table is emptied and loaded again, grows, or is gone.
TEST(ChartTable, SharedRecordsOutliveWhatBecomesOfTheirTable) {
  ResultTable results;
  {
    RecordTable records;
    for (const char* name : {"a", "b", "c"}) records.appendRecord(recordNamed(name));
    const size_t picked[] = {3, 1};
    results.appendShared(records, picked);
    records.resetTable();
    records.appendRecord(recordNamed("other"));
    const size_t again[] = {1};
    results.appendShared(records, again);
    for (int n = 0; n < 40000; ++n) records.appendRecord(recordNamed(std::string(300, 'x')));
  }
  ASSERT_EQ(results.recordCount(), 3u);
  EXPECT_EQ(results.recordAt(1).toRecord(), recordNamed("c"));
  EXPECT_EQ(results.recordAt(2).toRecord(), recordNamed("a"));
  EXPECT_EQ(results.recordAt(3).toRecord(), recordNamed("other"));
}

// A table listing another's records may itself be listed, and emptied.
TEST(ChartTable, SharedRecordsCanBeSharedOnAndReset) {
  RecordTable records;
  records.appendRecord(recordNamed("a"));
  ResultTable first;
  const size_t one[] = {1};
  first.appendShared(records, one);
  first.appendRecord(recordNamed("own"));
  ResultTable second;
  const size_t both[] = {2, 1};
  second.appendShared(first, both);
  records.resetTable();
  first.resetTable();
  EXPECT_EQ(first.recordCount(), 0u);
  ASSERT_EQ(second.recordCount(), 2u);
  EXPECT_EQ(second.recordAt(1).toRecord(), recordNamed("own"));
  EXPECT_EQ(second.recordAt(2).toRecord(), recordNamed("a"));
}

}  // namespace
}  // namespace bazi
