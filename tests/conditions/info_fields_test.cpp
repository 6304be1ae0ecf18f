// The information fields: blanks, whole-character keywords, and the filter
// over a record's own fields.

#include "conditions/info_fields.h"

#include <gtest/gtest.h>

#include <string>

#include "records/record_table.h"

namespace bazi {
namespace {

// "耙健" is B0 D2 BD A1: the trailing byte of 耙 and the leading byte of 健
// together are D2 BD, the bytes of "医".
constexpr const char* kStraddlesDoctor = "耙健";

struct TrimCase {
  const char* name;
  std::string text;
  std::string trimmed;
};

TEST(TrimBlanks, DropsAsciiAndFullWidthBlanksAtBothEnds) {
  const TrimCase cases[] = {
      {"nothing to trim", "医生", "医生"},
      {"ascii blanks", " \t女 \r\n", "女"},
      {"full-width blanks", "\xA1\xA1硕士\xA1\xA1", "硕士"},
      {"blanks inside stay", " 大 专 ", "大 专"},
      {"all blank", " \xA1\xA1\t", ""},
      {"empty", "", ""},
      // 啊 is B0 A1; followed by a stray A1 the last two bytes read A1 A1,
      // which is no full-width blank in this text.
      {"A1 A1 across characters", "啊\xA1", "啊\xA1"},
      {"stray lead byte kept", "\xA1\xA1\xB0", "\xB0"},
  };
  for (const TrimCase& c : cases) EXPECT_EQ(trimBlanks(c.text), c.trimmed) << c.name;
}

struct ContainsCase {
  const char* name;
  std::string text;
  std::string keyword;
  bool found;
};

TEST(ContainsCharacters, FindsKeywordsOnlyAsWholeCharacters) {
  const ContainsCase cases[] = {
      {"at the start", "医生", "医", true},
      {"at the end", "中医", "医", true},
      {"whole text", "教师", "教师", true},
      {"absent", "教师", "医", false},
      {"longer than the text", "医", "医生", false},
      {"across two characters", kStraddlesDoctor, "医", false},
      {"after a false start", std::string(kStraddlesDoctor) + "医", "医", true},
      {"ascii inside a double-byte character", "\x81\x41", "A", false},  // 丄
      {"ascii beside Chinese", "IT职员", "IT", true},
      {"digit inside a four-byte character", "\x95\x32\x82\x36", "2", false},
      {"four-byte character itself", "甲\x95\x32\x82\x36乙", "\x95\x32\x82\x36", true},
      {"ends inside a character", "\xB0\xA1", "\xB0", false},
  };
  for (const ContainsCase& c : cases) {
    EXPECT_EQ(containsCharacters(c.text, c.keyword), c.found) << c.name;
  }
}

TEST(InfoFieldSet, DashAndBlanksAreNotSet) {
  for (const char* text : {"-", "", "   ", "\xA1\xA1", " - ", "\xA1\xA1-\t"}) {
    EXPECT_FALSE(infoFieldSet(text)) << text;
  }
  for (const char* text : {"男", " 医生 ", "--", "硕士"}) EXPECT_TRUE(infoFieldSet(text)) << text;
}

// A record with the information columns: 性别 1, 学历 7, 职业 15–17, 流年事件 18–22.
ChartRecord person(std::string sex, std::string education, std::array<std::string, 3> jobs,
                   std::array<std::string, 5> events) {
  ChartRecord record;
  record[1] = std::move(sex);
  record[7] = std::move(education);
  for (int k = 0; k < 3; ++k) record[15 + k] = jobs[k];
  for (int k = 0; k < 5; ++k) record[18 + k] = events[k];
  return record;
}

using InfoTexts = std::array<const char*, kInfoFieldCount>;  // panel texts, InfoField order

ConditionPanel panelWith(const InfoTexts& texts) {
  ConditionPanel panel;
  for (int k = 0; k < kInfoFieldCount; ++k) panel.infoTexts[k] = texts[k];
  return panel;
}

struct FilterCase {
  const char* name;
  InfoTexts fields;
  int conditions;
  bool matches;
};

TEST(InfoFilter, TestsTheRecordsOwnFields) {
  RecordTable table;
  table.appendRecord(
      person(" 女\xA1\xA1", "硕士", {"教师", "", "兼职医生"}, {"", "", "", "", "2010年出国"}));
  const RecordView record = table.recordAt(1);
  const FilterCase cases[] = {
      {"nothing set", {"-", "-", "-", "-", "-", "-", "-", "-", "-", "-"}, 0, true},
      {"sex, blanks around the record's",
       {"女", "-", "-", "-", "-", "-", "-", "-", "-", "-"},
       1,
       true},
      {"other sex", {"男", "-", "-", "-", "-", "-", "-", "-", "-", "-"}, 1, false},
      {"education typed", {"-", " 硕士 ", "-", "-", "-", "-", "-", "-", "-", "-"}, 1, true},
      {"education is compared whole",
       {"-", "硕", "-", "-", "-", "-", "-", "-", "-", "-"},
       1,
       false},
      {"keyword in the third occupation",
       {"-", "-", "医生", "-", "-", "-", "-", "-", "-", "-"},
       1,
       true},
      {"keyword from any occupation combo",
       {"-", "-", "-", "-", "教", "-", "-", "-", "-", "-"},
       1,
       true},
      {"two keywords both present",
       {"-", "-", "教师", "医", "-", "-", "-", "-", "-", "-"},
       2,
       true},
      {"one of two keywords missing",
       {"-", "-", "教师", "律师", "-", "-", "-", "-", "-", "-"},
       2,
       false},
      {"event in the fifth field", {"-", "-", "-", "-", "-", "出国", "-", "-", "-", "-"}, 1, true},
      {"occupations are not events",
       {"-", "-", "-", "-", "-", "教师", "-", "-", "-", "-"},
       1,
       false},
      {"all together", {"女", "硕士", "教师", "医", "-", "出国", "2010", "-", "-", "-"}, 6, true},
      {"blank fields test nothing",
       {" ", "\xA1\xA1", "", "-", "-", "-", "-", "-", "-", " "},
       0,
       true},
  };
  for (const FilterCase& c : cases) {
    const ConditionPanel panel = panelWith(c.fields);
    const InfoFilter filter(panel);
    EXPECT_EQ(filter.conditionCount(), c.conditions) << c.name;
    EXPECT_EQ(panel.conditionCount(), c.conditions) << c.name;
    EXPECT_EQ(filter.matches(record), c.matches) << c.name;
  }
}

TEST(InfoFilter, KeywordAcrossTwoCharactersOfARecordIsNotFound) {
  RecordTable table;
  table.appendRecord(person("男", "", {kStraddlesDoctor, "", ""}, {}));
  const InfoFilter doctor(panelWith({"-", "-", "医", "-", "-", "-", "-", "-", "-", "-"}));
  EXPECT_FALSE(doctor.matches(table.recordAt(1)));
}

}  // namespace
}  // namespace bazi
