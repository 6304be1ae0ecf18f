#pragma once
// The calendar's time-zone port over the system's tz database (the tzdata
// package under /usr/share/zoneinfo), read through Howard Hinnant's date/tz:
// every zone's history and summer time as the installed database has them.
//
// One object answers any number of threads; the database is read at the
// first question about a zone.
//
//   SystemTimeZones zones;
//   ChartCaster caster({.clock = {.zone = "America/New_York"}}, &zones);

#include <string>

#include "calendar/time_zones.h"

namespace bazi::zones {

class SystemTimeZones final : public calendar::TimeZoneDatabase {
 public:
  std::optional<calendar::LocalClockOffsets> offsetsAt(std::string_view zone,
                                                       int64_t clockSeconds) const override;
  std::optional<calendar::ZoneOffset> offsetAtInstant(std::string_view zone,
                                                      int64_t utcSeconds) const override;
};

// The folder of the database's files, where its tables of zones
// (zone1970.tab, zone.tab) lie.
std::string zoneFolder();

}  // namespace bazi::zones
