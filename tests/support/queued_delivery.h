#pragma once
// The window's thread as a test plays it: tasks delivered from any thread
// wait in a queue until the test runs them, on its own thread, in order.

#include <deque>
#include <functional>
#include <mutex>

#include "workbench/job_runner.h"

namespace bazi::testing {

class QueuedDelivery : public DeliveryPort {
 public:
  void deliver(std::function<void()> task) override {
    const std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  // Runs the tasks queued now, not those queued meanwhile; returns how many ran.
  int runQueued() {
    size_t count = 0;
    {
      const std::lock_guard lock(mutex_);
      count = tasks_.size();
    }
    for (size_t k = 0; k < count; ++k) next()();
    return static_cast<int>(count);
  }
  // Runs the tasks queued, and those they queue; returns how many ran.
  int runAll() {
    int ran = 0;
    while (std::function<void()> task = next()) {
      task();
      ++ran;
    }
    return ran;
  }

 private:
  std::function<void()> next() {
    const std::lock_guard lock(mutex_);
    if (tasks_.empty()) return {};
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    return task;
  }

  std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
};

}  // namespace bazi::testing
