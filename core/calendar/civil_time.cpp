#include "calendar/civil_time.h"

namespace bazi::calendar {
namespace {

constexpr double kJulianDayOf1970 = 2440587.5;
constexpr double kBeijingOffsetSeconds = 8 * 3600;

int64_t floorDivide(int64_t value, int64_t divisor) {
  const int64_t q = value / divisor;
  return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? q - 1 : q;
}

}  // namespace

int64_t daysFromCivil(int year, int month, int day) {
  // Counts from 1 March of year 0, so that the leap day falls at the end.
  const int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
  const int64_t era = floorDivide(y, 400);
  const int64_t yearOfEra = y - era * 400;
  const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

CivilDate civilFromDays(int64_t days) {
  days += 719468;
  const int64_t era = floorDivide(days, 146097);
  const int64_t dayOfEra = days - era * 146097;
  const int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t mp = (5 * dayOfYear + 2) / 153;
  CivilDate d;
  d.day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  d.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  d.year = static_cast<int>(yearOfEra + era * 400 + (d.month <= 2 ? 1 : 0));
  return d;
}

int daysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

int weekdayOf(const CivilDate& date) {
  // 1970-01-01 was a Thursday.
  const int64_t r = (daysFromCivil(date) + 4) % 7;
  return static_cast<int>(r < 0 ? r + 7 : r);
}

int64_t secondsFromCivil(const CivilDateTime& t) {
  return daysFromCivil(t.year, t.month, t.day) * kSecondsPerDay + int64_t{t.hour} * 3600 +
         int64_t{t.minute} * 60 + t.second;
}

CivilDateTime civilFromSeconds(int64_t seconds) {
  const int64_t days = floorDivide(seconds, kSecondsPerDay);
  const int64_t rest = seconds - days * kSecondsPerDay;
  const CivilDate d = civilFromDays(days);
  return {d.year,
          d.month,
          d.day,
          static_cast<int>(rest / 3600),
          static_cast<int>(rest / 60 % 60),
          static_cast<int>(rest % 60)};
}

double julianDayFromBeijingSeconds(double seconds) {
  return kJulianDayOf1970 + (seconds - kBeijingOffsetSeconds) / kSecondsPerDay;
}

double beijingSecondsFromJulianDay(double julianDayUt) {
  return (julianDayUt - kJulianDayOf1970) * kSecondsPerDay + kBeijingOffsetSeconds;
}

}  // namespace bazi::calendar
