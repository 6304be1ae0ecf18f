#include "calendar/delta_t.h"

#include <array>

namespace bazi::calendar {
namespace {

// One fitted span: ΔT = Σ c[i] · (year − origin)^i for years in [from, to).
struct DeltaTSpan {
  double from;
  double to;
  double origin;
  std::array<double, 8> c;
};

constexpr std::array<DeltaTSpan, 10> kSpans = {{
    {1600, 1700, 1600, {120, -0.9808, -0.01532, 1.0 / 7129, 0, 0, 0, 0}},
    {1700, 1800, 1700, {8.83, 0.1603, -0.0059285, 0.00013336, -1.0 / 1174000, 0, 0, 0}},
    {1800,
     1860,
     1800,
     {13.72, -0.332447, 0.0068612, 0.0041116, -0.00037436, 0.0000121272, -0.0000001699,
      0.000000000875}},
    {1860, 1900, 1860, {7.62, 0.5737, -0.251754, 0.01680668, -0.0004473624, 1.0 / 233174, 0, 0}},
    {1900, 1920, 1900, {-2.79, 1.494119, -0.0598939, 0.0061966, -0.000197, 0, 0, 0}},
    {1920, 1941, 1920, {21.20, 0.84493, -0.076100, 0.0020936, 0, 0, 0, 0}},
    {1941, 1961, 1950, {29.07, 0.407, -1.0 / 233, 1.0 / 2547, 0, 0, 0, 0}},
    {1961, 1986, 1975, {45.45, 1.067, -1.0 / 260, -1.0 / 718, 0, 0, 0, 0}},
    {1986, 2005, 2000, {63.86, 0.3345, -0.060374, 0.0017275, 0.000651814, 0.00002373599, 0, 0}},
    {2005, 2050, 2000, {62.92, 0.32217, 0.005589, 0, 0, 0, 0, 0}},
}};

// Before 1600 (the 冬至 ahead of the first supported year).
double sixteenthCentury(double year) {
  const double u = (year - 1000) / 100;
  return 1574.2 +
         u * (-556.01 +
              u * (71.23472 +
                   u * (0.319781 + u * (-0.8503463 + u * (-0.005050998 + u * 0.0083572073)))));
}

double longTermParabola(double year) {
  const double u = (year - 1820) / 100;
  return -20 + 32 * u * u;
}

}  // namespace

double deltaTSeconds(double year) {
  for (const DeltaTSpan& span : kSpans) {
    if (year >= span.from && year < span.to) {
      const double t = year - span.origin;
      double value = 0;
      for (auto c = span.c.rbegin(); c != span.c.rend(); ++c) value = value * t + *c;
      return value;
    }
  }
  if (year >= 1500 && year < 1600) return sixteenthCentury(year);
  if (year >= 2050 && year < 2150) return longTermParabola(year) - 0.5628 * (2150 - year);
  return longTermParabola(year);
}

double decimalYearOfJulianDay(double julianDay) {
  return 2000.0 + (julianDay - 2451544.5) / 365.2425;
}

}  // namespace bazi::calendar
