#pragma once
// The statistics of the page 统计 as jobs on the runner: what the matches of
// the last query have in common against the whole collection (the chart and
// record features), and the ten gods of the years of their events. Each is
// started when a query's results arrive; a change of the records cancels a
// running one, and the workbench starts it again over the matches as they
// now stand. The collection's feature counts are kept for the next query
// with the same state of the swap box, and follow the edits.
//
// Used from the window's thread; the counting runs on the jobs' lanes. The
// workspace must not change while a job runs: the workbench cancels it first.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/pillar_calculator.h"
#include "conditions/condition_panel.h"
#include "stats/event_ten_gods.h"
#include "stats/feature_comparison.h"
#include "stats/feature_counts.h"
#include "stats/forced_features.h"
#include "workbench/job_runner.h"
#include "workspace/workspace.h"

namespace bazi {

struct StatisticsShown {
  enum class Phase {
    None,       // no query since the load
    NoMatches,  // the query found nothing to compare
    Counting,
    Done,
    Failed,  // `failure` says why (the engine's words)
  };
  Phase phase = Phase::None;
  std::vector<FeatureStat> rows;  // Done: every feature compared, the forced ones included
  ForcedFeatures forced;          // of the query the rows are of
  std::string failure;
};

struct EventStatisticsShown {
  bool counted = false;  // false: no query since the load
  std::string keyword;   // GBK; empty: every dated event
  std::vector<FeatureStat> rows;
  EventTenGodCounts matches;
  EventTenGodCounts collection;
};

class FeatureStatistics {
 public:
  FeatureStatistics(JobRunner& runner, const Workspace& workspace, PillarCalculator& calculator,
                    std::function<void()> changed);

  const StatisticsShown& shown() const { return shown_; }
  // Counts the features of the records `matches` (ascending numbers) found
  // with `panel`, against the collection.
  void start(const std::vector<uint32_t>& matches, const ConditionPanel& panel);
  // Cancels a running count; true when one was running (and is owed again).
  bool cancel();
  // Forgets everything: a load replaced the collection.
  void reset();
  // `leaving` left the collection and `arriving` joined it: the kept counts follow.
  void follow(const ChartTable& leaving, const ChartTable& arriving);
  void waitForEnd() { lane_.wait(); }

 private:
  struct Outcome {
    std::vector<FeatureStat> rows;
    std::optional<FeatureCounts> collection;  // counted afresh, to keep
  };
  void show(StatisticsShown shown);

  const Workspace& workspace_;
  PillarCalculator& calculator_;
  std::function<void()> changed_;
  JobLane lane_;
  StatisticsShown shown_;
  std::optional<FeatureCounts> collection_;  // of the charts loaded now
  bool collectionSwap_ = false;              // the box those counts were taken with
};

class EventStatistics {
 public:
  EventStatistics(JobRunner& runner, const Workspace& workspace, PillarCalculator& calculator,
                  std::function<void()> changed);

  const EventStatisticsShown& shown() const { return shown_; }
  // Counts the events of the records `matches` found with the swap box
  // `yinYangSwap`, against those of the collection.
  void start(const std::vector<uint32_t>& matches, bool yinYangSwap);
  // The events counted from now on: those holding `keyword` (GBK).
  void setKeyword(std::string keyword) { shown_.keyword = std::move(keyword); }
  // Counts the events of `matches` again, with the keyword now set; nothing
  // before a first start.
  void recount(const std::vector<uint32_t>& matches);
  bool cancel();
  void reset();
  void waitForEnd() { lane_.wait(); }

 private:
  void count(const std::vector<uint32_t>& matches);

  const Workspace& workspace_;
  PillarCalculator& calculator_;
  std::function<void()> changed_;
  JobLane lane_;
  EventStatisticsShown shown_;
  bool yinYangSwap_ = false;
  std::shared_ptr<const EventTables> tables_;  // of the last query
};

}  // namespace bazi
