// The birth date-time forms collections use, and the ones refused.

#include "calendar/date_time_text.h"

#include <gtest/gtest.h>

namespace bazi::calendar {
namespace {

struct AcceptedCase {
  const char* text;
  CivilDateTime value;
};

const AcceptedCase kAccepted[] = {
    {"2001-06-29 02:30", {2001, 6, 29, 2, 30, 0}},
    {"2001/6/29 2:30", {2001, 6, 29, 2, 30, 0}},
    {"2001-06-29 02:30:15", {2001, 6, 29, 2, 30, 15}},
    {"2001/6/29 2:30:05", {2001, 6, 29, 2, 30, 5}},
    {"2001.6.29 14:30", {2001, 6, 29, 14, 30, 0}},
    {"2001-06-29T14:30", {2001, 6, 29, 14, 30, 0}},
    {"2001年6月29日2时30分", {2001, 6, 29, 2, 30, 0}},
    {"2001年06月29日 02时30分15秒", {2001, 6, 29, 2, 30, 15}},
    {"2001年6月29日23时", {2001, 6, 29, 23, 0, 0}},
    {"  2001-06-29   02:30 ", {2001, 6, 29, 2, 30, 0}},
    {"2000-02-29 00:00", {2000, 2, 29, 0, 0, 0}},
    {"1600-01-01 00:00", {1600, 1, 1, 0, 0, 0}},
    {"2400-12-31 23:59:59", {2400, 12, 31, 23, 59, 59}},
};

const char* const kRefused[] = {
    "",
    "2001-06-29",  // no time of day: no hour pillar
    "2001/6/29",
    "2001年6月29日",
    "2001-06-29 02",
    "2001-06-29 2:3",
    "2001-06-29 24:00",
    "2001-06-29 12:60",
    "2001-06-29 12:30:60",
    "2001-02-29 12:00",  // not a leap year
    "1900-02-29 12:00",
    "2001-13-01 12:00",
    "2001-00-10 12:00",
    "2001-06-00 12:00",
    "2001-06/29 12:00",  // mixed separators
    "2001.6/29 12:00",
    "2001.6.29",
    "01-06-29 12:00",
    "1599-12-31 23:59",  // outside the years cast
    "2401-01-01 00:00",
    "2001-06-29 02:30 x",
    "2001-06-29T",
    "六月二十九日",
};

TEST(DateTimeText, AcceptedForms) {
  for (const AcceptedCase& c : kAccepted) {
    const DateTimeReading reading = readDateTime(c.text);
    ASSERT_TRUE(reading.ok) << c.text << ": " << reading.error;
    EXPECT_EQ(secondsFromCivil(reading.value), secondsFromCivil(c.value)) << c.text;
  }
}

TEST(DateTimeText, RefusedForms) {
  for (const char* text : kRefused) {
    const DateTimeReading reading = readDateTime(text);
    EXPECT_FALSE(reading.ok) << text;
    EXPECT_FALSE(reading.error.empty()) << text;
  }
}

TEST(DateTimeText, ADateWithoutTimeSaysSo) {
  EXPECT_EQ(readDateTime("2001-06-29").error, "a date without a time of day");
}

// For putting dates in order a date alone is a date, at 00:00.
TEST(DateTimeText, ADateAloneWhereTheTimeIsOptional) {
  for (const char* text : {"2001-06-29", "2001/6/29", "2001.6.29", "2001年6月29日"}) {
    const DateTimeReading reading = readDateTime(text, TimeOfDay::Optional);
    ASSERT_TRUE(reading.ok) << text << ": " << reading.error;
    EXPECT_EQ(secondsFromCivil(reading.value), secondsFromCivil({2001, 6, 29, 0, 0, 0})) << text;
  }
  EXPECT_TRUE(readDateTime("2001-06-29 02:30", TimeOfDay::Optional).ok);
  EXPECT_FALSE(readDateTime("2001-02-29", TimeOfDay::Optional).ok);
  EXPECT_FALSE(readDateTime("2001-06", TimeOfDay::Optional).ok);
}

TEST(DateTimeText, WrittenBack) {
  EXPECT_EQ(dateTimeText({2001, 6, 29, 2, 30, 0}), "2001-06-29 02:30");
  EXPECT_EQ(dateTimeText({2001, 6, 29, 2, 30, 7}), "2001-06-29 02:30:07");
}

}  // namespace
}  // namespace bazi::calendar
