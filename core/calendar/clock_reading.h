#pragma once
// What the clock time written for a birth stands for: the instant, at which
// the year and month turn with the 节, and the clock the day and hour are
// read on.
//
// The Beijing clock (no zone): UTC+8; with ClockOptions::summerTime, China's
// summer time of 1986–1991 taken off (clock_corrections.h).
// A zone: the offset the tz database gives that clock time, history and
// summer time included. A clock time the clock showed twice (when it was put
// back) is read as the first, in summer time; one it never showed (when it was
// put forward past it) as a time of the clock before the change, as if it had
// not yet been put forward. Either way the other reading is kept.
// The day and hour follow the zone's standard time — the clock with its
// summer time taken off — or, with a longitude, the true solar time there:
// UTC plus 4 minutes a degree east, plus the equation of time.
//
// Pure but for the database's answers; usable from any thread.

#include <cstdint>
#include <optional>

#include "calendar/civil_time.h"
#include "calendar/clock_corrections.h"
#include "calendar/time_zones.h"

namespace bazi::calendar {

struct ClockReading {
  int64_t instant = 0;  // seconds from 1970-01-01 00:00 UTC
  // The offset the written clock time was read with (for the Beijing clock,
  // UTC+8, or UTC+9 in summer time taken off).
  ZoneOffset offset;
  LocalClockOffsets::Kind kind = LocalClockOffsets::Kind::Unique;
  // Ambiguous: the instant of the second showing. Skipped: the instant had
  // the clock already been put forward. Else the instant itself.
  int64_t otherInstant = 0;
  // Seconds from UTC to the clock the day and hour are read on, at the
  // instant: the standard offset, or that of true solar time.
  int32_t dayClockOffset = 0;
  bool trueSolarTime = false;

  // The clock time the day and hour pillars follow.
  CivilDateTime dayClock() const { return civilFromSeconds(instant + dayClockOffset); }
  // The instant as the solar terms count it (the Beijing clock).
  int64_t termSeconds() const { return termSecondsOf(instant); }
  static int64_t termSecondsOf(int64_t instant) { return instant + kBeijingOffset; }

  static constexpr int32_t kBeijingOffset = 8 * 3600;
};

// Reads `written` by `options`; nothing when the options name a zone that
// `zones` (which may be null) does not know.
std::optional<ClockReading> readClock(const CivilDateTime& written, const ClockOptions& options,
                                      const TimeZoneDatabase* zones);

// Seconds from UTC to true solar time at an east longitude (degrees) at an
// instant: 4 minutes a degree, plus the equation of time.
int32_t trueSolarOffsetAt(int64_t instant, double longitude);

}  // namespace bazi::calendar
