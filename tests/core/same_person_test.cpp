// A record saved again is found by its name and birth, as the window asks
// before it keeps a second copy of someone.

#include "workspace/same_person.h"

#include <gtest/gtest.h>

#include <optional>

namespace bazi {
namespace {

ChartRecord person(const std::string& name, const std::string& birth) {
  ChartRecord record;
  record[0] = name;
  record[kBirthField] = birth;
  record[kChartField] = "辛巳 甲午 癸亥 癸丑";
  return record;
}

struct SamePersonCase {
  const char* name;
  ChartRecord record;
  size_t skip;
  std::optional<size_t> found;
};

TEST(SamePerson, FindsTheRecordWithTheSameNameAndBirth) {
  RecordTable table;
  table.appendRecord(person("张三", "2001-06-29 02:30"));
  table.appendRecord(person("李四", "1988-03-15 10:30"));
  table.appendRecord(person("", "1990-01-01"));
  table.appendRecord(person("李四", "1988-03-15 10:30"));
  const SamePersonCase cases[] = {
      {"same name and birth", person("张三", "2001-06-29 02:30"), 0, 1},
      {"blanks around them", person(" 张三　", "2001-06-29 02:30 "), 0, 1},
      {"another birth", person("张三", "2001-06-29 03:30"), 0, std::nullopt},
      {"another name", person("张四", "2001-06-29 02:30"), 0, std::nullopt},
      {"the first of two", person("李四", "1988-03-15 10:30"), 0, 2},
      {"itself skipped", person("李四", "1988-03-15 10:30"), 2, 4},
      {"only itself", person("张三", "2001-06-29 02:30"), 1, std::nullopt},
      {"no name", person("", "1990-01-01"), 0, std::nullopt},
      {"a blank name", person("　", "1990-01-01"), 0, std::nullopt},
  };
  for (const SamePersonCase& c : cases) {
    EXPECT_EQ(samePersonRecord(table, c.record, c.skip), c.found) << c.name;
  }
}

TEST(SamePerson, TwoRecordsAreOnePersonByNameAndBirthAlone) {
  ChartRecord moved = person("张三", "2001-06-29 02:30");
  moved[6] = "广州";
  EXPECT_TRUE(samePerson(person("张三", "2001-06-29 02:30"), moved));
  EXPECT_FALSE(samePerson(person("张三", "2001-06-29 02:30"), person("张三", "2001-06-29")));
  EXPECT_FALSE(samePerson(person("", "2001-06-29"), person("", "2001-06-29")));
}

}  // namespace
}  // namespace bazi
