#pragma once
// Turning the time on a birth certificate into the moment the chart is cast
// for: China's summer time of 1986–1991 taken off, and optionally the local
// true solar time of the birthplace. The clock of a place's time zone is read
// by clock_reading.h.

#include <cstdint>
#include <optional>
#include <string>

#include "calendar/civil_time.h"

namespace bazi::calendar {

// True when the Beijing clock showed summer time (one hour ahead) at this
// clock time. Summer time began at 02:00 on its first day and ended at 02:00
// summer time on its last; the repeated hour before the end is read as
// summer time.
bool isChinaSummerTime(const CivilDateTime& clock);

// Seconds to add to a Beijing standard time to get the true solar time at an
// east longitude (degrees): 4 minutes per degree from 120°E, plus the
// equation of time.
double trueSolarOffsetSeconds(int64_t beijingSeconds, double longitude);

struct ClockOptions {
  bool summerTime = false;          // take China's summer time off (the Beijing clock only)
  std::optional<double> longitude;  // cast for true solar time there
  // The time zone the birth's clock time was written in, as the tz database
  // names it ("Asia/Hong_Kong"); empty for the Beijing clock.
  std::string zone;
};

// The clock time after the corrections asked for, on the Beijing clock (the
// zone is not looked at).
CivilDateTime correctedClock(const CivilDateTime& clock, const ClockOptions& options);

}  // namespace bazi::calendar
