#include "calendar/four_pillars.h"

#include <array>
#include <cstdlib>

namespace bazi::calendar {
namespace {

constexpr std::array<const char*, 10> kStems = {"甲", "乙", "丙", "丁", "戊",
                                                "己", "庚", "辛", "壬", "癸"};
constexpr std::array<const char*, 12> kBranches = {"子", "丑", "寅", "卯", "辰", "巳",
                                                   "午", "未", "申", "酉", "戌", "亥"};

// 1970-01-01 was a 辛巳 day, number 17 of the sixty.
constexpr int64_t kSexagenaryNumberOf1970 = 17;

int modulo(int64_t value, int divisor) {
  const int64_t r = value % divisor;
  return static_cast<int>(r < 0 ? r + divisor : r);
}

Pillar pillarOfNumber(int64_t number) { return {modulo(number, 10), modulo(number, 12)}; }

// The year and the month branch that the 节 give the moment.
struct SolarMonth {
  int year;    // the solar year, turning at 立春
  int branch;  // the month branch, turning at each 节
};

SolarMonth solarMonthAt(int64_t seconds, int civilYear, SolarTermCache& terms) {
  const YearTerms& year = terms.year(civilYear);
  // Before 小寒 the moment is still in the 子 month that 大雪 opened.
  SolarMonth month{civilYear - 1, 0};
  for (int term = kMinorCold; term < kTermsPerYear; term += 2) {
    if (seconds < year[term]) break;
    month.branch = (term / 2 + 1) % 12;  // 小寒 opens 丑, 立春 寅, …, 大雪 子
    if (term == kSpringBegins) month.year = civilYear;
  }
  return month;
}

// `termYear` is the civil year of `termSeconds` on the Beijing clock.
FourPillars pillarsAt(int64_t termSeconds, int termYear, const CivilDateTime& dayClock,
                      ZiHourDay rule, SolarTermCache& terms) {
  FourPillars p;
  const SolarMonth month = solarMonthAt(termSeconds, termYear, terms);
  p.year = pillarOfNumber(month.year - 4);  // 4 CE was a 甲子 year
  // 五虎遁: the 寅 month of a 甲 or 己 year is 丙寅.
  const int monthsFromYin = modulo(month.branch - 2, 12);
  p.month = {modulo(p.year.stem * 2 + 2 + monthsFromYin, 10), month.branch};

  const int64_t day = daysFromCivil(dayClock.date());
  const bool lateZi = dayClock.hour == 23;
  const int64_t hourDay = day + (lateZi ? 1 : 0);
  const int64_t pillarDay = rule == ZiHourDay::NextDayFrom23 ? hourDay : day;
  p.day = pillarOfNumber(kSexagenaryNumberOf1970 + pillarDay);
  // 五鼠遁: the 子 hour of a 甲 or 己 day is 甲子.
  const int hourBranch = modulo((dayClock.hour + 1) / 2, 12);
  const int hourDayStem = modulo(kSexagenaryNumberOf1970 + hourDay, 10);
  p.hour = {modulo(hourDayStem * 2 + hourBranch, 10), hourBranch};
  return p;
}

}  // namespace

int sexagenaryDayNumber(const CivilDate& date) {
  return modulo(kSexagenaryNumberOf1970 + daysFromCivil(date), 60);
}

FourPillars fourPillarsAt(const CivilDateTime& moment, ZiHourDay rule, SolarTermCache& terms) {
  return pillarsAt(secondsFromCivil(moment), moment.year, moment, rule, terms);
}

FourPillars fourPillarsAt(int64_t termSeconds, const CivilDateTime& dayClock, ZiHourDay rule,
                          SolarTermCache& terms) {
  return pillarsAt(termSeconds, civilFromSeconds(termSeconds).year, dayClock, rule, terms);
}

std::string pillarText(const Pillar& pillar) {
  std::string text;
  text.reserve(4);
  text.append(kStems[pillar.stem]).append(kBranches[pillar.branch]);
  return text;
}

std::string chartText(const FourPillars& pillars) { return chartText(pillars, true); }

std::string chartText(const FourPillars& pillars, bool withHour) {
  std::string text;
  text.reserve(19);
  for (const Pillar* p : {&pillars.year, &pillars.month, &pillars.day, &pillars.hour}) {
    if (p == &pillars.hour && !withHour) break;
    if (!text.empty()) text += ' ';
    text.append(kStems[p->stem]).append(kBranches[p->branch]);
  }
  return text;
}

NearestMonthTerm nearestMonthTerm(const CivilDateTime& moment, SolarTermCache& terms) {
  const int64_t seconds = secondsFromCivil(moment);
  NearestMonthTerm best{INT64_MAX, 0};
  for (int year = moment.year - 1; year <= moment.year + 1; ++year) {
    const YearTerms& list = terms.year(year);
    for (int term = kMinorCold; term < kTermsPerYear; term += 2) {
      const int64_t distance = std::llabs(list[term] - seconds);
      if (distance < best.seconds) best = {distance, term};
    }
  }
  return best;
}

}  // namespace bazi::calendar
