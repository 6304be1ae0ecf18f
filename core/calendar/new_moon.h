#pragma once
// Instants of the new moon from the lunation series of the astronomical
// algorithm textbooks (Meeus, chapter 49): a few seconds over 1600–2400.

namespace bazi::calendar {

// The Julian Day of dynamical time of new moon number `lunation`, counted
// from the new moon of 6 January 2000 (lunation 0).
double newMoonJulianDay(int lunation);

// The lunation number of the last new moon at or before a Julian Day of
// dynamical time.
int lunationAtOrBefore(double julianDayTt);

}  // namespace bazi::calendar
