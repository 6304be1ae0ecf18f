#pragma once
// What the timed calendar commands share: the same birth minutes spread over
// 1901–2099 every run, and the clock. Header only; one thread.

#include <chrono>
#include <cstdint>
#include <vector>

#include "calendar/civil_time.h"

namespace bazi::bench {

inline std::vector<calendar::CivilDateTime> randomBirths(long count) {
  std::vector<calendar::CivilDateTime> list;
  list.reserve(static_cast<size_t>(count));
  const int64_t first = calendar::daysFromCivil(1901, 1, 1) * 1440;
  const int64_t span = (calendar::daysFromCivil(2100, 1, 1) * 1440) - first;
  uint64_t state = 12345;
  for (long i = 0; i < count; ++i) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    const int64_t minute =
        first + static_cast<int64_t>((state >> 17) % static_cast<uint64_t>(span));
    list.push_back(calendar::civilFromSeconds(minute * 60));
  }
  return list;
}

inline double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace bazi::bench
