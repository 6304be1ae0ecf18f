// The solar term instants against an independent reference: the IAU 2006/2000A
// precession-nutation model with the full VSOP87-grade Earth ephemeris of
// the IAU standards library, converted with the same ΔT.

#include "calendar/solar_terms.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "calendar/civil_time.h"

namespace bazi::calendar {
namespace {

struct TermCase {
  int year;
  int index;
  CivilDateTime reference;  // Beijing time
};

const TermCase kTerms[] = {
    {1901, 2, {1901, 2, 4, 19, 39, 51}},     // 立春
    {1912, 4, {1912, 3, 6, 6, 20, 59}},      // 惊蛰
    {1949, 22, {1949, 12, 7, 18, 33, 24}},   // 大雪
    {1984, 2, {1984, 2, 4, 23, 18, 45}},     // 立春
    {2000, 0, {2000, 1, 6, 9, 0, 41}},       // 小寒
    {2001, 10, {2001, 6, 5, 22, 53, 36}},    // 芒种
    {2033, 23, {2033, 12, 21, 21, 45, 49}},  // 冬至
    {2057, 16, {2057, 9, 7, 10, 43, 49}},    // 白露
    {2099, 20, {2099, 11, 7, 10, 42, 22}},   // 立冬
    {1600, 2, {1600, 2, 4, 18, 30, 33}},     // 立春
    {2400, 22, {2400, 12, 7, 4, 33, 4}},     // 大雪
};

TEST(SolarTerms, WithinAMinuteOfTheReference) {
  SolarTermCache cache;
  for (const TermCase& c : kTerms) {
    const int64_t computed = cache.year(c.year)[static_cast<size_t>(c.index)];
    EXPECT_LE(std::llabs(computed - secondsFromCivil(c.reference)), 60)
        << c.year << " " << termName(c.index);
  }
}

TEST(SolarTerms, EveryYearHoldsTwentyFourTermsInOrder) {
  SolarTermCache cache;
  for (int year : {1600, 1899, 1900, 2000, 2099, 2400}) {
    const YearTerms& terms = cache.year(year);
    EXPECT_EQ(civilFromSeconds(terms.front()).month, 1) << year;
    EXPECT_EQ(civilFromSeconds(terms.back()).month, 12) << year;
    for (size_t i = 1; i < terms.size(); ++i) {
      const int64_t gap = terms[i] - terms[i - 1];
      EXPECT_GT(gap, 14 * 86400) << year << " " << i;
      EXPECT_LT(gap, 16 * 86400) << year << " " << i;
    }
  }
}

TEST(SolarTerms, CacheAnswersLikeTheComputation) {
  SolarTermCache cache;
  const YearTerms first = cache.year(1984);
  cache.year(1985);
  EXPECT_EQ(cache.year(1984), first);
  EXPECT_EQ(computeYearTerms(1984), first);
}

}  // namespace
}  // namespace bazi::calendar
