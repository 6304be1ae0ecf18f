#pragma once
// The months of the Chinese calendar computed by the rules of the national
// standard: a month begins on the day (Beijing time) of a new moon; the month
// holding 冬至 is the eleventh; when twelve lunations separate two such
// months, i.e. thirteen months, the first of them with no 中气 is the leap
// month and takes the number of the month before it.

#include <cstdint>
#include <vector>

#include "calendar/solar_terms.h"

namespace bazi::calendar {

struct LunarMonth {
  int64_t firstDay;  // day count (daysFromCivil) of its first day
  int year;          // the lunar year it belongs to
  int number;        // 1 正月 … 11 冬月, 12 腊月
  bool leap;
};

// The months from the eleventh month holding the 冬至 of `year - 1` up to the
// eleventh month holding the 冬至 of `year`, both included (13 or 14 entries;
// the last only marks where the span ends).
std::vector<LunarMonth> computeLunarMonths(int year, SolarTermCache& terms);

}  // namespace bazi::calendar
