#include "calendar/chart_caster.h"

#include <stdexcept>

namespace bazi::calendar {
namespace {

constexpr int kNoonHour = 12;

bool zoneKnown(const ClockOptions& clock, const TimeZoneDatabase* zones) {
  if (clock.zone.empty()) return true;
  return zones != nullptr && zones->offsetAtInstant(clock.zone, 0).has_value();
}

}  // namespace

ChartCaster::ChartCaster(CastOptions options, const TimeZoneDatabase* zones)
    : options_(std::move(options)),
      zones_(zones),
      knowsClock_(zoneKnown(options_.clock, zones)),
      lunarMonths_(terms_) {}

CastChart ChartCaster::castAt(const CivilDateTime& written, bool hourKnown) {
  const std::optional<ClockReading> clock = readClock(written, options_.clock, zones_);
  if (!clock) throw std::invalid_argument("no time zone " + options_.clock.zone);
  CastChart chart;
  chart.clock = *clock;
  chart.hourKnown = hourKnown;
  // Most births are cast on the clock they were written in, most of those on
  // the Beijing clock the terms are counted on: no conversions for them.
  chart.moment = clock->dayClockOffset == clock->offset.utcOffset ? written : clock->dayClock();
  chart.pillars =
      clock->dayClockOffset == ClockReading::kBeijingOffset
          ? fourPillarsAt(chart.moment, options_.ziHourDay, terms_)
          : fourPillarsAt(clock->termSeconds(), chart.moment, options_.ziHourDay, terms_);
  chart.lunarDate = lunarDateOf(chart.moment.date(), lunarMonths_);
  return chart;
}

CastChart ChartCaster::cast(const CivilDateTime& birth) { return castAt(birth, true); }

std::optional<CastChart> ChartCaster::cast(const BirthReading& birth) {
  if (!birth.ok() || !knowsClock_) return std::nullopt;
  if (birth.hasTime()) return castAt(birth.moment, true);
  CivilDateTime noon = birth.moment;
  noon.hour = kNoonHour;
  noon.minute = noon.second = 0;
  return castAt(noon, false);
}

FourPillars ChartCaster::pillarsAt(const ClockReading& clock, int64_t instant) {
  return fourPillarsAt(ClockReading::termSecondsOf(instant),
                       civilFromSeconds(instant + clock.dayClockOffset), options_.ziHourDay,
                       terms_);
}

NearestMonthTerm ChartCaster::nearestMonthTermOf(const CivilDateTime& birth) {
  const std::optional<ClockReading> clock = readClock(birth, options_.clock, zones_);
  if (!clock) throw std::invalid_argument("no time zone " + options_.clock.zone);
  return nearestMonthTerm(civilFromSeconds(clock->termSeconds()), terms_);
}

}  // namespace bazi::calendar
