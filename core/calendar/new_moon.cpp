#include "calendar/new_moon.h"

#include <cmath>
#include <numbers>

namespace bazi::calendar {
namespace {

constexpr double kDegree = std::numbers::pi / 180;
constexpr double kSynodicMonth = 29.530588861;

// A periodic correction: coefficient · E^eccentricityPower · sin(a·M + b·M' + c·F + d·Ω).
struct Correction {
  double coefficient;
  int eccentricityPower;
  signed char m, mPrime, f, omega;
};

constexpr Correction kCorrections[] = {
    {-0.40720, 0, 0, 1, 0, 0}, {0.17241, 1, 1, 0, 0, 0},    {0.01608, 0, 0, 2, 0, 0},
    {0.01039, 0, 0, 0, 2, 0},  {0.00739, 1, -1, 1, 0, 0},   {-0.00514, 1, 1, 1, 0, 0},
    {0.00208, 2, 2, 0, 0, 0},  {-0.00111, 0, 0, 1, -2, 0},  {-0.00057, 0, 0, 1, 2, 0},
    {0.00056, 1, 1, 2, 0, 0},  {-0.00042, 0, 0, 3, 0, 0},   {0.00042, 1, 1, 0, 2, 0},
    {0.00038, 1, 1, 0, -2, 0}, {-0.00024, 1, -1, 2, 0, 0},  {-0.00017, 0, 0, 0, 0, 1},
    {-0.00007, 0, 2, 1, 0, 0}, {0.00004, 0, 0, 2, -2, 0},   {0.00004, 0, 3, 0, 0, 0},
    {0.00003, 0, 1, 1, -2, 0}, {0.00003, 0, 0, 2, 2, 0},    {-0.00003, 0, 1, 1, 2, 0},
    {0.00003, 0, -1, 1, 2, 0}, {-0.00002, 0, -1, 1, -2, 0}, {-0.00002, 0, 1, 3, 0, 0},
    {0.00002, 0, 0, 4, 0, 0},
};

// The planetary arguments: coefficient · sin(base + rate · k).
struct PlanetaryTerm {
  double coefficient;
  double base;
  double rate;
};

constexpr PlanetaryTerm kPlanetary[] = {
    {0.000325, 299.77, 0.107408},  {0.000165, 251.88, 0.016321}, {0.000164, 251.83, 26.651886},
    {0.000126, 349.42, 36.412478}, {0.000110, 84.66, 18.206239}, {0.000062, 141.74, 53.303771},
    {0.000060, 207.14, 2.453732},  {0.000056, 154.84, 7.306860}, {0.000047, 34.52, 27.261239},
    {0.000042, 207.19, 0.121824},  {0.000040, 291.34, 1.844379}, {0.000037, 161.72, 24.198154},
    {0.000035, 239.56, 25.513099}, {0.000023, 331.55, 3.592518},
};

}  // namespace

double newMoonJulianDay(int lunation) {
  const double k = lunation;
  const double t = k / 1236.85;
  const double t2 = t * t;
  const double t3 = t2 * t;
  const double t4 = t3 * t;
  const double mean =
      2451550.09766 + kSynodicMonth * k + 0.00015437 * t2 - 0.000000150 * t3 + 0.00000000073 * t4;
  const double e = 1 - 0.002516 * t - 0.0000074 * t2;
  const double m = (2.5534 + 29.10535670 * k - 0.0000014 * t2 - 0.00000011 * t3) * kDegree;
  const double mPrime =
      (201.5643 + 385.81693528 * k + 0.0107582 * t2 + 0.00001238 * t3 - 0.000000058 * t4) * kDegree;
  const double f =
      (160.7108 + 390.67050284 * k - 0.0016118 * t2 - 0.00000227 * t3 + 0.000000011 * t4) * kDegree;
  const double omega = (124.7746 - 1.56375588 * k + 0.0020672 * t2 + 0.00000215 * t3) * kDegree;

  double sum = 0;
  for (const Correction& c : kCorrections) {
    const double factor = c.eccentricityPower == 0 ? 1 : c.eccentricityPower == 1 ? e : e * e;
    sum +=
        c.coefficient * factor * std::sin(c.m * m + c.mPrime * mPrime + c.f * f + c.omega * omega);
  }
  for (const PlanetaryTerm& p : kPlanetary) {
    double argument = p.base + p.rate * k;
    if (&p == &kPlanetary[0]) argument -= 0.009173 * t2;
    sum += p.coefficient * std::sin(argument * kDegree);
  }
  return mean + sum;
}

int lunationAtOrBefore(double julianDayTt) {
  int k = static_cast<int>(std::floor((julianDayTt - 2451550.09766) / kSynodicMonth));
  while (newMoonJulianDay(k + 1) <= julianDayTt) ++k;
  while (newMoonJulianDay(k) > julianDayTt) --k;
  return k;
}

}  // namespace bazi::calendar
