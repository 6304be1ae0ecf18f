// The year of an event text.

#include "timing/event_year.h"

#include <gtest/gtest.h>

#include <string>

namespace bazi::timing {
namespace {

struct EventCase {
  const char* text;
  int year;  // 0: not dated
};

const EventCase kEvents[] = {
    {"1993年参军", 1993},
    {"1993", 1993},
    {"参军1993", 1993},
    {"１９９３年参军", 1993},
    {"一九九三年参军", 1993},
    {"二〇〇一年结婚", 2001},
    {"二○○一年结婚", 2001},
    {"二零零一年结婚", 2001},
    {"1993年参军，2001年结婚", 1993},
    {"一九九三年参军，2001年结婚", 1993},
    {"1993-1995在外地", 1993},
    {"1800年", 1800},
    {"2100年", 2100},
    // Years out of range are passed over for a later one.
    {"1799年出生，2001年结婚", 2001},
    {"2101年", 0},
    {"93年参军", 0},
    {"25岁结婚", 0},
    {"二十五岁结婚", 0},
    {"参军", 0},
    {"", 0},
    {"电话13912345678", 0},
    {"19931年", 0},
    {"一九九三九年", 0},
    // Digits of different kinds make no one number.
    {"19九三年", 0},
};

TEST(EventYear, Texts) {
  for (const EventCase& c : kEvents) EXPECT_EQ(eventYear(c.text), c.year) << c.text;
}

TEST(EventYear, WhereTheYearStands) {
  struct PlaceCase {
    const char* text;
    size_t begin;
    size_t end;
  };
  const PlaceCase kPlaces[] = {{"1993年参军", 0, 4},
                               {"参军1993", 4, 8},
                               {"在一九九三年参军", 2, 10},
                               {"93年参军，１９９３年", 10, 18}};
  for (const PlaceCase& c : kPlaces) {
    const EventYearPlace place = findEventYear(c.text);
    EXPECT_EQ(place.year, 1993) << c.text;
    EXPECT_EQ(place.begin, c.begin) << c.text;
    EXPECT_EQ(place.end, c.end) << c.text;
  }
  EXPECT_EQ(findEventYear("93年参军").year, 0);
}

TEST(EventYear, DigitBytesInsideACharacterAreNoDigits) {
  // GB18030 four-byte characters whose second and fourth bytes are '1' '9'
  // and '9' '3'.
  EXPECT_EQ(eventYear("\x81\x31\x81\x39\x81\x39\x81\x33"), 0);
  EXPECT_EQ(eventYear("\x81\x31\x81\x39"
                      "1993"),
            1993);
}

}  // namespace
}  // namespace bazi::timing
