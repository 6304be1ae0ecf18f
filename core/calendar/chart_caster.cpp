#include "calendar/chart_caster.h"

namespace bazi::calendar {

CastChart ChartCaster::cast(const CivilDateTime& birth) {
  CastChart chart;
  chart.moment = correctedClock(birth, options_.clock);
  chart.pillars = fourPillarsAt(chart.moment, options_.ziHourDay, terms_);
  chart.lunarDate = lunarDateOf(chart.moment.date(), lunarMonths_);
  return chart;
}

int64_t ChartCaster::secondsToNearestMonthTerm(const CivilDateTime& birth) {
  return nearestMonthTerm(correctedClock(birth, options_.clock), terms_).seconds;
}

}  // namespace bazi::calendar
