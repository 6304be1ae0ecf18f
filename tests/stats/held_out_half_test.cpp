// The held-out half: known digests of the key, blanks, balance, independence
// from the chart, and stability under edits of the other fields.

#include "stats/held_out_half.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "records/record_table.h"

namespace bazi {
namespace {

std::string hexOf(const std::array<uint8_t, 32>& digest) {
  std::string hex;
  char two[3];
  for (const uint8_t byte : digest) {
    std::snprintf(two, sizeof two, "%02x", byte);
    hex += two;
  }
  return hex;
}

// Digests from `printf 'NAME\x1fBIRTH\x1fCHART' | sha256sum`.
struct HashCase {
  const char* label;
  const char* name;
  const char* birth;
  const char* chart;
  const char* sha256;
  Half half;
};

const HashCase kHashCases[] = {
    {"FourPillars", "张三", "1990-05-01 08:30", "庚午 辛巳 庚辰 庚辰",
     "cac313908d2c14f96c191ae0e0bc39e2e568735b760984f60a0a79eac31fdf41", Half::Exploration},
    {"AllEmpty", "", "", "", "b8c9e440ead3ddaccf7cc7e879d512a263272270df2d5504c0c3d1f85d16f9d9",
     Half::Exploration},
    {"ThreePillarsNoBirth", "李四", "", "甲子乙丑丙寅",
     "543a07a19d42c05557427071fa193814be353d06ceb2fadf4dc6fb566175d76e", Half::Exploration},
    {"NoChartOdd", "钱4", "1980-01-04", "",
     "0715bf2c7fb3c382c6f99ea04060b68b2d6c1a35e633eb5baaf890bea53ed3d3", Half::Validation},
    {"NoChartOddHighByte", "钱7", "1980-01-07", "",
     "fb7a9b592d846c41f6d81e7872fca8e2e5143a9eb30506389f486a9fff6028d2", Half::Validation},
    {"BlanksTrimmed", " \t张三　", "1990-05-01 08:30\r\n", "　庚午 辛巳 庚辰 庚辰 ",
     "cac313908d2c14f96c191ae0e0bc39e2e568735b760984f60a0a79eac31fdf41", Half::Exploration},
};

class HalfDigest : public ::testing::TestWithParam<HashCase> {};

TEST_P(HalfDigest, MatchesSha256sumOfTheKey) {
  const HashCase& c = GetParam();
  EXPECT_EQ(hexOf(sha256Of(halfKeyOf(c.name, c.birth, c.chart))), c.sha256);
  EXPECT_EQ(halfOf(c.name, c.birth, c.chart), c.half);
}

INSTANTIATE_TEST_SUITE_P(Keys, HalfDigest, ::testing::ValuesIn(kHashCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(HalfKey, InnerBlanksStayAndFieldsAreJoinedByTheUnitSeparator) {
  EXPECT_EQ(halfKeyOf(" 甲 ", "1", "2"), std::string("\xE7\x94\xB2") +
                                             "\x1F"
                                             "1\x1F"
                                             "2");
  EXPECT_NE(halfOf("张三", "1990-05-01 08:30", "庚午 辛巳 庚辰 庚辰"),
            halfOf("张三", "1990-05-01 08:30", "庚午辛巳庚辰庚辰"))
      << "the blanks between pillars are part of the text";
}

const char* const kStems[] = {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"};
const char* const kBranches[] = {"子", "丑", "寅", "卯", "辰", "巳",
                                 "午", "未", "申", "酉", "戌", "亥"};

// Record i of a generated collection: a name, a birth and a chart whose day
// stem is kStems[i % 10].
ChartRecord generatedRecord(int i) {
  ChartRecord record;
  record[0] = "测试" + std::to_string(i);
  char birth[32];
  std::snprintf(birth, sizeof birth, "%04d-%02d-%02d %02d:%02d", 1920 + i % 90, 1 + i % 12,
                1 + i % 28, i % 24, i % 60);
  record[kBirthField] = birth;
  const auto pillar = [](int stem, int branch) {
    return std::string(kStems[stem % 10]) + kBranches[branch % 12];
  };
  const int day = i % 10;
  record[kChartField] = pillar(i / 7, i / 7) + " " + pillar(i / 3 + 2, i / 3) + " " +
                        pillar(day, day) + " " + pillar(i / 11, i / 11);
  record[kGenderField] = i % 2 == 0 ? "男" : "女";
  return record;
}

TEST(HalfBalance, TenThousandRecordsSplitWithinOnePercentOfHalfAndAlikeAcrossDayStems) {
  constexpr int kRecords = 10000;
  int exploration = 0;
  std::array<int, 10> ofStem{}, exploringOfStem{};
  for (int i = 0; i < kRecords; ++i) {
    const ChartRecord record = generatedRecord(i);
    const bool exploring =
        halfOf(record[0], record[kBirthField], record[kChartField]) == Half::Exploration;
    exploration += exploring;
    ++ofStem[i % 10];
    exploringOfStem[i % 10] += exploring;
  }
  EXPECT_NEAR(exploration / double(kRecords), 0.5, 0.01);
  // Per day stem about 1,000 records: three standard deviations are 0.047.
  for (int s = 0; s < 10; ++s) {
    EXPECT_NEAR(exploringOfStem[s] / double(ofStem[s]), 0.5, 0.05) << kStems[s];
  }
}

TEST(HalfStability, EditsOfTheOtherFieldsKeepTheHalf) {
  ChartTable table;
  table.writeTitles();
  for (int i = 0; i < 200; ++i) table.appendRecord(generatedRecord(i));
  ChartTable edited;
  edited.writeTitles();
  for (int i = 0; i < 200; ++i) {
    ChartRecord record = generatedRecord(i);
    for (int f = 0; f < kFieldCount; ++f) {
      if (f != 0 && f != kBirthField && f != kChartField) record[f] = "改过" + std::to_string(f);
    }
    edited.appendRecord(record);
  }
  for (size_t r = 1; r <= table.recordCount(); ++r) {
    EXPECT_EQ(halfOf(table.recordAt(r)), halfOf(edited.recordAt(r))) << r;
  }
}

TEST(HalfTables, TheTwoHalvesPartitionTheTableInItsOrder) {
  ChartTable table;
  table.writeTitles();
  for (int i = 0; i < 300; ++i) table.appendRecord(generatedRecord(i));
  const ChartTable exploration = recordsOfHalf(table, Half::Exploration);
  const ChartTable validation = recordsOfHalf(table, Half::Validation);
  EXPECT_EQ(exploration.recordCount() + validation.recordCount(), table.recordCount());
  EXPECT_GT(exploration.recordCount(), 0u);
  EXPECT_GT(validation.recordCount(), 0u);
  size_t e = 1, v = 1;
  for (size_t r = 1; r <= table.recordCount(); ++r) {
    const RecordView record = table.recordAt(r);
    const ChartTable& part = halfOf(record) == Half::Exploration ? exploration : validation;
    size_t& next = halfOf(record) == Half::Exploration ? e : v;
    EXPECT_EQ(part.recordAt(next++).block(), record.block()) << r;
  }
}

}  // namespace
}  // namespace bazi
