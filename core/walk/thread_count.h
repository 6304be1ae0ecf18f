#pragma once
// How many threads a walk over the charts takes: one per core unless told
// otherwise, and no more than the charts pay for. Whether what the threads
// call allows several is for the caller to ask, and only when this says more
// than one.
//
// A function of its arguments alone: safe for concurrent access.

#include <algorithm>
#include <cstddef>
#include <thread>

namespace bazi {

// `wanted` 0 means one per core; each thread needs at least `minChartsPerThread`.
inline unsigned worthwhileThreads(size_t charts, unsigned wanted, size_t minChartsPerThread) {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const size_t worthwhile = charts / std::max<size_t>(1, minChartsPerThread);
  const size_t threads = std::min<size_t>(wanted == 0 ? cores : wanted, worthwhile);
  return static_cast<unsigned>(std::max<size_t>(1, threads));
}

}  // namespace bazi
