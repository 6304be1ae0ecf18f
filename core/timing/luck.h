#pragma once
// 大运, the luck pillars of a birth: their direction, their sequence, and when
// they start (起运), as the common chart displays count them.
//
// Direction: 阳男阴女 forward, 阴男阳女 backward, the polarity being that of the
// year pillar's stem as cast (the year turning at 立春).
// Pillar i (1 to 10): the month pillar stepped i places through the cycle in
// that direction.
// Distance: forward from the birth to the next 节, backward from the previous
// 节 (the last at or before the birth's second) to the birth, the 节 taken to
// the second. 3 days are one year: 1 day 4 months, 1 时辰 10 days, 12
// minutes 1 day, 1 minute 2 hours.
//   时辰 counting (the default): whole days between the two dates, plus whole
//   时辰 between the two 时辰 (子 = 0 … 亥 = 11, 23:xx counted as 11 too), a
//   day borrowed when that difference is negative; gives years, months, days.
//   Minute counting: minutes between the two times cut to the minute, 4320 a
//   year, 360 a month, 12 a day, the rest × 2 hours.
// 交运: the birth plus the years, then the months (a day past the month's end
// falls back to its last day), then the days, then the hours.
// Pillar i starts in the calendar year of the 交运 plus 10(i − 1), at the
// nominal age (虚岁) start year − birth year + 1; no pillar before the first.
//
// The functions keep no state; a SolarTermCache passed in belongs to one
// thread.

#include <cstdint>
#include <optional>
#include <string_view>

#include "calendar/civil_time.h"
#include "calendar/four_pillars.h"
#include "calendar/solar_terms.h"

namespace bazi::timing {

inline constexpr int kLuckPillars = 10;
inline constexpr int kYearsPerLuckPillar = 10;

enum class Sex : uint8_t { Male, Female };

// The record's 性别: "男" or "女" exactly (GBK); anything else has no luck.
std::optional<Sex> sexOf(std::string_view text);

// 阳男阴女顺: true when the luck runs forward through the cycle.
bool runsForward(int yearStem, Sex sex);

// Luck pillar `step` (1 to kLuckPillars) of a month pillar of the cycle.
calendar::Pillar luckPillar(calendar::Pillar month, bool forward, int step);

// The luck step (1 to kLuckPillars) in force in `year` when pillar 1 starts in
// `firstStartYear`: the one whose start year is the latest not after `year`
// (the whole 交运 year belongs to the new pillar); 0 before the first.
int luckStepIn(int firstStartYear, int year);

enum class Counting : uint8_t {
  Shichen,  // whole days and 时辰
  Minutes,  // minutes, giving hours too
};

// The 时辰 of an hour of the clock as the 时辰 counting takes it: 子 0 for
// 00:xx, 丑 1 for 01:xx–02:xx, …, 亥 11 for 21:xx–22:xx, and 11 for 23:xx.
constexpr int shichenIndex(int hour) { return hour == 23 ? 11 : (hour + 1) / 2; }

struct LuckSpan {
  int years = 0;
  int months = 0;  // 0 to 11
  int days = 0;    // 0 to 29
  int hours = 0;   // 0 to 22, even; always 0 in the 时辰 counting
  bool operator==(const LuckSpan&) const = default;
};

// The 节 on either side of a moment, as seconds of the Beijing clock: the last
// at or before it and the first after it.
struct MonthTermsAround {
  int64_t previous;
  int64_t next;
};
MonthTermsAround monthTermsAround(const calendar::CivilDateTime& moment,
                                  calendar::SolarTermCache& terms);

// The distance from the birth to the 节 it counts to, as a span of life.
LuckSpan startSpan(const calendar::CivilDateTime& birth, bool forward, Counting counting,
                   calendar::SolarTermCache& terms);

// The birth moved on by the span: years, then months, then days, then hours.
calendar::CivilDateTime afterSpan(const calendar::CivilDateTime& birth, const LuckSpan& span);

// The whole luck of a birth whose year and month pillars are known.
struct Luck {
  bool forward = true;
  calendar::Pillar month;            // the month pillar the sequence steps from
  int birthYear = 0;                 // calendar year of the birth
  LuckSpan span;                     // 起运: how long after the birth the first pillar starts
  calendar::CivilDateTime handover;  // 交运: the birth plus the span

  calendar::Pillar pillar(int step) const { return luckPillar(month, forward, step); }
  int startYear(int step) const { return handover.year + kYearsPerLuckPillar * (step - 1); }
  int startAge(int step) const { return startYear(step) - birthYear + 1; }
};

// The luck of `birth` (the moment the chart was cast for) whose chart has the
// year and month pillars of `chart`, for the record's sex.
Luck luckOf(const calendar::CivilDateTime& birth, const calendar::FourPillars& chart, Sex sex,
            Counting counting, calendar::SolarTermCache& terms);

// The luck of a birth known by its date alone (Beijing clock), as far as the
// date fixes it: the day's first and last minute must give the same year and
// month pillars, and the same start year for pillar 1.
struct DateLuck {
  enum class Outcome : uint8_t {
    Known,             // the sequence and every pillar's start year
    TermThatDay,       // a 节 that day: the month pillar depends on the hour
    StartYearsDiffer,  // the start year depends on the hour
  };
  Outcome outcome = Outcome::Known;
  Luck first;             // from the day's first minute
  int lastStartYear = 0;  // pillar 1's start year from its last minute
};
DateLuck luckOfDate(const calendar::CivilDate& date, Sex sex, Counting counting,
                    calendar::SolarTermCache& terms);

}  // namespace bazi::timing
