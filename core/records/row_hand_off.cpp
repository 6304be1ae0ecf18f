#include "records/row_hand_off.h"

#include <array>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "shell/processor_state.h"

namespace bazi {
namespace {

constexpr size_t kBatchRows = 1024;
constexpr size_t kQueuedBatches = 16;

struct Batch {
  std::vector<std::array<std::string, kFieldCount>> rows{kBatchRows};
  size_t filled = 0;
};

// The taker gave up: the maker stops where it stands.
struct Abandoned {};

// Batches filled by the maker, and batches taken and given back to be
// filled again, so rows are not allocated anew.
class BatchQueue {
 public:
  Batch spare() {
    const std::lock_guard lock(mutex_);
    if (spares_.empty()) return {};
    Batch batch = std::move(spares_.back());
    spares_.pop_back();
    batch.filled = 0;
    return batch;
  }
  void giveBack(Batch batch) {
    const std::lock_guard lock(mutex_);
    spares_.push_back(std::move(batch));
  }
  void put(Batch batch) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return full_.size() < kQueuedBatches || abandoned_; });
    if (abandoned_) throw Abandoned{};
    full_.push_back(std::move(batch));
    changed_.notify_all();
  }
  void finish(std::exception_ptr failure) {
    const std::lock_guard lock(mutex_);
    finished_ = true;
    failure_ = std::move(failure);
    changed_.notify_all();
  }
  // The next batch; nothing once the maker finished and all were taken.
  std::optional<Batch> take() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !full_.empty() || finished_; });
    if (full_.empty()) {
      if (failure_) std::rethrow_exception(failure_);
      return std::nullopt;
    }
    Batch batch = std::move(full_.front());
    full_.pop_front();
    changed_.notify_all();
    return batch;
  }
  void abandon() {
    const std::lock_guard lock(mutex_);
    abandoned_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Batch> full_;
  std::vector<Batch> spares_;
  bool finished_ = false;
  bool abandoned_ = false;
  std::exception_ptr failure_;
};

void makeRows(const std::function<void(const RowPut&)>& make, BatchQueue& queue) {
  // The thread starts with its maker's register state, which a toolkit may
  // have left slow for arithmetic.
  clearUpperVectorState();
  try {
    Batch batch = queue.spare();
    const RowPut put = [&queue, &batch](const RecordFields& row) {
      std::array<std::string, kFieldCount>& copy = batch.rows[batch.filled++];
      for (int k = 0; k < kFieldCount; ++k) copy[k].assign(row[k]);
      if (batch.filled == kBatchRows) {
        queue.put(std::move(batch));
        batch = queue.spare();
      }
    };
    make(put);
    if (batch.filled > 0) queue.put(std::move(batch));
    queue.finish(nullptr);
  } catch (const Abandoned&) {
    queue.finish(nullptr);
  } catch (...) {
    queue.finish(std::current_exception());
  }
}

}  // namespace

void handRowsOver(const std::function<void(const RowPut&)>& make,
                  const std::function<void(const RecordFields&)>& take,
                  const std::function<void(size_t taken)>& tell) {
  BatchQueue queue;
  std::thread maker([&make, &queue] { makeRows(make, queue); });
  size_t taken = 0;
  RecordFields fields{};
  try {
    while (std::optional<Batch> batch = queue.take()) {
      // The taking thread may be a window's, whose toolkit leaves the
      // registers slow again whenever it paints, as `tell` may make it do.
      clearUpperVectorState();
      for (size_t i = 0; i < batch->filled; ++i) {
        for (int k = 0; k < kFieldCount; ++k) fields[k] = batch->rows[i][k];
        take(fields);
        ++taken;
      }
      tell(taken);
      queue.giveBack(std::move(*batch));
    }
  } catch (...) {
    queue.abandon();
    maker.join();
    throw;
  }
  maker.join();
}

}  // namespace bazi
