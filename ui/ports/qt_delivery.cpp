#include "ports/qt_delivery.h"

#include <QCoreApplication>
#include <QEvent>

namespace bazi::ui {

QtDelivery::QtDelivery(QObject* parent) : QObject(parent) {
  setObjectName(QStringLiteral("delivery"));
}

void QtDelivery::deliver(std::function<void()> task) {
  QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
  {
    const std::lock_guard lock(mutex_);
    ++delivered_;
  }
  handedOver_.notify_all();
}

uint64_t QtDelivery::delivered() const {
  const std::lock_guard lock(mutex_);
  return delivered_;
}

void QtDelivery::waitBeyond(uint64_t seen) const {
  std::unique_lock lock(mutex_);
  handedOver_.wait(lock, [&] { return delivered_ > seen; });
}

void QtDelivery::flush() { QCoreApplication::sendPostedEvents(this, QEvent::MetaCall); }

void settleJobs(Workbench& bench, QtDelivery& delivery) {
  uint64_t seen = 0;
  do {
    seen = delivery.delivered();
    bench.waitForJobs();
    delivery.flush();
  } while (delivery.delivered() != seen);
}

}  // namespace bazi::ui
