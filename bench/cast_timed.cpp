// cast_timed [COUNT] [--zone ZONE]: casts COUNT (default 1,000,000) birth
// date-times spread over 1901–2099 with one caster, as bazi-db cast and
// import --cast do, and prints the time taken. The goal for a million is
// 1.5 s. With --zone the same births are cast again on that zone's clock,
// through the system's time-zone database, in the same run, and the ratio of
// the two times is printed.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench_arguments.h"
#include "calendar/chart_caster.h"
#include "system_time_zones.h"
#include "timed_births.h"

namespace {

struct Timing {
  double seconds = 0;
  size_t bytes = 0;  // of the texts, so that nothing is left uncomputed
};

Timing castAll(const std::vector<bazi::calendar::CivilDateTime>& births,
               bazi::calendar::ChartCaster& caster) {
  Timing timing;
  const auto start = std::chrono::steady_clock::now();
  for (const bazi::calendar::CivilDateTime& birth : births) {
    const bazi::calendar::CastChart chart = caster.cast(birth);
    timing.bytes += bazi::calendar::chartText(chart.pillars).size() +
                    bazi::calendar::lunarDateText(chart.lunarDate).size();
  }
  timing.seconds = bazi::bench::secondsSince(start);
  return timing;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string usage = "cast_timed [COUNT] [--zone ZONE]";
  const bazi::bench::CommandLine line =
      bazi::bench::readCommandLine(argc, argv, usage, {"--zone"}, 0, 1);
  const long count = static_cast<long>(bazi::bench::wholeNumber(line, 0, 1000000, usage));
  const std::vector<bazi::calendar::CivilDateTime> list = bazi::bench::randomBirths(count);

  bazi::calendar::ChartCaster caster;
  const Timing plain = castAll(list, caster);
  std::printf(
      "%ld date-times cast (pillars, lunar date and their texts) in %.3f s; goal for "
      "1,000,000: 1.5 s  [%zu bytes of text]\n",
      count, plain.seconds, plain.bytes);
  const auto zone = line.values.find("--zone");
  if (zone == line.values.end()) return 0;
  const bazi::zones::SystemTimeZones zones;
  bazi::calendar::CastOptions options;
  options.clock.zone = zone->second;
  bazi::calendar::ChartCaster zoned(options, &zones);
  if (!zoned.knowsClock()) {
    std::fprintf(stderr, "cast_timed: no time zone %s\n%s\n", zone->second.c_str(), usage.c_str());
    return 2;
  }
  const Timing onZone = castAll(list, zoned);
  std::printf(
      "the same on the clock of %s in %.3f s: %.2f times the Beijing clock's  [%zu bytes]\n",
      zone->second.c_str(), onZone.seconds, onZone.seconds / plain.seconds, onZone.bytes);
  return 0;
}
