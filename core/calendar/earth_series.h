#pragma once
// The Earth's heliocentric ecliptic longitude and distance from the VSOP87
// theory (Bretagnon and Francou), in the truncated form of the astronomical
// algorithm textbooks: about one arcsecond over 1900–2100.

namespace bazi::calendar {

// τ: Julian millennia of dynamical time from J2000.0.
// Longitude in radians (not reduced), referred to the mean dynamical
// ecliptic and equinox of the date.
double earthLongitude(double tau);
// Distance from the Sun in astronomical units (to about 1e-6).
double earthDistance(double tau);

}  // namespace bazi::calendar
