// cast_timed [COUNT]: casts COUNT (default 1,000,000) birth date-times spread
// over 1901–2099 with one caster, as bazi-db cast and import --cast do, and
// prints the time taken. The goal for a million is 1.5 s.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench_arguments.h"
#include "calendar/chart_caster.h"
#include "timed_births.h"

int main(int argc, char** argv) {
  const std::string usage = "cast_timed [COUNT]";
  const long count = static_cast<long>(bazi::bench::wholeNumber(
      bazi::bench::readCommandLine(argc, argv, usage, {}, 0, 1), 0, 1000000, usage));
  const std::vector<bazi::calendar::CivilDateTime> list = bazi::bench::randomBirths(count);

  bazi::calendar::ChartCaster caster;
  size_t bytes = 0;
  const auto start = std::chrono::steady_clock::now();
  for (const bazi::calendar::CivilDateTime& birth : list) {
    const bazi::calendar::CastChart chart = caster.cast(birth);
    bytes += bazi::calendar::chartText(chart.pillars).size() +
             bazi::calendar::lunarDateText(chart.lunarDate).size();
  }
  const double elapsed = bazi::bench::secondsSince(start);
  std::printf(
      "%ld date-times cast (pillars, lunar date and their texts) in %.3f s; goal for "
      "1,000,000: 1.5 s  [%zu bytes of text]\n",
      count, elapsed, bytes);
  return 0;
}
