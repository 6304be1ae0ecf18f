// Finding people by name: whole characters only, GB18030 four-byte names
// included, and any field when asked.

#include "workspace/record_find.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace bazi {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// 𠀀 (U+20000) and 𠀁 (U+20001) in GB18030: four bytes each.
constexpr char kRare1[] = "\x95\x32\x82\x36";
constexpr char kRare2[] = "\x95\x32\x82\x37";

RecordTable tableOf(std::initializer_list<std::pair<std::string, std::string>> people) {
  RecordTable table;
  for (const auto& [name, remark] : people) {
    ChartRecord record;
    record[0] = name;
    record[25] = remark;
    table.appendRecord(record);
  }
  return table;
}

TEST(RecordFind, NamesMatchAsWholeCharacters) {
  const RecordTable table = tableOf({{std::string("王") + kRare1, ""},
                                     {std::string(kRare2) + "明", ""},
                                     {"李四", "王某的朋友"},
                                     {"\xB0\xA1\xB0", ""}});  // 啊 and a stray lead byte
  EXPECT_THAT(findRecords(table, kRare1, FindScope::Name), ElementsAre(1));
  EXPECT_THAT(findRecords(table, std::string(" ") + kRare2 + "明　", FindScope::Name),
              ElementsAre(2));
  EXPECT_THAT(findRecords(table, "王", FindScope::Name), ElementsAre(1));
  EXPECT_THAT(findRecords(table, "王", FindScope::AnyField), ElementsAre(1, 3));
  // The last byte of 王 and the first of 𠀀 make no character of their own.
  EXPECT_THAT(findRecords(table, "\xF5\x95", FindScope::Name), IsEmpty());
  EXPECT_THAT(findRecords(table, "\xA1\xB0", FindScope::Name), IsEmpty());
  EXPECT_THAT(findRecords(table, "  ", FindScope::Name), ElementsAre(1, 2, 3, 4));
}

}  // namespace
}  // namespace bazi
