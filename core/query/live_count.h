#pragma once
// The count of the charts a query of the panel would list, for the window to
// show while the conditions are edited: no result is copied, no message
// shown, and the caller's analysis is not touched. Every chart is read as the
// query reads it (the chart index where it holds the chart, decomposition
// otherwise). The total takes one walk; each condition's own count takes a
// walk of its own, and what removing one condition would give one more walk,
// only when nothing matches.
//
// The counts may run on a thread of their own while no one changes the workspace; a RowCountCache
// requires external synchronization.

#include <cstddef>
#include <map>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "analysis/pillar_calculator.h"
#include "conditions/condition_panel.h"
#include "workspace/workspace.h"

namespace bazi {

// One condition of the panel: a set row of any group, or a set
// information field.
struct CountedCondition {
  bool isRow;
  Group group;      // when isRow
  int k;            // when isRow: the row, from 1
  InfoField field;  // otherwise
  size_t alone;     // the charts that satisfy this condition alone
  // When nothing matches and two or more conditions are set: the charts that
  // satisfy every other condition; 0 otherwise.
  size_t without;
};

struct LiveCount {
  size_t matches = 0;  // the charts the query would list
  // The set rows in evaluation order, then the set information fields.
  std::vector<CountedCondition> conditions;
  // When nothing matches and two or more conditions are set: the condition
  // whose removal gives the most matches (the first of equals), unless no
  // removal gives any.
  std::optional<size_t> bestRemoval;  // into `conditions`
};

// The own counts of conditions counted before, for a count of the same
// records: an edit changes one condition, and only that one is walked alone
// again.
class RowCountCache {
 public:
  void clear() { counts_.clear(); }
  const size_t* find(const std::string& key) const;
  void keep(const std::string& key, size_t count);

 private:
  std::map<std::string, size_t> counts_;
};

// The count is made in two steps, so that the total can be shown before the
// rest is known: countTotal walks the charts once, testing every condition as
// the query does; countConditions then counts each condition alone and, when
// nothing matches, what each removal would give.
//
// Both count over `workspace.records`, on `threads` threads (0: one per core;
// one when the calculator may not be called from several), and return
// nothing when a stop was requested through `stop` before they ended. The workspace's index
// is read and never updated, so nothing may change the workspace while they
// run.

// The charts the query would list.
std::optional<size_t> countTotal(const Workspace& workspace, const ConditionPanel& panel,
                                 PillarCalculator& calculator, const std::stop_token& stop,
                                 unsigned threads = 0);

// The conditions of the panel and their counts, for the total `matches`
// countTotal gave. `cache`, when given, must be cleared whenever the records
// change.
std::optional<LiveCount> countConditions(const Workspace& workspace, const ConditionPanel& panel,
                                         PillarCalculator& calculator, const std::stop_token& stop,
                                         size_t matches, unsigned threads = 0,
                                         RowCountCache* cache = nullptr);

// The count of a collection that lost the charts counted in `leaving` and
// gained those counted in `arriving` (the same panel's counts over just those
// charts), without walking the collection again: true when `count` could
// follow, which it cannot when the matches drop to none (what each removal
// would give is then not known).
bool followCharts(LiveCount& count, const LiveCount& leaving, const LiveCount& arriving);

// Both steps in turn.
std::optional<LiveCount> liveCountOf(const Workspace& workspace, const ConditionPanel& panel,
                                     PillarCalculator& calculator, const std::stop_token& stop,
                                     unsigned threads = 0, RowCountCache* cache = nullptr);

}  // namespace bazi
