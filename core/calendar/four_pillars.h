#pragma once
// The four pillars (四柱) of a birth moment on the Beijing clock.
//
// Year: turns at the instant of 立春. Month: turns at each of the twelve 节,
// its stem from the year stem (五虎遁). Day: the unbroken sexagenary count of
// days. Hour: the two-hour 时辰 (子 23:00–00:59, 丑 01:00–02:59, …), its stem
// from the day stem (五鼠遁).

#include <cstdint>
#include <string>

#include "calendar/civil_time.h"
#include "calendar/solar_terms.h"

namespace bazi::calendar {

struct Pillar {
  int stem = 0;    // 0 甲 … 9 癸
  int branch = 0;  // 0 子 … 11 亥
  bool operator==(const Pillar&) const = default;
};

struct FourPillars {
  Pillar year, month, day, hour;
  bool operator==(const FourPillars&) const = default;
};

// Where the day changes within the 子 hour.
enum class ZiHourDay {
  // 23:00: a birth at 23:30 has the next day's pillar (the traditional rule).
  NextDayFrom23,
  // Midnight: 23:00–23:59 keeps its own day pillar; the hour is still 子, its
  // stem taken from the next day.
  NextDayFromMidnight,
};

// The sexagenary number (甲子 = 0) of a civil date.
int sexagenaryDayNumber(const CivilDate& date);

// The four pillars at a moment of the Beijing clock; `terms` supplies the
// solar terms.
FourPillars fourPillarsAt(const CivilDateTime& moment, ZiHourDay rule, SolarTermCache& terms);

// The four pillars of a birth whose year and month turn at the instant of the
// 节 and whose day and hour follow another clock (a place's standard time or
// true solar time): `termSeconds` is the birth's instant counted as the solar
// terms count (secondsFromCivil on the Beijing clock), `dayClock` the clock
// time the day and hour are read from.
FourPillars fourPillarsAt(int64_t termSeconds, const CivilDateTime& dayClock, ZiHourDay rule,
                          SolarTermCache& terms);

// "辛巳 甲午 癸亥 癸丑" as GBK: four pillars of two characters, blanks between.
std::string chartText(const FourPillars& pillars);
// Without the hour, for a birth whose time of day is unknown: "辛巳 甲午 癸亥".
std::string chartText(const FourPillars& pillars, bool withHour);
std::string pillarText(const Pillar& pillar);

// The nearest 节 (an even term) to the moment: seconds between them (never
// negative) and the term's index in its year.
struct NearestMonthTerm {
  int64_t seconds;
  int index;
};
NearestMonthTerm nearestMonthTerm(const CivilDateTime& moment, SolarTermCache& terms);

}  // namespace bazi::calendar
