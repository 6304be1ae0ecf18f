#pragma once
// ΔT = TT − UT, the drift of the Earth's rotation against uniform time, from
// the polynomial fits of Espenak and Meeus (historical values up to 2005,
// extrapolation after).

namespace bazi::calendar {

// ΔT in seconds for a decimal year (2000.5 = mid 2000).
double deltaTSeconds(double decimalYear);

// The decimal year of a Julian Day (good enough for ΔT, which changes slowly).
double decimalYearOfJulianDay(double julianDay);

}  // namespace bazi::calendar
