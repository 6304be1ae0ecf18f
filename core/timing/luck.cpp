#include "timing/luck.h"

#include <algorithm>

#include "timing/cycle.h"

namespace bazi::timing {
namespace {

using calendar::CivilDateTime;

// The span units, in days of a 360-day year of 30-day months.
constexpr int kDaysPerYear = 360;
constexpr int kDaysPerMonth = 30;
constexpr int kDaysPerShichen = 10;
constexpr int kShichenPerDay = 12;
// Minutes of distance per unit of life: 3 days a year, …, 12 minutes a day.
constexpr int64_t kMinutesPerYear = 4320;
constexpr int64_t kMinutesPerMonth = 360;
constexpr int64_t kMinutesPerDay = 12;
constexpr int kHoursPerMinute = 2;

int64_t minuteCount(const CivilDateTime& t) {
  return calendar::daysFromCivil(t.date()) * 1440 + int64_t{t.hour} * 60 + t.minute;
}

LuckSpan spanOfMinutes(int64_t minutes) {
  LuckSpan span;
  span.years = static_cast<int>(minutes / kMinutesPerYear);
  minutes %= kMinutesPerYear;
  span.months = static_cast<int>(minutes / kMinutesPerMonth);
  minutes %= kMinutesPerMonth;
  span.days = static_cast<int>(minutes / kMinutesPerDay);
  span.hours = static_cast<int>(minutes % kMinutesPerDay) * kHoursPerMinute;
  return span;
}

LuckSpan spanOfShichen(const CivilDateTime& from, const CivilDateTime& to) {
  int64_t days = calendar::daysFromCivil(to.date()) - calendar::daysFromCivil(from.date());
  int shichen = shichenIndex(to.hour) - shichenIndex(from.hour);
  if (shichen < 0) {
    shichen += kShichenPerDay;
    --days;
  }
  const int64_t lifeDays = (days * kShichenPerDay + shichen) * kDaysPerShichen;
  LuckSpan span;
  span.years = static_cast<int>(lifeDays / kDaysPerYear);
  span.months = static_cast<int>(lifeDays % kDaysPerYear / kDaysPerMonth);
  span.days = static_cast<int>(lifeDays % kDaysPerMonth);
  return span;
}

// Moves a date on by whole months, the day falling back to the month's last
// when the month is shorter.
void addMonths(CivilDateTime& t, int months) {
  const int index = t.month - 1 + months;
  t.year += index / 12;
  t.month = index % 12 + 1;
  t.day = std::min(t.day, calendar::daysInMonth(t.year, t.month));
}

}  // namespace

std::optional<Sex> sexOf(std::string_view text) {
  if (text == "男") return Sex::Male;
  if (text == "女") return Sex::Female;
  return std::nullopt;
}

bool runsForward(int yearStem, Sex sex) {
  const bool yang = yearStem % 2 == 0;
  return yang == (sex == Sex::Male);
}

calendar::Pillar luckPillar(calendar::Pillar month, bool forward, int step) {
  return cyclePillar(cycleNumber(month) + (forward ? step : -step));
}

int luckStepIn(int firstStartYear, int year) {
  if (year < firstStartYear) return 0;
  return std::min(kLuckPillars, (year - firstStartYear) / kYearsPerLuckPillar + 1);
}

MonthTermsAround monthTermsAround(const CivilDateTime& moment, calendar::SolarTermCache& terms) {
  // Every moment of a civil year lies between the 大雪 before it and the 小寒
  // after it.
  const int64_t seconds = calendar::secondsFromCivil(moment);
  const int year = moment.year;
  constexpr int kHeavySnow = calendar::kTermsPerYear - 2;
  MonthTermsAround around{terms.year(year - 1)[kHeavySnow], terms.year(year + 1)[0]};
  for (int term = calendar::kMinorCold; term < calendar::kTermsPerYear; term += 2) {
    const int64_t instant = terms.year(year)[term];
    if (instant <= seconds) {
      around.previous = instant;
    } else {
      around.next = std::min(around.next, instant);
    }
  }
  return around;
}

LuckSpan startSpan(const CivilDateTime& birth, bool forward, Counting counting,
                   calendar::SolarTermCache& terms) {
  const MonthTermsAround around = monthTermsAround(birth, terms);
  const CivilDateTime term = calendar::civilFromSeconds(forward ? around.next : around.previous);
  const CivilDateTime& from = forward ? birth : term;
  const CivilDateTime& to = forward ? term : birth;
  if (counting == Counting::Minutes) return spanOfMinutes(minuteCount(to) - minuteCount(from));
  return spanOfShichen(from, to);
}

CivilDateTime afterSpan(const CivilDateTime& birth, const LuckSpan& span) {
  CivilDateTime t = birth;
  addMonths(t, span.years * 12);
  addMonths(t, span.months);
  return calendar::civilFromSeconds(calendar::secondsFromCivil(t) +
                                    int64_t{span.days} * calendar::kSecondsPerDay +
                                    int64_t{span.hours} * 3600);
}

Luck luckOf(const CivilDateTime& birth, const calendar::FourPillars& chart, Sex sex,
            Counting counting, calendar::SolarTermCache& terms) {
  Luck luck;
  luck.forward = runsForward(chart.year.stem, sex);
  luck.month = chart.month;
  luck.birthYear = birth.year;
  luck.span = startSpan(birth, luck.forward, counting, terms);
  luck.handover = afterSpan(birth, luck.span);
  return luck;
}

DateLuck luckOfDate(const calendar::CivilDate& date, Sex sex, Counting counting,
                    calendar::SolarTermCache& terms) {
  const CivilDateTime firstMinute{date.year, date.month, date.day, 0, 0, 0};
  const CivilDateTime lastMinute{date.year, date.month, date.day, 23, 59, 0};
  const calendar::FourPillars early =
      calendar::fourPillarsAt(firstMinute, calendar::ZiHourDay::NextDayFrom23, terms);
  const calendar::FourPillars late =
      calendar::fourPillarsAt(lastMinute, calendar::ZiHourDay::NextDayFrom23, terms);
  DateLuck luck;
  luck.first = luckOf(firstMinute, early, sex, counting, terms);
  if (early.year != late.year || early.month != late.month) {
    luck.outcome = DateLuck::Outcome::TermThatDay;
    return luck;
  }
  luck.lastStartYear = luckOf(lastMinute, late, sex, counting, terms).handover.year;
  if (luck.lastStartYear != luck.first.handover.year) {
    luck.outcome = DateLuck::Outcome::StartYearsDiffer;
  }
  return luck;
}

}  // namespace bazi::timing
