#pragma once
// The live count of the condition pages as a job: the charts the query
// would list, counted on a lane of the job runner whenever the panel
// changes. The total comes first (a partial answer), then each condition's
// own count and, when nothing matches, the best removal. A recount, or a
// change of the records, cancels a running count; what it had sent is
// dropped. After an edit of a few records, a count shown complete follows
// them without a walk over the collection.
//
// Used from the window's thread; the count runs on its lane. The workspace
// must not change while a count runs: the workbench cancels it first.

#include <condition_variable>
#include <functional>
#include <mutex>

#include "analysis/pillar_calculator.h"
#include "query/live_count.h"
#include "workbench/job_runner.h"
#include "workspace/workspace.h"

namespace bazi {

// What the labels show of the live count.
struct LiveCountShown {
  enum class Phase {
    None,         // nothing to count (no collection), or the count failed
    NoCondition,  // no condition is set: nothing is counted
    Counting,     // a count runs and knows nothing yet
    Total,        // the total is known; the conditions' own counts are being counted
    Complete,     // everything is known
  };
  Phase phase = Phase::None;
  LiveCount count;  // in Total, only `matches`
};

class LiveCounter {
 public:
  // `changed` is called, on the window's thread, whenever what is shown changes.
  LiveCounter(JobRunner& runner, const Workspace& workspace, PillarCalculator& calculator,
              std::function<void()> changed);
  ~LiveCounter();

  const LiveCountShown& shown() const { return shown_; }

  // Cancels a running count and counts `panel` afresh; with no condition
  // set, counts nothing and says so.
  void recount(const ConditionPanel& panel);
  // Cancels a running count; the labels show nothing (no collection).
  void clear();
  // Cancels a running count; what is shown stays. The records may change now.
  void cancel();
  // The records changed: the rows' own counts kept for the next count no
  // longer hold.
  void forgetRowCounts();
  // After `leaving` left the records and `arriving` joined them: true when
  // the count shown complete followed them at once (few charts), false when
  // the caller must recount.
  bool follow(const ChartTable& leaving, const ChartTable& arriving, const ConditionPanel& panel);

  // For tests: while held, a count stops once its total is sent, before the
  // conditions' own counts; a recount still cancels it.
  void holdConditionCounts(bool held);
  // Waits until the running count has sent its total, or ended.
  void waitForTotal();
  // Waits until the running count ends; its answer is then on its way.
  void waitForEnd() { lane_.wait(); }
  // A count was started and its answer has not arrived.
  bool busy() const { return lane_.busy(); }

 private:
  // Whoever waits for a total stops waiting when the count ends without one.
  struct TotalSentAtEnd {
    explicit TotalSentAtEnd(LiveCounter& counter) : counter_(counter) {}
    ~TotalSentAtEnd() { counter_.markTotalSent(); }
    TotalSentAtEnd(const TotalSentAtEnd&) = delete;
    TotalSentAtEnd& operator=(const TotalSentAtEnd&) = delete;
    LiveCounter& counter_;
  };
  void markTotalSent();
  bool waitWhileHeld(const std::stop_token& stop);
  void show(LiveCountShown shown);

  const Workspace& workspace_;
  PillarCalculator& calculator_;
  std::function<void()> changed_;
  JobLane lane_;
  LiveCountShown shown_;
  RowCountCache rowCounts_;  // written by the running count alone
  // Guards what follows; stepped is signalled when the running count sends
  // its total or ends, and when a hold ends.
  std::mutex mutex_;
  std::condition_variable_any stepped_;
  bool held_ = false;
  bool totalSent_ = true;
};

}  // namespace bazi
