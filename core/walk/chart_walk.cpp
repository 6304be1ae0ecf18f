/*
 * Sizes the walk's chunks: charts over eight per thread, clamped to 1–4096, so 100000 charts on 4
 * threads give 3125.
 */
#include "walk/chart_walk.h"

namespace bazi {
namespace {

constexpr size_t kMaxChunkCharts = 4096;
constexpr size_t kChunksPerThread = 8;

}  // namespace

size_t chunkCharts(size_t charts, unsigned threads) {
  return std::clamp<size_t>(charts / (std::max(1u, threads) * kChunksPerThread), 1,
                            kMaxChunkCharts);
}

}  // namespace bazi
