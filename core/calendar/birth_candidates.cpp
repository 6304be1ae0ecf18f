/*
 * Lists the charts a birth may have within the window its precision allows. candidateCharts casts
 * the birth once to learn its clock and sets a window of UTC seconds around it, or its whole
 * written day. It then gathers each 节 instant and each whole hour of the day clock inside that
 * window as a Boundary, sorts them, and takes pillars at each. Boundaries whose pillars repeat the
 * previous ones merge into it, so each candidate runs from one real change to the next, with its
 * span shown on the written clock.
 */
#include "calendar/birth_candidates.h"

#include <algorithm>

namespace bazi::calendar {
namespace {

constexpr int64_t kMinute = 60;
constexpr int64_t kHour = 3600;

using Turn = CandidateChart::Turn;

// The instant a chart may change at, and what changes there.
struct Boundary {
  int64_t instant;
  Turn turn;
  bool operator<(const Boundary& other) const { return instant < other.instant; }
};

// The 节 within (from, to).
void addMonthTerms(int64_t from, int64_t to, SolarTermCache& terms, std::vector<Boundary>& out) {
  // The years are read on the terms' clock, so a window crossing a New Year's midnight there
  // fetches both years' lists.
  const int firstYear = civilFromSeconds(ClockReading::termSecondsOf(from)).year;
  const int lastYear = civilFromSeconds(ClockReading::termSecondsOf(to)).year;
  for (int year = firstYear; year <= lastYear; ++year) {
    const YearTerms& list = terms.year(year);
    for (int term = kMinorCold; term < kTermsPerYear; term += 2) {
      // Stored term instants are on Beijing time; subtracting its offset puts them on the same UTC
      // seconds as the window.
      const int64_t instant = list[static_cast<size_t>(term)] - ClockReading::kBeijingOffset;
      // The bounds are strict because a term exactly at `from` is already covered by the window's
      // first boundary.
      if (instant > from && instant < to) out.push_back({instant, Turn::MonthTerm});
    }
  }
}

// The whole hours of the day clock within (from, to): every 时辰 turns at an
// odd hour, the day at 23:00 or midnight.
void addHours(int64_t from, int64_t to, int32_t dayClockOffset, std::vector<Boundary>& out) {
  const int64_t clock = from + dayClockOffset;
  // Adding kHour before the second modulo keeps the remainder non-negative for instants before the
  // epoch.
  const int64_t intoHour = (clock % kHour + kHour) % kHour;
  // This is the first whole hour strictly after `from`: a day clock at 10:35:00 gives 11:00:00,
  // and one at exactly 11:00:00 gives 12:00:00.
  const int64_t first = clock - intoHour + kHour;
  // Every hour is added, including hours at which no pillar turns; candidateCharts drops those as
  // repeats.
  for (int64_t hour = first; hour < to + dayClockOffset; hour += kHour) {
    out.push_back({hour - dayClockOffset, Turn::Hour});
  }
}

bool samePillars(const FourPillars& a, const FourPillars& b, bool hourKnown) {
  return a.year == b.year && a.month == b.month && a.day == b.day &&
         (!hourKnown || a.hour == b.hour);
}

// A date alone: the day as the written clock has it, at its noon's offset.
BirthReading dateOf(BirthReading birth) {
  birth.form = BirthForm::DateOnly;
  birth.moment.hour = birth.moment.minute = birth.moment.second = 0;
  return birth;
}

}  // namespace

// These are half-widths: a time to the minute spans 30 minutes in all, one to the 刻 an hour, and
// one to the 时辰 two hours.
int64_t uncertaintySeconds(TimePrecision precision) {
  switch (precision) {
    case TimePrecision::Minute:
      return 15 * kMinute;
    case TimePrecision::Quarter:
      return 30 * kMinute;
    case TimePrecision::Shichen:
      return kHour;
    case TimePrecision::Unknown:
      break;
  }
  return 0;
}

std::vector<CandidateChart> candidateCharts(ChartCaster& caster, const BirthReading& birth,
                                            TimePrecision precision) {
  if (!birth.ok()) return {};
  // With Unknown precision a written time is ignored: the birth is cast as its date alone, and the
  // hour pillar is neither compared nor shown.
  const bool hourKnown = birth.hasTime() && precision != TimePrecision::Unknown;
  const std::optional<CastChart> cast = caster.cast(hourKnown ? birth : dateOf(birth));
  if (!cast) return {};
  const ClockReading& clock = cast->clock;
  const int32_t written = clock.offset.utcOffset;
  int64_t from = clock.instant - uncertaintySeconds(precision);
  int64_t to = clock.instant + uncertaintySeconds(precision);
  // Without an hour the window is the written day, from its midnight in UTC to one second before
  // the next midnight.
  if (!hourKnown) {
    from = secondsFromCivil(dateOf(birth).moment) - written;
    to = from + kSecondsPerDay - 1;
  }
  // The window's start is the first boundary, so at least one candidate always exists; sorting
  // from the second entry keeps it first.
  std::vector<Boundary> boundaries{{from, Turn::None}};
  addMonthTerms(from, to, caster.terms(), boundaries);
  if (hourKnown) addHours(from, to, clock.dayClockOffset, boundaries);
  std::sort(boundaries.begin() + 1, boundaries.end());

  std::vector<CandidateChart> candidates;
  for (const Boundary& boundary : boundaries) {
    FourPillars pillars = caster.pillarsAt(clock, boundary.instant);
    // Without an hour the day pillar is held at the cast day, so only the year and month pillars
    // can tell candidates apart.
    if (!hourKnown) pillars.day = cast->pillars.day;
    // A boundary that changes no compared pillar extends the previous candidate. For example,
    // 10:50 to the minute with the day clock as written gives the window 10:35–11:05 and one hour
    // boundary at 11:00, so the candidates are 10:35:00–10:59:59 and 11:00:00–11:05:00.
    if (!candidates.empty() && samePillars(candidates.back().pillars, pillars, hourKnown)) continue;
    if (!candidates.empty()) {
      // The previous candidate ends one second before this change, read on the written clock.
      candidates.back().to = civilFromSeconds(boundary.instant - 1 + written);
    }
    candidates.push_back(
        {pillars, hourKnown, civilFromSeconds(boundary.instant + written), {}, boundary.turn});
  }
  // The last candidate runs to the window's end; the vector is non-empty because the first
  // boundary always pushes.
  candidates.back().to = civilFromSeconds(to + written);
  return candidates;
}

}  // namespace bazi::calendar
