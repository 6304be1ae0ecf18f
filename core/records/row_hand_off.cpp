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
// A batch of long texts is handed over before it holds so many rows.
constexpr size_t kBatchBytes = size_t{1} << 18;
constexpr size_t kQueuedBatches = 16;

// Rows' texts side by side in one buffer, each row's 26 ends after them: a
// batch costs its texts and a few allocations, not 26 strings a row.
struct Batch {
  std::string texts;
  std::vector<size_t> ends;
  size_t filled = 0;

  void add(const RecordFields& row) {
    for (const std::string_view& text : row) {
      texts.append(text);
      ends.push_back(texts.size());
    }
    ++filled;
  }
  RecordFields row(size_t i) const {
    RecordFields fields;
    size_t begin = i == 0 ? 0 : ends[i * kFieldCount - 1];
    for (size_t k = 0; k < kFieldCount; ++k) {
      const size_t end = ends[i * kFieldCount + k];
      fields[k] = std::string_view(texts).substr(begin, end - begin);
      begin = end;
    }
    return fields;
  }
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
    batch.texts.clear();
    batch.ends.clear();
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
      batch.add(row);
      if (batch.filled == kBatchRows || batch.texts.size() >= kBatchBytes) {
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
  try {
    while (std::optional<Batch> batch = queue.take()) {
      // The taking thread may be a window's, whose toolkit leaves the
      // registers slow again whenever it paints, as `tell` may make it do.
      clearUpperVectorState();
      for (size_t i = 0; i < batch->filled; ++i) {
        take(batch->row(i));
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
