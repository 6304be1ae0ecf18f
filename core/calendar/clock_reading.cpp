#include "calendar/clock_reading.h"

#include <cmath>

namespace bazi::calendar {
namespace {

constexpr int32_t kSummerHour = 3600;

// China's clock: UTC+8, and UTC+9 in the summer time taken off.
ZoneOffset beijingOffset(const CivilDateTime& written, bool summerTimeOff) {
  const bool summer = summerTimeOff && isChinaSummerTime(written);
  return {ClockReading::kBeijingOffset + (summer ? kSummerHour : 0), summer ? kSummerHour : 0, {}};
}

}  // namespace

int32_t trueSolarOffsetAt(int64_t instant, double longitude) {
  const int64_t beijingSeconds = ClockReading::termSecondsOf(instant);
  return ClockReading::kBeijingOffset +
         static_cast<int32_t>(std::llround(trueSolarOffsetSeconds(beijingSeconds, longitude)));
}

std::optional<ClockReading> readClock(const CivilDateTime& written, const ClockOptions& options,
                                      const TimeZoneDatabase* zones) {
  const int64_t clock = secondsFromCivil(written);
  ClockReading reading;
  if (options.zone.empty()) {
    reading.offset = beijingOffset(written, options.summerTime);
    reading.otherInstant = clock - reading.offset.utcOffset;
  } else {
    if (zones == nullptr) return std::nullopt;
    std::optional<LocalClockOffsets> offsets = zones->offsetsAt(options.zone, clock);
    if (!offsets) return std::nullopt;
    reading.kind = offsets->kind;
    reading.offset = std::move(offsets->first);
    const bool twoReadings = reading.kind != LocalClockOffsets::Kind::Unique;
    reading.otherInstant =
        clock - (twoReadings ? offsets->second.utcOffset : reading.offset.utcOffset);
  }
  reading.instant = clock - reading.offset.utcOffset;
  reading.trueSolarTime = options.longitude.has_value();
  reading.dayClockOffset = reading.trueSolarTime
                               ? trueSolarOffsetAt(reading.instant, *options.longitude)
                               : reading.offset.utcOffset - reading.offset.summerTime;
  return reading;
}

}  // namespace bazi::calendar
