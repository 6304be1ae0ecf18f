#include "calendar/sun_position.h"

#include <cmath>
#include <numbers>

#include "calendar/delta_t.h"
#include "calendar/earth_series.h"

namespace bazi::calendar {
namespace {

constexpr double kJ2000 = 2451545.0;
constexpr double kDegree = std::numbers::pi / 180;
constexpr double kArcsecond = 1.0 / 3600;

double reducedDegrees(double degrees) {
  const double r = std::fmod(degrees, 360.0);
  return r < 0 ? r + 360 : r;
}

// The largest terms of the IAU 1980 nutation series: multiples of D, M, M',
// F, Ω, and the coefficients of Δψ and Δε in 0.0001″ (with their rates per
// Julian century). The terms left out stay below 0.005″ together.
struct NutationTerm {
  signed char d, m, mPrime, f, omega;
  double psi, psiRate, eps, epsRate;
};

constexpr NutationTerm kNutation[] = {
    {0, 0, 0, 0, 1, -171996, -174.2, 92025, 8.9},
    {-2, 0, 0, 2, 2, -13187, -1.6, 5736, -3.1},
    {0, 0, 0, 2, 2, -2274, -0.2, 977, -0.5},
    {0, 0, 0, 0, 2, 2062, 0.2, -895, 0.5},
    {0, 1, 0, 0, 0, 1426, -3.4, 54, -0.1},
    {0, 0, 1, 0, 0, 712, 0.1, -7, 0},
    {-2, 1, 0, 2, 2, -517, 1.2, 224, -0.6},
    {0, 0, 0, 2, 1, -386, -0.4, 200, 0},
    {0, 0, 1, 2, 2, -301, 0, 129, -0.1},
    {-2, -1, 0, 2, 2, 217, -0.5, -95, 0.3},
    {-2, 0, 1, 0, 0, -158, 0, 0, 0},
    {-2, 0, 0, 2, 1, 129, 0.1, -70, 0},
    {0, 0, -1, 2, 2, 123, 0, -53, 0},
    {2, 0, 0, 0, 0, 63, 0, 0, 0},
    {0, 0, 1, 0, 1, 63, 0.1, -33, 0},
    {2, 0, -1, 2, 2, -59, 0, 26, 0},
    {0, 0, -1, 0, 1, -58, -0.1, 32, 0},
    {0, 0, 1, 2, 1, -51, 0, 27, 0},
};

double meanObliquityDegrees(double t) {
  return 23.0 + 26.0 / 60 + (21.448 - t * (46.8150 + t * (0.00059 - t * 0.001813))) / 3600;
}

}  // namespace

double dynamicalFromUniversal(double julianDayUt) {
  return julianDayUt + deltaTSeconds(decimalYearOfJulianDay(julianDayUt)) / 86400;
}

double universalFromDynamical(double julianDayTt) {
  return julianDayTt - deltaTSeconds(decimalYearOfJulianDay(julianDayTt)) / 86400;
}

Nutation nutationAt(double julianDayTt) {
  const double t = (julianDayTt - kJ2000) / 36525;
  const double d = 297.85036 + t * (445267.111480 + t * (-0.0019142 + t / 189474));
  const double m = 357.52772 + t * (35999.050340 + t * (-0.0001603 - t / 300000));
  const double mPrime = 134.96298 + t * (477198.867398 + t * (0.0086972 + t / 56250));
  const double f = 93.27191 + t * (483202.017538 + t * (-0.0036825 + t / 327270));
  const double omega = 125.04452 + t * (-1934.136261 + t * (0.0020708 + t / 450000));
  double psi = 0;
  double eps = 0;
  for (const NutationTerm& n : kNutation) {
    const double argument =
        (n.d * d + n.m * m + n.mPrime * mPrime + n.f * f + n.omega * omega) * kDegree;
    psi += (n.psi + n.psiRate * t) * std::sin(argument);
    eps += (n.eps + n.epsRate * t) * std::cos(argument);
  }
  return {psi * 0.0001 * kArcsecond, eps * 0.0001 * kArcsecond};
}

double apparentSolarLongitude(double julianDayTt) {
  const double tau = (julianDayTt - kJ2000) / 365250;
  // Geocentric: the Earth's heliocentric longitude turned half round.
  double longitude = earthLongitude(tau) / kDegree + 180;
  // From the dynamical ecliptic to the FK5 frame.
  longitude -= 0.09033 * kArcsecond;
  longitude += nutationAt(julianDayTt).longitude;
  // Annual aberration.
  longitude -= 20.4898 * kArcsecond / earthDistance(tau);
  return reducedDegrees(longitude);
}

double equationOfTimeMinutes(double julianDayTt) {
  const double tau = (julianDayTt - kJ2000) / 365250;
  const double t = tau * 10;
  const double meanLongitude =
      280.4664567 + tau * (360007.6982779 + tau * (0.03032028 + tau * (1.0 / 49931 - tau / 15300)));
  const Nutation nutation = nutationAt(julianDayTt);
  const double obliquity = (meanObliquityDegrees(t) + nutation.obliquity) * kDegree;
  const double lambda = apparentSolarLongitude(julianDayTt) * kDegree;
  const double rightAscension =
      std::atan2(std::cos(obliquity) * std::sin(lambda), std::cos(lambda)) / kDegree;
  double e = meanLongitude - 0.0057183 - rightAscension + nutation.longitude * std::cos(obliquity);
  e = std::remainder(e, 360.0);
  return e * 4;
}

}  // namespace bazi::calendar
