#include "calendar/lunar_months.h"

#include <cmath>

#include "calendar/civil_time.h"
#include "calendar/new_moon.h"
#include "calendar/sun_position.h"

namespace bazi::calendar {
namespace {

int64_t dayOfSeconds(double beijingSeconds) {
  return static_cast<int64_t>(std::floor(beijingSeconds / kSecondsPerDay));
}

int64_t newMoonDay(int lunation) {
  const double jdUt = universalFromDynamical(newMoonJulianDay(lunation));
  return dayOfSeconds(beijingSecondsFromJulianDay(jdUt));
}

// The lunation that begins the month holding the day.
int lunationOfMonthHolding(int64_t day) {
  // A day ends at its next midnight: the month holds it if its new moon falls
  // on that day or earlier.
  const double endOfDay = static_cast<double>((day + 1) * kSecondsPerDay) - 0.001;
  const double jdTt = dynamicalFromUniversal(julianDayFromBeijingSeconds(endOfDay));
  int k = lunationAtOrBefore(jdTt);
  // The rounding to whole days decides, not the instant.
  while (newMoonDay(k + 1) <= day) ++k;
  while (newMoonDay(k) > day) --k;
  return k;
}

int64_t winterSolsticeDay(int year, SolarTermCache& terms) {
  return dayOfSeconds(static_cast<double>(terms.year(year)[kWinterSolstice]));
}

}  // namespace

std::vector<LunarMonth> computeLunarMonths(int year, SolarTermCache& terms) {
  const int first = lunationOfMonthHolding(winterSolsticeDay(year - 1, terms));
  const int last = lunationOfMonthHolding(winterSolsticeDay(year, terms));
  std::vector<LunarMonth> months;
  for (int k = first; k <= last; ++k) months.push_back({newMoonDay(k), 0, 0, false});

  // The 中气 days of the span: 冬至 of the year before, then the odd terms.
  std::vector<int64_t> principalDays{winterSolsticeDay(year - 1, terms)};
  for (int term = 1; term < kTermsPerYear; term += 2) {
    principalDays.push_back(dayOfSeconds(static_cast<double>(terms.year(year)[term])));
  }
  auto holdsPrincipalTerm = [&](size_t i) {
    for (int64_t d : principalDays) {
      if (d >= months[i].firstDay && d < months[i + 1].firstDay) return true;
    }
    return false;
  };

  const bool leapYear = months.size() == 14;
  bool leapFound = false;
  int number = 11;
  int lunarYear = year - 1;
  for (size_t i = 0; i < months.size(); ++i) {
    if (i > 0) {
      if (leapYear && !leapFound && i + 1 < months.size() && !holdsPrincipalTerm(i)) {
        leapFound = true;
        months[i].leap = true;
      } else {
        number = number % 12 + 1;
        if (number == 1) lunarYear = year;
      }
    }
    months[i].number = number;
    months[i].year = lunarYear;
  }
  return months;
}

}  // namespace bazi::calendar
