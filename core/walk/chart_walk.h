#pragma once
// The one walk over the charts of a table, for every job over the whole
// collection: the chart index's build, the query, the live count and the
// statistics. The records are cut into chunks of consecutive charts; the
// caller's thread and up to threads - 1 workers take the chunks in turn, each
// thread with an examiner of its own (its decomposition, its readers). What
// each chunk found is handed to the caller's thread in table order, chunk by
// chunk, as soon as the chunks before it are done, so a caller that lists
// matches lists them in table order, and one that adds counts up sees every
// chunk once.
//
// A stop requested through the caller's stop token ends the walk between two
// chunks. An examiner's exception reaches the caller's thread when its chunk
// is taken; the walk then stops the other threads and waits for them.
//
// walkCharts is called from one thread; the threads it starts end before it
// returns. The examiners and the caller's take never run on one thread at
// once, so they need no synchronization of their own.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <stop_token>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "walk/thread_count.h"

namespace bazi {

// The threads a walk over `charts` takes, the caller's included: `wanted` (0:
// one per core), no more than the charts pay for at `minChartsPerThread`
// each, and one unless `callee` (what the examiners call: a calculator, a
// feature source) may be called from several threads. Asked last, since the
// calculator may have to load its library to answer.
template <class Callee>
unsigned walkThreads(size_t charts, unsigned wanted, size_t minChartsPerThread,
                     const Callee& callee) {
  const unsigned threads = worthwhileThreads(charts, wanted, minChartsPerThread);
  return threads > 1 && callee.threadSafe() ? threads : 1;
}

// How many charts a chunk holds: small enough for the threads to finish
// together and for the caller to hear of them often, large enough that taking
// one costs nothing beside its charts.
size_t chunkCharts(size_t charts, unsigned threads);

namespace walk_detail {

// Consecutive records [first, end) and what examining them found. Each chunk
// sits on cache lines of its own: one thread fills it while another reads
// the one before.
template <class Finding>
struct alignas(64) Chunk {
  size_t first = 0;
  size_t end = 0;
  std::optional<Finding> finding;
  std::exception_ptr failure;
  std::atomic<bool> finished{false};
};

template <class Finding>
class ChunkQueue {
 public:
  ChunkQueue(size_t charts, unsigned threads, std::stop_token stop) : stop_(std::move(stop)) {
    const size_t size = chunkCharts(charts, threads);
    for (size_t first = 1; first <= charts; first += size) {
      auto chunk = std::make_unique<Chunk<Finding>>();
      chunk->first = first;
      chunk->end = std::min(first + size, charts + 1);
      chunks_.push_back(std::move(chunk));
    }
  }

  size_t size() const { return chunks_.size(); }
  Chunk<Finding>& at(size_t k) { return *chunks_[k]; }
  bool stopped() const { return halted_.load(std::memory_order_relaxed) || stop_.stop_requested(); }

  // The next chunk nobody has taken, or null.
  Chunk<Finding>* take() {
    if (stopped()) return nullptr;
    const size_t k = next_.fetch_add(1, std::memory_order_relaxed);
    return k < chunks_.size() ? chunks_[k].get() : nullptr;
  }
  template <class Examiner>
  void examine(Examiner& examiner, Chunk<Finding>& chunk) {
    try {
      chunk.finding.emplace(examiner.examine(chunk.first, chunk.end));
    } catch (...) {
      chunk.failure = std::current_exception();
    }
    done_.fetch_add(chunk.end - chunk.first, std::memory_order_relaxed);
    chunk.finished.store(true, std::memory_order_release);
    chunk.finished.notify_all();
  }
  // Ends the walk early: no chunk is taken any more, and a chunk never taken
  // counts as finished for whoever waits for it.
  void halt() { halted_.store(true, std::memory_order_relaxed); }
  size_t chartsDone() const { return done_.load(std::memory_order_relaxed); }
  size_t chunksTaken() const { return std::min(next_.load(), chunks_.size()); }

 private:
  std::vector<std::unique_ptr<Chunk<Finding>>> chunks_;
  std::stop_token stop_;
  std::atomic<size_t> next_{0};
  std::atomic<size_t> done_{0};
  std::atomic<bool> halted_{false};
};

// Workers that take chunks until none is left, each with its own examiner.
// Their destructor halts the queue and waits: no worker outlives the walk,
// also on the way out by an exception.
template <class Finding>
class Workers {
 public:
  template <class NewExaminer>
  Workers(ChunkQueue<Finding>& queue, unsigned count, NewExaminer& newExaminer) : queue_(queue) {
    for (unsigned k = 0; k < count; ++k) {
      try {
        running_.emplace_back([this, &newExaminer] {
          try {
            auto examiner = newExaminer();
            while (Chunk<Finding>* chunk = queue_.take()) queue_.examine(examiner, *chunk);
          } catch (...) {
            // No examiner to be had here: the other threads take the chunks,
            // and the caller's, making its own, meets the same failure.
          }
        });
      } catch (const std::system_error&) {
        break;  // no more threads to be had: the caller's thread takes their chunks
      }
    }
  }
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;
  ~Workers() {
    queue_.halt();
    running_.clear();  // joins
  }

 private:
  ChunkQueue<Finding>& queue_;
  std::vector<std::jthread> running_;
};

}  // namespace walk_detail

// Walks records 1 to `charts` on `threads` threads (walkThreads): each thread
// calls `newExaminer()` once, and its examiner's `examine(first, end)`
// returns what records [first, end) hold for the caller. `take(finding,
// chartsDone)` runs on the caller's thread for each chunk in table order.
// Returns false when `stop` was requested before every chunk was taken.
template <class NewExaminer, class Take>
bool walkCharts(size_t charts, unsigned threads, const std::stop_token& stop,
                NewExaminer&& newExaminer, Take&& take) {
  using Examiner = decltype(newExaminer());
  using Finding = decltype(std::declval<Examiner&>().examine(size_t{}, size_t{}));
  if (charts == 0) return !stop.stop_requested();
  walk_detail::ChunkQueue<Finding> queue(charts, std::max(1u, threads), stop);
  walk_detail::Workers<Finding> workers(queue, std::max(1u, threads) - 1, newExaminer);
  auto examiner = newExaminer();
  size_t taken = 0;
  // Takes the finished chunks in order from `taken` on; with `wait`, every
  // chunk some thread took, waiting for those still being examined.
  const auto takeFinished = [&](bool wait) {
    for (; taken < queue.size(); ++taken) {
      walk_detail::Chunk<Finding>& chunk = queue.at(taken);
      if (!chunk.finished.load(std::memory_order_acquire)) {
        if (!wait || taken >= queue.chunksTaken()) return;
        chunk.finished.wait(false, std::memory_order_acquire);
      }
      if (chunk.failure) std::rethrow_exception(chunk.failure);
      take(std::move(*chunk.finding), queue.chartsDone());
    }
  };
  // Between chunks of its own the caller's thread takes what the others found.
  while (walk_detail::Chunk<Finding>* chunk = queue.take()) {
    queue.examine(examiner, *chunk);
    takeFinished(false);
  }
  takeFinished(true);
  return taken == queue.size() && !stop.stop_requested();
}

}  // namespace bazi
