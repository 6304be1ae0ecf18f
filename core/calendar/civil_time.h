#pragma once
// Civil dates and clock times on the proleptic Gregorian calendar, and the
// second count that orders them. Every clock time of this unit is Beijing time
// (UTC+8) unless a name says otherwise.

#include <cstdint>

namespace bazi::calendar {

struct CivilDate {
  int year = 2000;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to 31
};

struct CivilDateTime {
  int year = 2000;
  int month = 1;
  int day = 1;
  int hour = 0;    // 0 to 23
  int minute = 0;  // 0 to 59
  int second = 0;  // 0 to 59

  CivilDate date() const { return {year, month, day}; }
};

// Days from 1970-01-01 (day 0) to the date.
int64_t daysFromCivil(int year, int month, int day);
inline int64_t daysFromCivil(const CivilDate& d) { return daysFromCivil(d.year, d.month, d.day); }

// The date of a day count.
CivilDate civilFromDays(int64_t days);

int daysInMonth(int year, int month);

// The day of the week: 0 Sunday, 1 Monday, …, 6 Saturday.
int weekdayOf(const CivilDate& date);

// Seconds from 1970-01-01 00:00 on the same clock; the instant of a clock
// time as one number.
int64_t secondsFromCivil(const CivilDateTime& t);
CivilDateTime civilFromSeconds(int64_t seconds);

// A count of seconds on the Beijing clock as a Julian Day of Universal Time.
double julianDayFromBeijingSeconds(double seconds);
double beijingSecondsFromJulianDay(double julianDayUt);

constexpr int64_t kSecondsPerDay = 86400;

}  // namespace bazi::calendar
