#pragma once
// Casts a chart from a birth date-time: the four pillars and the lunar date,
// with the options a practitioner chooses. Keeps the solar terms and lunar
// months it worked out, so casting many births costs little; one caster per
// thread.

#include <string>

#include "calendar/civil_time.h"
#include "calendar/clock_corrections.h"
#include "calendar/four_pillars.h"
#include "calendar/lunar_date.h"
#include "calendar/solar_terms.h"

namespace bazi::calendar {

struct CastOptions {
  ZiHourDay ziHourDay = ZiHourDay::NextDayFrom23;
  ClockOptions clock;
};

struct CastChart {
  CivilDateTime moment;  // the birth after the clock corrections
  FourPillars pillars;
  LunarDate lunarDate;
};

// The years a birth may lie in.
constexpr int kFirstCastYear = 1600;
constexpr int kLastCastYear = 2400;

class ChartCaster {
 public:
  explicit ChartCaster(CastOptions options = {}) : options_(options), lunarMonths_(terms_) {}
  // The lunar months refer to the caster's own terms: it stays where it is.
  ChartCaster(const ChartCaster&) = delete;
  ChartCaster& operator=(const ChartCaster&) = delete;

  // `birth` must be a valid date-time of kFirstCastYear to kLastCastYear (the
  // parser checks both).
  CastChart cast(const CivilDateTime& birth);

  // Seconds from the birth (after the clock corrections) to the nearest 节.
  int64_t secondsToNearestMonthTerm(const CivilDateTime& birth);

  SolarTermCache& terms() { return terms_; }

 private:
  CastOptions options_;
  SolarTermCache terms_;
  LunarMonthCache lunarMonths_;
};

}  // namespace bazi::calendar
