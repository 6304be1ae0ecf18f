// Births as people type them and collections write them: what each reads as,
// or why it does not.

#include "calendar/birth_text.h"

#include <gtest/gtest.h>

#include <string>

#include "text/gbk_codec.h"
#include "typed_births.h"

namespace bazi::calendar {
namespace {

using testing::kNoDates;
using testing::kTypedBirths;
using testing::TypedBirth;

std::string gbkOf(const char8_t* utf8) {
  return gbk::fromUtf8(reinterpret_cast<const char*>(utf8));
}

TEST(BirthText, TypedBirths) {
  for (const TypedBirth& c : kTypedBirths) {
    const BirthReading reading = readBirthText(gbkOf(c.text));
    if (c.stored[0] == '\0') {
      EXPECT_FALSE(reading.ok()) << c.name;
      EXPECT_EQ(problemText(reading), gbkOf(c.reason)) << c.name;
      EXPECT_EQ(problemPhrase(reading), c.phrase) << c.name;
      EXPECT_EQ(understoodText(reading), "") << c.name;
      continue;
    }
    ASSERT_TRUE(reading.ok()) << c.name << ": " << problemPhrase(reading);
    EXPECT_EQ(storedBirthText(reading), c.stored) << c.name;
    EXPECT_EQ(understoodText(reading), gbkOf(c.understood)) << c.name;
    EXPECT_EQ(reading.hasTime(), std::string(c.stored).size() > 10) << c.name;
  }
}

TEST(BirthText, NoDates) {
  for (const char8_t* text : kNoDates) {
    const BirthReading reading = readBirthText(gbkOf(text));
    EXPECT_EQ(reading.problem, BirthProblem::NotADate) << gbk::toUtf8(gbkOf(text));
    EXPECT_EQ(problemPhrase(reading), "not a date-time");
  }
}

TEST(BirthText, BytesThatAreNoTextDoNotRead) {
  // A lead byte at the end, a four-byte character, a NUL inside, a digit run
  // longer than any form, more parts than any form.
  for (const std::string& text :
       {std::string("2001-06-29 02:3\x81"), std::string("2001-06-29\x81\x30\x81\x30"),
        std::string("2001-06-29\0 02:30", 17), std::string("198803151030150000"),
        std::string("1-2-3-4-5-6-7-8-9-10-11-12-13-14")}) {
    EXPECT_EQ(readBirthText(text).problem, BirthProblem::NotADate);
  }
}

TEST(BirthText, WeekdaysOfKnownDates) {
  EXPECT_EQ(weekdayOf({1970, 1, 1}), 4);
  EXPECT_EQ(weekdayOf({1949, 10, 1}), 6);
  EXPECT_EQ(weekdayOf({1600, 1, 1}), 6);
  EXPECT_EQ(weekdayOf({2400, 12, 31}), 0);
}

}  // namespace
}  // namespace bazi::calendar
