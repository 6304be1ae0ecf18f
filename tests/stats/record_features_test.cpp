// Record features: the record's own texts, trimmed, each counted once.

#include "stats/record_features.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conditions/info_fields.h"
#include "records/record_table.h"

namespace bazi {
namespace {

struct TrimCase {
  const char* name;
  std::string text;
  std::string trimmed;
};

const TrimCase kTrimCases[] = {
    {"ASCII blanks at both ends", " \t本科\r\n ", "本科"},
    {"full-width spaces at both ends", "　本科　", "本科"},
    {"blanks inside stay", " 大 专 ", "大 专"},
    {"only blanks", " 　 ", ""},
    {"empty", "", ""},
    // 啊 is B0 A1; the pair A1 B0 after it is not a full-width space.
    {"A1 A1 across two characters is no space", "\xB0\xA1\xA1\xB0", "\xB0\xA1\xA1\xB0"},
    {"a trailing full-width space after a character ending in A1", "\xB0\xA1\xA1\xA1", "\xB0\xA1"},
};

TEST(RecordTexts, TrimmedOfWholeBlankCharactersOnly) {
  for (const TrimCase& c : kTrimCases) EXPECT_EQ(trimBlanks(c.text), c.trimmed) << c.name;
}

struct RecordCase {
  const char* name;
  std::string sex, education, marriage, job1, job2, job3;
  std::vector<std::string> features;  // prefix and text
};

const RecordCase kRecordCases[] = {
    {"every family once",
     "男",
     "本科",
     "已婚",
     "医生",
     "",
     "",
     {"性别:男", "学历:本科", "婚姻状态:已婚", "职业:医生"}},
    {"blanks trimmed, empty texts skipped",
     " 女　",
     "　",
     " 离异 ",
     "",
     " ",
     "",
     {"性别:女", "婚姻状态:离异"}},
    {"an occupation in two fields counts once",
     "",
     "",
     "",
     "律师",
     " 律师",
     "教师",
     {"职业:律师", "职业:教师"}},
    {"a sex other than 男 or 女 is no feature", "-", "", "", "", "", "", {}},
    {"nor is a longer text", "男性", "", "", "", "", "", {}},
};

std::vector<std::string> featuresOf(const RecordCase& c) {
  ChartRecord record;
  record[1] = c.sex;
  record[7] = c.education;
  record[13] = c.marriage;
  record[15] = c.job1;
  record[16] = c.job2;
  record[17] = c.job3;
  ChartTable table;
  table.appendRecord(record);
  const RecordFeatures features = recordFeatures(table.recordAt(1));
  std::vector<std::string> names;
  for (size_t k = 0; k < features.count; ++k) {
    names.push_back(std::string(recordFamilyPrefix(features.items[k].family)) +
                    std::string(features.items[k].text));
  }
  return names;
}

TEST(RecordFeatures, AreTheRecordsOwnTexts) {
  for (const RecordCase& c : kRecordCases) EXPECT_EQ(featuresOf(c), c.features) << c.name;
}

}  // namespace
}  // namespace bazi
