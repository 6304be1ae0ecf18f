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
    // Two terms a decade, drawn at random.
    {1906, 4, {1906, 3, 6, 19, 36, 5}},      // 惊蛰
    {1907, 21, {1907, 11, 23, 18, 52, 3}},   // 小雪
    {1910, 2, {1910, 2, 5, 0, 27, 22}},      // 立春
    {1918, 3, {1918, 2, 19, 18, 52, 39}},    // 雨水
    {1925, 18, {1925, 10, 9, 3, 47, 22}},    // 寒露
    {1920, 17, {1920, 9, 23, 16, 28, 5}},    // 秋分
    {1933, 0, {1933, 1, 6, 2, 23, 20}},      // 小寒
    {1931, 13, {1931, 7, 24, 4, 21, 20}},    // 大暑
    {1946, 2, {1946, 2, 4, 18, 3, 53}},      // 立春
    {1943, 3, {1943, 2, 19, 20, 40, 12}},    // 雨水
    {1958, 12, {1958, 7, 7, 23, 33, 24}},    // 小暑
    {1950, 19, {1950, 10, 24, 7, 44, 42}},   // 霜降
    {1961, 6, {1961, 4, 5, 8, 42, 6}},       // 清明
    {1969, 1, {1969, 1, 20, 13, 38, 10}},    // 大寒
    {1979, 18, {1979, 10, 9, 5, 30, 2}},     // 寒露
    {1976, 1, {1976, 1, 21, 6, 25, 6}},      // 大寒
    {1983, 0, {1983, 1, 6, 5, 58, 42}},      // 小寒
    {1988, 5, {1988, 3, 20, 17, 38, 36}},    // 春分
    {1994, 12, {1994, 7, 7, 16, 19, 21}},    // 小暑
    {1992, 17, {1992, 9, 23, 2, 42, 46}},    // 秋分
    {2001, 18, {2001, 10, 8, 13, 25, 2}},    // 寒露
    {2004, 17, {2004, 9, 23, 0, 29, 50}},    // 秋分
    {2012, 2, {2012, 2, 4, 18, 22, 23}},     // 立春
    {2019, 19, {2019, 10, 24, 1, 19, 42}},   // 霜降
    {2023, 10, {2023, 6, 6, 6, 18, 17}},     // 芒种
    {2021, 17, {2021, 9, 23, 3, 21, 2}},     // 秋分
    {2031, 18, {2031, 10, 8, 19, 42, 48}},   // 寒露
    {2030, 19, {2030, 10, 23, 17, 0, 25}},   // 霜降
    {2043, 14, {2043, 8, 7, 22, 20, 31}},    // 立秋
    {2048, 13, {2048, 7, 22, 10, 46, 43}},   // 大暑
    {2055, 14, {2055, 8, 7, 20, 0, 46}},     // 立秋
    {2059, 15, {2059, 8, 23, 9, 59, 55}},    // 处暑
    {2065, 8, {2065, 5, 5, 6, 5, 5}},        // 立夏
    {2063, 5, {2063, 3, 20, 21, 58, 54}},    // 春分
    {2073, 2, {2073, 2, 3, 13, 52, 25}},     // 立春
    {2079, 9, {2079, 5, 21, 4, 9, 33}},      // 小满
    {2088, 14, {2088, 8, 6, 19, 23, 19}},    // 立秋
    {2085, 23, {2085, 12, 21, 12, 28, 27}},  // 冬至
    {2097, 8, {2097, 5, 5, 0, 7, 55}},       // 立夏
    {2099, 3, {2099, 2, 18, 16, 52, 22}},    // 雨水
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
