#pragma once
// The 24 solar terms (节气): the instants at which the Sun's apparent
// longitude reaches a multiple of 15°. A civil year holds them in the order
// 小寒 (285°), 大寒, 立春 (315°), 雨水, …, 大雪, 冬至 (270°); even numbers are
// the 节 that open the months of the chart, odd numbers the 中气.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace bazi::calendar {

constexpr int kTermsPerYear = 24;
constexpr int kMinorCold = 0;        // 小寒
constexpr int kSpringBegins = 2;     // 立春
constexpr int kWinterSolstice = 23;  // 冬至

// Instants in seconds of the Beijing clock (as counted by secondsFromCivil),
// rounded to the second.
using YearTerms = std::array<int64_t, kTermsPerYear>;

// The longitude of term `index` of a civil year, in degrees.
double termLongitude(int index);

// Computes one instant: the moment of Beijing time near `guessSeconds` when
// the Sun reaches `longitude`.
double solarLongitudeInstant(double longitude, double guessSeconds);

// The 24 instants of a civil year, computed from the Sun's position.
YearTerms computeYearTerms(int year);

// The term names as GBK texts ("小寒", …, "冬至").
const char* termName(int index);

// Keeps the terms of every year asked for: the first question about a year
// computes them, later ones only look them up. One cache per owner; not for
// use from several threads at once.
class SolarTermCache {
 public:
  const YearTerms& year(int civilYear);

 private:
  // The years a caster meets lie in a short span: a flat table for them, a
  // map for any other.
  static constexpr int kFlatFrom = 1590;
  static constexpr int kFlatTo = 2410;
  std::vector<std::unique_ptr<YearTerms>> flat_ =
      std::vector<std::unique_ptr<YearTerms>>(kFlatTo - kFlatFrom + 1);
  std::map<int, YearTerms> others_;
};

}  // namespace bazi::calendar
