#include "removal_on_signal.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstring>

namespace bazi::tools {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kSlots = 4;

// The handler may only touch what was set up before it could run, so the
// paths live in fixed buffers; a slot is in use when its first byte is not 0.
// Registration happens with the signals blocked.
char pending[kSlots][PATH_MAX];
struct sigaction previous[std::size(kSignals)];
int slotsInUse = 0;

extern "C" void removePendingAndStop(int signal) {
  for (auto& path : pending) {
    if (path[0] != '\0') ::unlink(path);
  }
  // End as the signal would have ended the program, so the caller sees it.
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

class BlockedSignals {
 public:
  BlockedSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : kSignals) sigaddset(&set, s);
    ::sigprocmask(SIG_BLOCK, &set, &saved_);
  }
  ~BlockedSignals() { ::sigprocmask(SIG_SETMASK, &saved_, nullptr); }

 private:
  sigset_t saved_;
};

}  // namespace

RemovalOnSignal::RemovalOnSignal(const std::string& path) : slot_(-1) {
  if (path.empty() || path.size() >= PATH_MAX) return;
  const BlockedSignals blocked;
  for (int i = 0; i < kSlots; ++i) {
    if (pending[i][0] != '\0') continue;
    std::memcpy(pending[i], path.c_str(), path.size() + 1);
    slot_ = i;
    break;
  }
  if (slot_ < 0 || slotsInUse++ > 0) return;
  struct sigaction action {};
  action.sa_handler = removePendingAndStop;
  sigemptyset(&action.sa_mask);
  for (int s : kSignals) sigaddset(&action.sa_mask, s);
  for (size_t i = 0; i < std::size(kSignals); ++i) {
    ::sigaction(kSignals[i], nullptr, &previous[i]);
    // A signal the program was started to ignore (nohup) stays ignored.
    if (previous[i].sa_handler != SIG_IGN) ::sigaction(kSignals[i], &action, nullptr);
  }
}

RemovalOnSignal::~RemovalOnSignal() {
  if (slot_ < 0) return;
  const BlockedSignals blocked;
  pending[slot_][0] = '\0';
  if (--slotsInUse > 0) return;
  for (size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &previous[i], nullptr);
}

}  // namespace bazi::tools
