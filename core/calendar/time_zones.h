#pragma once
// The clocks of the world's places through their history: a port over the
// system's time-zone database (the IANA tz database), which the program
// implements over the installed database (zones/system_time_zones.h) and
// tests over fixed rules. A zone is named as the database names it:
// "Asia/Hong_Kong", "America/New_York".
//
// Implementations answer from any thread.
//
//   const std::optional<LocalClockOffsets> offsets =
//       zones.offsetsAt("Asia/Hong_Kong", secondsFromCivil({1970, 7, 1, 12, 30, 0}));
//   // offsets->first.utcOffset == 9 * 3600, offsets->first.summerTime == 3600

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bazi::calendar {

// The offset of a zone's clock from UTC over a stretch of its history.
struct ZoneOffset {
  int32_t utcOffset = 0;     // seconds east of UTC, summer time included
  int32_t summerTime = 0;    // the seconds of summer time in it; 0 in standard time
  std::string abbreviation;  // as the database has it: "HKST", "EST", "+09"
};

// The offsets a clock time of a zone may stand for.
struct LocalClockOffsets {
  enum class Kind : uint8_t {
    Unique,
    Ambiguous,  // the clock showed it twice, when it was put back
    Skipped,    // the clock never showed it: it was put forward past it
  };
  Kind kind = Kind::Unique;
  // Unique: the offset. Ambiguous: the offset of the first time the clock
  // showed it. Skipped: the offset in force before the clock was put forward.
  ZoneOffset first;
  // Ambiguous: the offset of the second time. Skipped: the offset after.
  ZoneOffset second;
};

class TimeZoneDatabase {
 public:
  virtual ~TimeZoneDatabase() = default;

  // The offsets for a clock time of `zone`, counted as secondsFromCivil
  // counts a clock time; nothing when the database has no such zone.
  virtual std::optional<LocalClockOffsets> offsetsAt(std::string_view zone,
                                                     int64_t clockSeconds) const = 0;

  // The offset in force at an instant (seconds from 1970-01-01 00:00 UTC);
  // nothing when the database has no such zone.
  virtual std::optional<ZoneOffset> offsetAtInstant(std::string_view zone,
                                                    int64_t utcSeconds) const = 0;
};

}  // namespace bazi::calendar
