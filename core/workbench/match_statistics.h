#pragma once
// The statistics of the page 统计 as jobs on the runner: what the matches of
// the last query have in common against the whole collection, or against
// the matches of a second condition set (the chart and record features, with
// the baselines chosen: the calendar's expectation, shuffled control groups),
// and the ten gods of the years of their events. Each is started when a
// query's results arrive, and again when the choices change; a change of the
// records cancels a running one, and the workbench starts it again over the
// matches as they now stand. The collection's feature counts are kept for
// the next query with the same state of the swap box, and follow the edits.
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
#include "records/birth_details.h"
#include "stats/confirmation.h"
#include "stats/event_ten_gods.h"
#include "stats/feature_comparison.h"
#include "stats/feature_counts.h"
#include "stats/forced_features.h"
#include "stats/held_out_half.h"
#include "stats/sensitivity.h"
#include "stats/stats_report.h"
#include "stats/strata.h"
#include "workbench/job_runner.h"
#include "workbench/stats_log_port.h"
#include "workspace/workspace.h"

namespace bazi {

struct StatisticsShown {
  enum class Phase {
    None,       // no query since the load
    NoMatches,  // the query found nothing to compare
    Counting,
    Done,
    Failed,     // `failure` says why (the engine's words)
    Cancelled,  // the user stopped it
  };
  Phase phase = Phase::None;
  // Done: every feature compared, ranked, then those the conditions force
  // (marked forced).
  std::vector<FeatureStat> rows;
  std::optional<StatsReport> report;   // Done: the whole report (its rows are in `rows`)
  std::optional<StrataReport> strata;  // Done: by the field chosen, when one was
  bool versus = false;                 // against a second condition set's matches
  std::optional<Half> half;            // the half of the collection compared; none: all of it
  std::string failure;
  // Done: the log's totals after this run, or why the run is not in the log
  // (UTF-8); neither without a log.
  std::optional<StatsLogCount> logged;
  std::string logFailure;
  // Counting: how far, in thousandths.
  unsigned progress = 0;
};

// Where a follow-up of the statistics shown (a confirmation, the reruns) stands.
enum class FollowUp { None, Counting, Done, Failed, Cancelled };

// The features marked in an exploration tested again on the validation half
// (stats/confirmation.h), the same conditions and choices.
struct ConfirmationShown {
  FollowUp phase = FollowUp::None;
  std::vector<Confirmation> rows;       // Done: in the order marked
  EarlierResults earlier;               // Done: the log's earlier verdicts on them (UTF-8 names)
  std::string failure;                  // Failed: why (the engine's words)
  std::optional<StatsLogCount> logged;  // Done: as StatisticsShown's
  std::string logFailure;
};

// The marked features of the statistics shown, rerun under the other
// readings of the same births (stats/sensitivity.h).
struct SensitivityShown {
  FollowUp phase = FollowUp::None;
  Sensitivity reruns;                   // Done
  std::vector<FeatureStat> rows;        // Done: the rows judged, q over them alone
  std::string failure;                  // Failed: why (the engine's words)
  std::optional<StatsLogCount> logged;  // Done: as StatisticsShown's
  std::string logFailure;
};

// What the page 统计 sets the matches beside.
struct StatisticsChoices {
  bool calendar = true;   // the calendar's expectation
  bool controls = false;  // shuffled control groups
  unsigned controlGroups = 200;
  uint64_t seed = 1;
  // The second group's conditions; none: the rest of the collection.
  std::optional<ConditionPanel> versus;
  // The half of the collection the matches and what they are set beside are
  // taken from (held_out_half.h); none: the whole collection.
  std::optional<Half> half;
  // A column of the record to split the statistics by (stats/strata.h),
  // against the collection only; none: no strata.
  std::optional<int> strataField;
  // Or a birth detail (时间精度, 资料来源) to split them by, records
  // without it in a stratum of their own; used when no column is chosen.
  std::optional<DetailField> strataDetail;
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
  const StatisticsChoices& choices() const { return choices_; }
  // Where each finished run is logged; none: nowhere. It must outlive the runs.
  void setLog(StatsLogPort* log) { log_ = log; }
  // The choices of the next start.
  void setChoices(StatisticsChoices choices) { choices_ = std::move(choices); }
  // Counts the features of the records `matches` (ascending numbers) found
  // with `panel`, against the collection or the second group's matches, in
  // the half chosen. NoMatches when the half holds none of the matches.
  void start(const std::vector<uint32_t>& matches, const ConditionPanel& panel);
  // Tests the features `names` (GBK) of the exploration shown on the
  // validation half: the same matches, conditions and choices, the
  // exploration's rows giving each feature's direction; the run is logged
  // with its verdicts. False (nothing started) unless the statistics shown
  // are a finished exploration against the collection.
  bool confirm(const std::vector<uint32_t>& matches, const ConditionPanel& panel,
               std::vector<std::string> names);
  const ConfirmationShown& confirmation() const { return confirmation_; }
  // Reruns the features `names` (GBK) of the statistics shown (a finished
  // run, its half and its second group) under the other readings. False
  // (nothing started) when no statistics are shown or nothing is named. A
  // confirmation and the reruns each keep their last answer while the other
  // runs; the one a start cancels says so.
  bool rerun(const std::vector<uint32_t>& matches, const ConditionPanel& panel,
             std::vector<std::string> names);
  const SensitivityShown& sensitivity() const { return sensitivity_; }
  // Cancels a running count; true when one was running (and is owed again).
  bool cancel();
  // The user stops a running count: it says so. False when none ran.
  bool stopByUser();
  // Forgets everything: a load replaced the collection.
  void reset();
  // `leaving` left the collection and `arriving` joined it: the kept counts follow.
  void follow(const ChartTable& leaving, const ChartTable& arriving);
  void waitForEnd() { lane_.wait(); }

 private:
  struct Outcome {
    StatsReport report;
    bool counted = false;  // the collection's counts were taken afresh, to keep
    bool noMatchInHalf = false;
    std::optional<StrataReport> strata;
    std::optional<StatsLogCount> logged;
    std::string logFailure;
  };
  void logRun(Outcome& outcome, LoggedStatsRun run, bool versus,
              const std::string& strataTitle) const;
  LoggedStatsRun runToLog(const ConditionPanel& panel, std::optional<Half> half) const;
  // Stops what runs (the other follow-up, when counting, says it was
  // cancelled) and shows `starting` counting; the matches as a table that
  // shares the records.
  template <class Shown, class Other>
  std::shared_ptr<ChartTable> beginFollowUp(Shown& starting, Other& other,
                                            const std::vector<uint32_t>& matches);
  // The answer and the failure of a follow-up's job, kept in `shown`.
  template <class Shown>
  void startFollowUp(Shown& shown, std::function<std::optional<Shown>(const JobContext&)> work);
  void show(StatisticsShown shown);
  StatsSettings settingsFor(const ConditionPanel& panel) const;

  const Workspace& workspace_;
  PillarCalculator& calculator_;
  std::function<void()> changed_;
  JobLane lane_;
  StatisticsShown shown_;
  StatisticsChoices choices_;
  StatsLogPort* log_ = nullptr;
  ConfirmationShown confirmation_;
  SensitivityShown sensitivity_;
  CalendarCache calendarCache_;              // used by one job at a time
  std::optional<FeatureCounts> collection_;  // of the charts loaded now
  bool collectionSwap_ = false;              // the box those counts were taken with
  std::optional<Half> collectionHalf_;       // and the half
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
