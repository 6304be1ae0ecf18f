#include "workbench/live_counter.h"

#include <vector>

namespace bazi {
namespace {

// More charts than this changed at once are counted with the rest.
constexpr size_t kMostFollowed = 1000;

// The panel's counts over `charts` alone, each decomposed: a few charts do not
// pay for the tables an indexed walk prepares.
std::optional<LiveCount> countOf(const ChartTable& charts, const ConditionPanel& panel,
                                 PillarCalculator& calculator) {
  Workspace few;
  std::vector<size_t> numbers(charts.recordCount());
  for (size_t i = 0; i < numbers.size(); ++i) numbers[i] = i + 1;
  few.records.appendShared(charts, numbers);
  return liveCountOf(few, panel, calculator, std::stop_token{}, 1);
}

}  // namespace

LiveCounter::LiveCounter(JobRunner& runner, const Workspace& workspace,
                         PillarCalculator& calculator, std::function<void()> changed)
    : workspace_(workspace), calculator_(calculator), changed_(std::move(changed)), lane_(runner) {}

LiveCounter::~LiveCounter() { lane_.cancel(); }

void LiveCounter::show(LiveCountShown shown) {
  shown_ = std::move(shown);
  changed_();
}

// The panel is copied: the user may change it while the count runs.
void LiveCounter::recount(const ConditionPanel& panel) {
  lane_.cancel();
  {
    const std::lock_guard lock(mutex_);
    totalSent_ = false;
  }
  if (panel.conditionCount() == 0) {
    show({LiveCountShown::Phase::NoCondition, {}});
    return;
  }
  show({LiveCountShown::Phase::Counting, {}});
  lane_.start(
      [this, panel](const JobContext& job) -> std::optional<LiveCount> {
        const TotalSentAtEnd sentAtEnd(*this);
        const std::optional<size_t> total = countTotal(workspace_, panel, calculator_, job.stop());
        if (!total) return std::nullopt;  // cancelled
        job.post([this, matches = *total] {
          show({LiveCountShown::Phase::Total, LiveCount{matches, {}, std::nullopt}});
        });
        markTotalSent();
        if (!waitWhileHeld(job.stop())) return std::nullopt;
        return countConditions(workspace_, panel, calculator_, job.stop(), *total, 0, &rowCounts_);
      },
      [this](LiveCount count) {
        show({LiveCountShown::Phase::Complete, std::move(count)});
      },
      // The calculator failed; the query will say so when it meets it.
      [this](const std::string&) { show({}); });
}

void LiveCounter::clear() {
  lane_.cancel();
  show({});
}

void LiveCounter::cancel() { lane_.cancel(); }

void LiveCounter::forgetRowCounts() {
  lane_.cancel();
  rowCounts_.clear();
}

bool LiveCounter::follow(const ChartTable& leaving, const ChartTable& arriving,
                         const ConditionPanel& panel) {
  if (shown_.phase != LiveCountShown::Phase::Complete || lane_.busy() ||
      leaving.recordCount() + arriving.recordCount() > kMostFollowed) {
    return false;
  }
  try {
    const std::optional<LiveCount> left = countOf(leaving, panel, calculator_);
    const std::optional<LiveCount> came = countOf(arriving, panel, calculator_);
    LiveCount count = shown_.count;
    if (left && came && followCharts(count, *left, *came)) {
      show({LiveCountShown::Phase::Complete, std::move(count)});
      return true;
    }
  } catch (const std::exception&) {
    // The calculator failed; the count afresh says nothing either.
  }
  return false;
}

void LiveCounter::markTotalSent() {
  {
    const std::lock_guard lock(mutex_);
    totalSent_ = true;
  }
  stepped_.notify_all();
}

void LiveCounter::holdConditionCounts(bool held) {
  {
    const std::lock_guard lock(mutex_);
    held_ = held;
  }
  stepped_.notify_all();
}

void LiveCounter::waitForTotal() {
  if (!lane_.busy()) return;
  std::unique_lock lock(mutex_);
  stepped_.wait(lock, [this] { return totalSent_; });
}

// False when the count was cancelled while held.
bool LiveCounter::waitWhileHeld(const std::stop_token& stop) {
  std::unique_lock lock(mutex_);
  return stepped_.wait(lock, stop, [this] { return !held_; });
}

}  // namespace bazi
