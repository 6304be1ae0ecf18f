// How a birth's written clock time is read: the Beijing clock, a zone's clock
// with its summer time, times the clock showed twice or never, true solar
// time. The zone here has fixed rules of its own.

#include "calendar/clock_reading.h"

#include <gtest/gtest.h>

#include "calendar/chart_caster.h"

namespace bazi::calendar {
namespace {

constexpr int32_t kHour = 3600;
using Kind = LocalClockOffsets::Kind;

int64_t clockSeconds(const CivilDateTime& t) { return secondsFromCivil(t); }

// "Test/Summer": UTC+8, and UTC+9 from 2 April 2000 02:00 (the clock put
// forward to 03:00) to 1 October 2000 02:00 (the clock put back to 01:00).
class FixedTimeZones final : public TimeZoneDatabase {
 public:
  std::optional<LocalClockOffsets> offsetsAt(std::string_view zone, int64_t clock) const override {
    if (zone != kZone) return std::nullopt;
    const ZoneOffset standard{8 * kHour, 0, "TST"};
    const ZoneOffset summer{9 * kHour, kHour, "TDT"};
    if (clock >= forward_ && clock < forward_ + kHour) return {{Kind::Skipped, standard, summer}};
    if (clock >= back_ - kHour && clock < back_) return {{Kind::Ambiguous, summer, standard}};
    if (clock >= forward_ && clock < back_) return {{Kind::Unique, summer, {}}};
    return {{Kind::Unique, standard, {}}};
  }
  std::optional<ZoneOffset> offsetAtInstant(std::string_view zone, int64_t utc) const override {
    if (zone != kZone) return std::nullopt;
    if (utc >= forward_ - 8 * kHour && utc < back_ - 9 * kHour)
      return ZoneOffset{9 * kHour, kHour, "TDT"};
    return ZoneOffset{8 * kHour, 0, "TST"};
  }

  static constexpr const char* kZone = "Test/Summer";

 private:
  int64_t forward_ = clockSeconds({2000, 4, 2, 2, 0, 0});
  int64_t back_ = clockSeconds({2000, 10, 1, 2, 0, 0});
};

ClockOptions inTestZone() {
  ClockOptions options;
  options.zone = FixedTimeZones::kZone;
  return options;
}

struct ClockCase {
  const char* name;
  CivilDateTime written;
  Kind kind;
  int32_t offset;          // read with
  int32_t otherOffset;     // of the other reading
  CivilDateTime dayClock;  // standard time
};

const ClockCase kClocks[] = {
    {"standard time",
     {2000, 1, 10, 12, 0, 0},
     Kind::Unique,
     8 * kHour,
     8 * kHour,
     {2000, 1, 10, 12, 0, 0}},
    {"summer time taken off",
     {2000, 7, 1, 0, 30, 0},
     Kind::Unique,
     9 * kHour,
     9 * kHour,
     {2000, 6, 30, 23, 30, 0}},
    // Never shown: read on the clock before it was put forward.
    {"skipped",
     {2000, 4, 2, 2, 30, 0},
     Kind::Skipped,
     8 * kHour,
     9 * kHour,
     {2000, 4, 2, 2, 30, 0}},
    // Shown twice: read as the first showing, in summer time.
    {"repeated",
     {2000, 10, 1, 1, 30, 0},
     Kind::Ambiguous,
     9 * kHour,
     8 * kHour,
     {2000, 10, 1, 0, 30, 0}},
    {"just after the repeat",
     {2000, 10, 1, 2, 0, 0},
     Kind::Unique,
     8 * kHour,
     8 * kHour,
     {2000, 10, 1, 2, 0, 0}},
};

TEST(ClockReading, AZonesClockThroughItsChanges) {
  const FixedTimeZones zones;
  for (const ClockCase& c : kClocks) {
    const std::optional<ClockReading> reading = readClock(c.written, inTestZone(), &zones);
    ASSERT_TRUE(reading) << c.name;
    EXPECT_EQ(reading->kind, c.kind) << c.name;
    EXPECT_EQ(reading->instant, clockSeconds(c.written) - c.offset) << c.name;
    EXPECT_EQ(reading->otherInstant, clockSeconds(c.written) - c.otherOffset) << c.name;
    EXPECT_EQ(secondsFromCivil(reading->dayClock()), clockSeconds(c.dayClock)) << c.name;
  }
}

TEST(ClockReading, TheBeijingClockAsBefore) {
  const CivilDateTime summer{1988, 7, 1, 13, 30, 0};
  const ClockReading plain = *readClock(summer, {}, nullptr);
  EXPECT_EQ(plain.instant, clockSeconds(summer) - 8 * kHour);
  EXPECT_EQ(secondsFromCivil(plain.dayClock()), clockSeconds(summer));
  ClockOptions summerOff;
  summerOff.summerTime = true;
  const ClockReading off = *readClock(summer, summerOff, nullptr);
  EXPECT_EQ(off.instant, clockSeconds(summer) - 9 * kHour);
  EXPECT_EQ(off.dayClock().hour, 12);
}

TEST(ClockReading, AZoneNeedsADatabaseThatKnowsIt) {
  const FixedTimeZones zones;
  ClockOptions options;
  options.zone = "Test/Nowhere";
  EXPECT_FALSE(readClock({2000, 1, 1, 0, 0, 0}, options, &zones));
  EXPECT_FALSE(readClock({2000, 1, 1, 0, 0, 0}, inTestZone(), nullptr));
  ChartCaster caster({ZiHourDay::NextDayFrom23, options}, &zones);
  EXPECT_FALSE(caster.knowsClock());
  EXPECT_FALSE(caster.cast(readBirthText("2000-01-01 10:00")));
}

// True solar time in a zone is that of the longitude, whatever the zone's
// offset: the same instant read on two clocks gives one solar time.
TEST(ClockReading, TrueSolarTimeFollowsTheLongitudeNotTheZone) {
  const FixedTimeZones zones;
  ClockOptions zoned = inTestZone();
  zoned.longitude = 116.4;
  ClockOptions beijing;
  beijing.longitude = 116.4;
  // 13:05 summer time in the test zone is 12:05 on the Beijing clock.
  const ClockReading inZone = *readClock({2000, 7, 1, 13, 5, 0}, zoned, &zones);
  const ClockReading onBeijing = *readClock({2000, 7, 1, 12, 5, 0}, beijing, nullptr);
  EXPECT_EQ(inZone.instant, onBeijing.instant);
  EXPECT_TRUE(inZone.trueSolarTime);
  EXPECT_EQ(inZone.dayClockOffset, onBeijing.dayClockOffset);
  EXPECT_EQ(inZone.dayClockOffset, trueSolarOffsetAt(inZone.instant, 116.4));
  // 14.4 minutes behind 120°E, and about 4 more of the equation of time.
  EXPECT_NEAR(inZone.dayClockOffset - 8 * kHour, -(14.4 + 3.9) * 60, 60);
}

// True solar time moves the day and hour, never the year and month: a birth
// minutes after 立春 by the clock stays after it, though its solar time is
// before it.
TEST(ClockReading, TrueSolarTimeLeavesTheTermsAtTheirInstant) {
  ChartCaster plain;
  const int64_t springBegins = plain.terms().year(1990)[kSpringBegins];
  const CivilDateTime justAfter = civilFromSeconds(springBegins + 5 * 60);
  ChartCaster solar(
      {ZiHourDay::NextDayFrom23, {.summerTime = false, .longitude = 100.0, .zone = {}}});
  const CastChart chart = solar.cast(justAfter);
  EXPECT_LT(secondsFromCivil(chart.moment), springBegins);
  EXPECT_EQ(chart.pillars.year, plain.cast(justAfter).pillars.year);
  EXPECT_EQ(chart.pillars.month, plain.cast(justAfter).pillars.month);
  EXPECT_EQ(chartText(chart.pillars, false), "庚午 戊寅 " + pillarText(chart.pillars.day));
}

}  // namespace
}  // namespace bazi::calendar
