#pragma once
// What a timed query needs besides the core: a window that shows nothing, and
// a clock.

#include <time.h>

#include "query/query_ports.h"

namespace bazi::bench {

class SilentWindow : public MessagePort, public TabSwitcher {
 public:
  void showMessage(std::string_view, MessageKind, bool) override {}
  void switchToTab(int) override {}
};

// <chrono> cannot be compiled with GBK literals (a micro sign in its headers).
inline double secondsOf(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

inline double nowSeconds() { return secondsOf(CLOCK_MONOTONIC); }

}  // namespace bazi::bench
