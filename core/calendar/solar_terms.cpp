#include "calendar/solar_terms.h"

#include <cmath>

#include "calendar/civil_time.h"
#include "calendar/sun_position.h"

namespace bazi::calendar {
namespace {

constexpr double kTropicalYearDays = 365.2422;

constexpr const char* kTermNames[kTermsPerYear] = {
    "小寒", "大寒", "立春", "雨水", "惊蛰", "春分", "清明", "谷雨", "立夏", "小满", "芒种", "夏至",
    "小暑", "大暑", "立秋", "处暑", "白露", "秋分", "寒露", "霜降", "立冬", "小雪", "大雪", "冬至"};

}  // namespace

double termLongitude(int index) { return std::fmod(285.0 + 15.0 * index, 360.0); }

const char* termName(int index) { return kTermNames[index]; }

double solarLongitudeInstant(double longitude, double guessSeconds) {
  double seconds = guessSeconds;
  // Newton steps with the mean motion; three or four reach a millisecond.
  for (int step = 0; step < 8; ++step) {
    const double jde = dynamicalFromUniversal(julianDayFromBeijingSeconds(seconds));
    const double behind = std::remainder(longitude - apparentSolarLongitude(jde), 360.0);
    const double correction = behind / 360.0 * kTropicalYearDays * kSecondsPerDay;
    seconds += correction;
    if (std::fabs(correction) < 0.01) break;
  }
  return seconds;
}

YearTerms computeYearTerms(int year) {
  YearTerms terms{};
  // 小寒 falls near 5 January; each term follows about 15.2 days later.
  const double january5 = static_cast<double>(daysFromCivil(year, 1, 5)) * kSecondsPerDay;
  for (int i = 0; i < kTermsPerYear; ++i) {
    const double guess = january5 + i * (kTropicalYearDays / 24) * kSecondsPerDay;
    terms[i] = std::llround(solarLongitudeInstant(termLongitude(i), guess));
  }
  return terms;
}

const YearTerms& SolarTermCache::year(int civilYear) {
  if (civilYear >= kFlatFrom && civilYear <= kFlatTo) {
    std::unique_ptr<YearTerms>& slot = flat_[static_cast<size_t>(civilYear - kFlatFrom)];
    if (!slot) slot = std::make_unique<YearTerms>(computeYearTerms(civilYear));
    return *slot;
  }
  auto found = others_.find(civilYear);
  if (found == others_.end()) found = others_.emplace(civilYear, computeYearTerms(civilYear)).first;
  return found->second;
}

}  // namespace bazi::calendar
