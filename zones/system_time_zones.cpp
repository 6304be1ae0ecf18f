#include "system_time_zones.h"

#include <date/tz.h>

#include <chrono>
#include <stdexcept>

namespace bazi::zones {
namespace {

using std::chrono::seconds;

// The zone of that name, or null; the database is read at the first call.
const date::time_zone* zoneNamed(std::string_view name) {
  try {
    return date::locate_zone(name);
  } catch (const std::runtime_error&) {
    return nullptr;
  }
}

constexpr int kMostStepsToStandardTime = 8;

// The database's files mark summer time but do not say how much of the offset
// it is (the library then gives a save of one minute): it is the offset less
// that of the nearest standard time, looked for before and then after.
int32_t summerSecondsOf(const date::time_zone& zone, const date::sys_info& info) {
  if (info.save == std::chrono::minutes(0)) return 0;
  const auto from = [&](const date::sys_info& standard) {
    const auto save = static_cast<int32_t>((info.offset - standard.offset).count());
    return save > 0 ? save : 0;
  };
  date::sys_info step = info;
  for (int k = 0; k < kMostStepsToStandardTime && step.begin > date::sys_seconds::min(); ++k) {
    step = zone.get_info(step.begin - seconds(1));
    if (step.save == std::chrono::minutes(0)) return from(step);
  }
  step = info;
  for (int k = 0; k < kMostStepsToStandardTime && step.end < date::sys_seconds::max(); ++k) {
    step = zone.get_info(step.end);
    if (step.save == std::chrono::minutes(0)) return from(step);
  }
  return 3600;
}

calendar::ZoneOffset offsetOf(const date::time_zone& zone, const date::sys_info& info) {
  return {static_cast<int32_t>(info.offset.count()), summerSecondsOf(zone, info), info.abbrev};
}

}  // namespace

std::optional<calendar::LocalClockOffsets> SystemTimeZones::offsetsAt(std::string_view zone,
                                                                      int64_t clockSeconds) const {
  const date::time_zone* found = zoneNamed(zone);
  if (found == nullptr) return std::nullopt;
  const date::local_info info = found->get_info(date::local_seconds(seconds(clockSeconds)));
  calendar::LocalClockOffsets offsets;
  offsets.first = offsetOf(*found, info.first);
  switch (info.result) {
    case date::local_info::unique:
      offsets.kind = calendar::LocalClockOffsets::Kind::Unique;
      break;
    case date::local_info::ambiguous:
      offsets.kind = calendar::LocalClockOffsets::Kind::Ambiguous;
      offsets.second = offsetOf(*found, info.second);
      break;
    case date::local_info::nonexistent:
      offsets.kind = calendar::LocalClockOffsets::Kind::Skipped;
      offsets.second = offsetOf(*found, info.second);
      break;
  }
  return offsets;
}

std::optional<calendar::ZoneOffset> SystemTimeZones::offsetAtInstant(std::string_view zone,
                                                                     int64_t utcSeconds) const {
  const date::time_zone* found = zoneNamed(zone);
  if (found == nullptr) return std::nullopt;
  return offsetOf(*found, found->get_info(date::sys_seconds(seconds(utcSeconds))));
}

std::string zoneFolder() { return "/usr/share/zoneinfo"; }

}  // namespace bazi::zones
