// The texts of the loaded records an information combo suggests: trimmed,
// most frequent first, none of the combo's own items, at most as many as asked.

#include "conditions/info_suggestions.h"

#include <gtest/gtest.h>

namespace bazi {
namespace {

ChartRecord withTexts(const char* education, const char* job1, const char* job3,
                      const char* event5) {
  ChartRecord record;
  record[7] = education;
  record[15] = job1;
  record[17] = job3;
  record[22] = event5;
  return record;
}

TEST(ValuesFound, MostFrequentFirstAfterTheListItems) {
  RecordTable records;
  records.writeTitles();
  records.appendRecord(withTexts("MBA", "教师", "", "出国"));
  records.appendRecord(withTexts(" 研究生 ", "教师", "医生", "  "));
  records.appendRecord(withTexts("研究生", "厨师", "教师", "中彩票"));
  records.appendRecord(withTexts("MBA", "", "厨师", "中彩票"));
  records.appendRecord(withTexts("硕士", "-", "司机", "中彩票"));
  EXPECT_EQ(valuesFound(records, InfoField::Education, 10),
            (std::vector<std::string>{"MBA", "研究生"}));  // 硕士 is an item; ties as met
  EXPECT_EQ(valuesFound(records, InfoField::Occupation2, 10),
            (std::vector<std::string>{"教师", "厨师", "司机"}));  // 医生 is an item
  EXPECT_EQ(valuesFound(records, InfoField::Occupation2, 1), (std::vector<std::string>{"教师"}));
  EXPECT_EQ(valuesFound(records, InfoField::Event3, 10),
            (std::vector<std::string>{"中彩票"}));  // 出国 is an item
}

}  // namespace
}  // namespace bazi
