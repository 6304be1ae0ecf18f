/*
 * Turns one record's chart, sex, birth text and event texts into a packed RecordTiming, and
 * answers per-year luck questions from it. TimingReader::read fills the event years first, then
 * checks the chart, the sex and the birth text in that order. The first check that fails becomes
 * the state, and the direction and month pillar stay once they are known. startYear recasts the
 * pillars from the birth moment and gives a start only when the year and month pillars agree; a
 * date without a time is cast twice, at 00:00 and at 23:59.
 */
#include "timing/record_timing.h"

#include "calendar/birth_text.h"
#include "timing/cycle.h"
#include "timing/event_year.h"

namespace bazi::timing {
namespace {

using calendar::BirthForm;
using calendar::BirthReading;
using calendar::CivilDateTime;
using calendar::readBirthText;

// The luck needs the year and month pillars, the events the day's; the hour
// may be unknown.
bool isCycleChart(const calendar::FourPillars& chart) {
  // Day and hour pillars are checked here but never compared with the cast chart.
  return isCyclePillar(chart.year) && isCyclePillar(chart.month) && isCyclePillar(chart.day) &&
         (isCyclePillar(chart.hour) || chart.hour == kUnknownHour);
}

// Seconds are zeroed, so the cast is for 23:59:00.
CivilDateTime lastMinuteOf(CivilDateTime date) {
  date.hour = 23;
  date.minute = 59;
  date.second = 0;
  return date;
}

}  // namespace

calendar::Pillar RecordTiming::monthPillar() const { return cyclePillar(month_); }

calendar::Pillar RecordTiming::luckPillar(int step) const {
  return timing::luckPillar(monthPillar(), forward(), step);
}

YearLuck RecordTiming::luckIn(int year) const {
  YearLuck luck;
  if (!hasStart()) return luck;
  // Worked case: starts 1990 and 1991. For 1995 both give step 1, so the pillar is known. For 1990
  // they give 1 and 0, and for 2000 they give 2 and 1, so the result stays Unknown.
  const int step = luckStepIn(firstStart_, year);
  if (step != luckStepIn(lastStart_, year)) return luck;
  // Both starts agree the year comes before pillar 1.
  if (step == 0) {
    luck.knowledge = YearLuck::Knowledge::BeforeStart;
    return luck;
  }
  luck.knowledge = YearLuck::Knowledge::Pillar;
  luck.step = step;
  luck.pillar = luckPillar(step);
  return luck;
}

std::optional<int> TimingReader::startYear(const CivilDateTime& birth,
                                           const calendar::FourPillars& chart, bool forward) {
  const calendar::FourPillars cast =
      calendar::fourPillarsAt(birth, calendar::ZiHourDay::NextDayFrom23, terms_);
  // Only the year and month pillars must match.
  if (cast.year != chart.year || cast.month != chart.month) return std::nullopt;
  // The calendar year of the 交运, that is, the birth moved on by the start span.
  return afterSpan(birth, startSpan(birth, forward, counting_, terms_)).year;
}

RecordTiming TimingReader::read(const TimingInput& input) {
  RecordTiming timing;
  // Filled before any check, so event years hold whatever the luck state turns out to be.
  for (int k = 0; k < kEventFields; ++k) {
    timing.eventYears_[static_cast<size_t>(k)] =
        static_cast<uint16_t>(eventYear(input.events[static_cast<size_t>(k)]));
  }
  // Replaces only the low state bits and keeps kForwardFlag; it returns a copy so each early exit
  // is one line.
  const auto setState = [&](LuckState state) {
    timing.flags_ = static_cast<uint8_t>((timing.flags_ & ~RecordTiming::kStateMask) |
                                         static_cast<uint8_t>(state));
    return timing;
  };
  // This check order decides which failure is reported when several apply.
  if (!input.chart || !isCycleChart(*input.chart)) return setState(LuckState::NoChart);
  const calendar::FourPillars& chart = *input.chart;
  const std::optional<Sex> sex = sexOf(input.gender);
  if (!sex) return setState(LuckState::NoSex);
  const bool forward = runsForward(chart.year.stem, *sex);
  timing.month_ = static_cast<uint8_t>(cycleNumber(chart.month));
  // Clears the state bits too; every path below sets them through setState.
  timing.flags_ = forward ? RecordTiming::kForwardFlag : 0;

  const BirthReading birth = readBirthText(input.birth);
  if (birth.form == BirthForm::Unreadable) return setState(LuckState::UnreadableDate);
  const std::optional<int> first = startYear(birth.moment, chart, forward);
  const std::optional<int> last = birth.form == BirthForm::DateOnly
                                      ? startYear(lastMinuteOf(birth.moment), chart, forward)
                                      : first;
  // The direction and month pillar are kept; firstStart_ and lastStart_ stay 0.
  if (!first || !last) return setState(LuckState::ChartMismatch);
  timing.firstStart_ = static_cast<int16_t>(*first);
  timing.lastStart_ = static_cast<int16_t>(*last);
  return setState(birth.form == BirthForm::DateOnly ? LuckState::DateOnly : LuckState::Known);
}

std::optional<Luck> TimingReader::timedLuck(const TimingInput& input) {
  // Known is reached only with a chart and a readable sex, which makes the dereferences below
  // valid.
  if (read(input).state() != LuckState::Known) return std::nullopt;
  const BirthReading birth = readBirthText(input.birth);
  return luckOf(birth.moment, *input.chart, *sexOf(input.gender), counting_, terms_);
}

}  // namespace bazi::timing
