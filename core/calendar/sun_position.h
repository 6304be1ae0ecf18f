#pragma once
// Where the Sun appears from the Earth's centre: its apparent ecliptic
// longitude (true equinox of date, with nutation and aberration), and the
// equation of time.

namespace bazi::calendar {

// Julian Day of dynamical time (JDE) from a Julian Day of Universal Time.
double dynamicalFromUniversal(double julianDayUt);
double universalFromDynamical(double julianDayTt);

// Apparent geocentric longitude of the Sun in degrees, [0, 360).
double apparentSolarLongitude(double julianDayTt);

// Apparent minus mean solar time, in minutes (positive: a sundial is ahead
// of the mean clock).
double equationOfTimeMinutes(double julianDayTt);

// Nutation in longitude and obliquity, in degrees.
struct Nutation {
  double longitude;
  double obliquity;
};
Nutation nutationAt(double julianDayTt);

}  // namespace bazi::calendar
