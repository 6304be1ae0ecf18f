#pragma once
// Casts a chart from a birth: the four pillars — three for a date without a
// time of day — and the lunar date, with the options a practitioner chooses
// and on the clock the birth was written in (clock_reading.h). Keeps the
// solar terms and lunar months it worked out, so casting many births costs
// little; one caster per thread.
//
//   ChartCaster caster({.clock = {.zone = "Asia/Hong_Kong"}}, &zones);
//   const std::optional<CastChart> chart = caster.cast(readBirthText(gbk));
//   if (chart) print(chart->text());  // "庚戌 壬午 …", or three pillars

#include <optional>
#include <string>

#include "calendar/birth_text.h"
#include "calendar/civil_time.h"
#include "calendar/clock_corrections.h"
#include "calendar/clock_reading.h"
#include "calendar/four_pillars.h"
#include "calendar/lunar_date.h"
#include "calendar/solar_terms.h"
#include "calendar/time_zones.h"

namespace bazi::calendar {

struct CastOptions {
  ZiHourDay ziHourDay = ZiHourDay::NextDayFrom23;
  ClockOptions clock;
};

struct CastChart {
  CivilDateTime moment;  // the clock time the day and hour were cast for
  FourPillars pillars;   // the hour pillar means nothing without hourKnown
  LunarDate lunarDate;
  bool hourKnown = true;  // false for a date alone: three pillars
  ClockReading clock;     // how the birth's clock time was read

  // "辛巳 甲午 癸亥 癸丑", or "辛巳 甲午 癸亥" without the hour (GBK).
  std::string text() const { return chartText(pillars, hourKnown); }
};

// The years a birth may lie in.
constexpr int kFirstCastYear = 1600;
constexpr int kLastCastYear = 2400;

class ChartCaster {
 public:
  // `zones`, needed only for options with a zone, must outlive the caster.
  explicit ChartCaster(CastOptions options = {}, const TimeZoneDatabase* zones = nullptr);
  // The lunar months refer to the caster's own terms: it stays where it is.
  ChartCaster(const ChartCaster&) = delete;
  ChartCaster& operator=(const ChartCaster&) = delete;

  // True when the options' clock can be read: the Beijing clock, or a zone
  // the database knows.
  bool knowsClock() const { return knowsClock_; }

  // `birth` must be a valid date-time of kFirstCastYear to kLastCastYear (the
  // reader checks both) on a clock the caster knows; std::invalid_argument
  // otherwise.
  CastChart cast(const CivilDateTime& birth);

  // A birth as read: four pillars for a date-time, three for a date alone
  // (its year and month as at noon, its day the date's own). Nothing for a
  // text that did not read, or on a clock the caster does not know.
  std::optional<CastChart> cast(const BirthReading& birth);

  // The pillars had the birth read as `clock` come at another instant, its
  // day clock kept at the same offset from UTC: the chart a little earlier
  // or later.
  FourPillars pillarsAt(const ClockReading& clock, int64_t instant);

  // The 节 nearest the birth's instant, and the seconds between them.
  NearestMonthTerm nearestMonthTermOf(const CivilDateTime& birth);
  int64_t secondsToNearestMonthTerm(const CivilDateTime& birth) {
    return nearestMonthTermOf(birth).seconds;
  }

  const CastOptions& options() const { return options_; }
  SolarTermCache& terms() { return terms_; }

 private:
  CastChart castAt(const CivilDateTime& written, bool hourKnown);

  CastOptions options_;
  const TimeZoneDatabase* zones_;
  bool knowsClock_;
  SolarTermCache terms_;
  LunarMonthCache lunarMonths_;
};

}  // namespace bazi::calendar
