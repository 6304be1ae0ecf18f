/*
 * Compares a record's stored chart with the one cast from its birth text. When the two differ, it
 * explains the difference through the birth's candidate charts. Both charts are compared without
 * blanks, and a three-pillar chart on either side limits the comparison to the first three
 * pillars.
 */
#include "calendar/birth_check.h"

#include <algorithm>

#include "text/blanks.h"

namespace bazi::calendar {
namespace {

// Three pillars of two GBK characters.
constexpr size_t kThreePillarBytes = 12;

}  // namespace

std::string normalizedChart(std::string_view chart) {
  std::string out;
  out.reserve(chart.size());
  for (size_t at = 0; at < chart.size();) {
    // Stepping by whole GBK characters means the blank test never splits a two-byte character.
    const size_t length = gbk::characterLength(chart, at);
    if (!gbk::isBlankCharacter(chart, at, length)) out.append(chart.substr(at, length));
    at += length;
  }
  return out;
}

bool sameChart(std::string_view a, std::string_view b) {
  const std::string left = normalizedChart(a);
  const std::string right = normalizedChart(b);
  // Twelve bytes is exactly three pillars: "辛巳甲午 癸亥" against "辛巳甲午癸亥癸丑" compares the first twelve
  // bytes of each.
  if (left.size() == kThreePillarBytes || right.size() == kThreePillarBytes) {
    return left.size() >= kThreePillarBytes && right.size() >= kThreePillarBytes &&
           left.compare(0, kThreePillarBytes, right, 0, kThreePillarBytes) == 0;
  }
  return left == right;
}

BirthCheck checkAgainstBirth(ChartCaster& caster, std::string_view gbkBirth,
                             std::string_view gbkChart, TimePrecision precision) {
  BirthCheck check;
  const BirthReading birth = readBirthText(gbkBirth);
  const std::optional<CastChart> cast = caster.cast(birth);
  if (!cast) return check;
  check.castChart = cast->text();
  if (sameChart(gbkChart, check.castChart)) {
    check.outcome = BirthCheck::Outcome::Agrees;
    return check;
  }
  check.outcome = BirthCheck::Outcome::Disagrees;
  // Nearness to a 节 is measured only when a time was written.
  if (birth.hasTime()) {
    check.nearTerm = caster.secondsToNearestMonthTerm(birth.moment) <= kNearTermSeconds;
  }
  const std::vector<CandidateChart> candidates = candidateCharts(caster, birth, precision);
  size_t castAt = 0;
  size_t storedAt = 0;
  for (size_t k = 0; k < candidates.size(); ++k) {
    check.candidates.push_back(candidates[k].text());
    // castAt takes the last exact text match; the stored chart is matched by sameChart, and only
    // its first match counts.
    if (check.candidates[k] == check.castChart) castAt = k;
    if (!check.storedIsCandidate && sameChart(gbkChart, check.candidates[k])) {
      check.storedIsCandidate = true;
      storedAt = k;
    }
  }
  // Each candidate after the earlier position, up to the later one, begins at a boundary between
  // the two charts, and any 节 among them sets storedAcrossTerm. When the stored chart is no
  // candidate, nothing is set.
  for (size_t k = std::min(castAt, storedAt) + 1; k <= std::max(castAt, storedAt); ++k) {
    if (check.storedIsCandidate && candidates[k].turn == CandidateChart::Turn::MonthTerm) {
      check.storedAcrossTerm = true;
    }
  }
  return check;
}

}  // namespace bazi::calendar
