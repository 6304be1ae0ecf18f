#pragma once
// The window's thread as the job runner's delivery port: a task handed over
// from any thread runs there as a queued call, once the window's event loop
// comes to it, and never once this object is gone.
//
// deliver() may be called from any thread; the rest from the window's thread.

#include <QObject>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "workbench/workbench.h"

namespace bazi::ui {

class QtDelivery : public QObject, public DeliveryPort {
  Q_OBJECT

 public:
  explicit QtDelivery(QObject* parent = nullptr);
  void deliver(std::function<void()> task) override;
  // Runs at once what was handed over and not yet run (for tests and waits).
  void flush();
  // How many tasks were handed over so far.
  uint64_t delivered() const;
  // Blocks until more than `seen` tasks were handed over.
  void waitBeyond(uint64_t seen) const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable handedOver_;
  uint64_t delivered_ = 0;  // guarded by mutex_
};

// Lets every job of `bench` end and its answers arrive, and those of the
// jobs they start, until nothing more comes (for tests and the window's end).
void settleJobs(Workbench& bench, QtDelivery& delivery);

}  // namespace bazi::ui
