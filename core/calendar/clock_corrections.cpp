#include "calendar/clock_corrections.h"

#include <array>
#include <cmath>

#include "calendar/sun_position.h"

namespace bazi::calendar {
namespace {

// The published first and last days of summer time in China.
struct SummerTimeSpan {
  int year;
  int fromMonth, fromDay;
  int toMonth, toDay;
};

constexpr std::array<SummerTimeSpan, 6> kSummerTime = {{
    {1986, 5, 4, 9, 14},
    {1987, 4, 12, 9, 13},
    {1988, 4, 17, 9, 11},
    {1989, 4, 16, 9, 17},
    {1990, 4, 15, 9, 16},
    {1991, 4, 14, 9, 15},
}};

constexpr int64_t kSwitchHourSeconds = int64_t{2} * 3600;

}  // namespace

bool isChinaSummerTime(const CivilDateTime& clock) {
  for (const SummerTimeSpan& span : kSummerTime) {
    if (span.year != clock.year) continue;
    const int64_t t = secondsFromCivil(clock);
    const int64_t from = daysFromCivil(span.year, span.fromMonth, span.fromDay) * kSecondsPerDay +
                         kSwitchHourSeconds;
    const int64_t to =
        daysFromCivil(span.year, span.toMonth, span.toDay) * kSecondsPerDay + kSwitchHourSeconds;
    return t >= from && t < to;
  }
  return false;
}

double trueSolarOffsetSeconds(int64_t beijingSeconds, double longitude) {
  const double jde =
      dynamicalFromUniversal(julianDayFromBeijingSeconds(static_cast<double>(beijingSeconds)));
  return (longitude - 120.0) * 240.0 + equationOfTimeMinutes(jde) * 60.0;
}

CivilDateTime correctedClock(const CivilDateTime& clock, const ClockOptions& options) {
  if (!options.summerTime && !options.longitude) return clock;
  int64_t seconds = secondsFromCivil(clock);
  if (options.summerTime && isChinaSummerTime(clock)) seconds -= 3600;
  if (options.longitude) {
    seconds += std::llround(trueSolarOffsetSeconds(seconds, *options.longitude));
  }
  return civilFromSeconds(seconds);
}

}  // namespace bazi::calendar
