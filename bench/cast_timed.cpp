// cast_timed [COUNT]: casts COUNT (default 1,000,000) birth date-times spread
// over 1901–2099 with one caster, as bazi-db cast and import --cast do, and
// prints the time taken. The goal for a million is 1.5 s.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_arguments.h"
#include "calendar/chart_caster.h"

namespace {

using bazi::calendar::CivilDateTime;

std::vector<CivilDateTime> births(long count) {
  std::vector<CivilDateTime> list;
  list.reserve(static_cast<size_t>(count));
  const int64_t first = bazi::calendar::daysFromCivil(1901, 1, 1) * 1440;
  const int64_t span = (bazi::calendar::daysFromCivil(2100, 1, 1) * 1440) - first;
  uint64_t state = 12345;
  for (long i = 0; i < count; ++i) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    const int64_t minute =
        first + static_cast<int64_t>((state >> 17) % static_cast<uint64_t>(span));
    list.push_back(bazi::calendar::civilFromSeconds(minute * 60));
  }
  return list;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string usage = "cast_timed [COUNT]";
  const long count = static_cast<long>(bazi::bench::wholeNumber(
      bazi::bench::readCommandLine(argc, argv, usage, {}, 0, 1), 0, 1000000, usage));
  const std::vector<CivilDateTime> list = births(count);

  bazi::calendar::ChartCaster caster;
  size_t bytes = 0;
  const auto start = std::chrono::steady_clock::now();
  for (const CivilDateTime& birth : list) {
    const bazi::calendar::CastChart chart = caster.cast(birth);
    bytes += bazi::calendar::chartText(chart.pillars).size() +
             bazi::calendar::lunarDateText(chart.lunarDate).size();
  }
  const double elapsed = secondsSince(start);
  std::printf(
      "%ld date-times cast (pillars, lunar date and their texts) in %.3f s; goal for "
      "1,000,000: 1.5 s  [%zu bytes of text]\n",
      count, elapsed, bytes);
  return 0;
}
