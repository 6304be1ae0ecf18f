/*
 * Runs the feature statistics and the event statistics of the matched charts as jobs on lanes of
 * the job runner, and shows their answers on the window's thread. A main statistics run counts the
 * matches against the collection, a half of it, or a second condition group, and may split them
 * into strata. Once a run is done, a confirmation on the validation half or sensitivity reruns may
 * follow it on the same lane, so starting either cancels the other. Collection counts made by a
 * run are kept and moved along by follow() after record edits, so a later run with the same swap
 * and half skips that walk. Each finished run may be appended to a stats log, whose failure is
 * shown, not thrown.
 */
#include "workbench/match_statistics.h"

#include <atomic>

#include "conditions/condition_file.h"
#include "query/query_run.h"
#include "stats/chart_features.h"
#include "stats/feature_selection.h"
#include "stats/record_details.h"
#include "text/gbk_codec.h"

namespace bazi {
namespace {

// Progress is posted in thousandths: done 250 of 1000 charts gives step 250, and only a change of
// step is posted.
constexpr unsigned kProgressSteps = 1000;
// A finding's q stays below this, as the command line's.
constexpr double kFindingLevel = 0.05;

// Widens the 32-bit record numbers of the matches to the size_t numbers that appendShared takes.
std::vector<size_t> wide(const std::vector<uint32_t>& numbers) {
  return {numbers.begin(), numbers.end()};
}

// The records of `table` in `half`, or all of them, sharing its storage.
ChartTable recordsIn(const ChartTable& table, std::optional<Half> half) {
  // Without a half, every record number from 1 to recordCount() is listed, so the copy shares all
  // of `table`'s storage.
  if (half) return recordsOfHalf(table, *half);
  std::vector<size_t> all(table.recordCount());
  for (size_t r = 0; r < all.size(); ++r) all[r] = r + 1;
  ChartTable whole;
  whole.appendShared(table, all);
  return whole;
}

// The half's name, or a fixed label for the whole collection, converted from GBK to UTF-8 for the
// log.
std::string halfLogged(std::optional<Half> half) {
  return half ? gbk::toUtf8(halfName(*half)) : gbk::toUtf8("全部");
}

// What else the matches were set beside, as the command line logs it.
std::string baselinesOf(const StatsReport& report, bool versus,
                        const std::string& strataTitle = {}) {
  // Joined with commas: calendar and versus give "calendar,versus", and with none of the four the
  // baseline is "collection".
  std::string text;
  const auto add = [&text](const std::string& name) { text += (text.empty() ? "" : ",") + name; };
  if (report.calendar) add("calendar");
  if (report.controls) add("controls seed " + std::to_string(report.controls->seed));
  if (versus) add("versus");
  if (!strataTitle.empty()) add("strata " + strataTitle);
  return text.empty() ? "collection" : text;
}

// The title (UTF-8) of what the choices split the statistics by; empty: nothing.
std::string strataTitleOf(const StatisticsChoices& choices) {
  // A strata field is preferred over a strata detail when both are chosen.
  if (choices.strataField) return gbk::toUtf8(ColumnTitles[*choices.strataField]);
  if (choices.strataDetail) return gbk::toUtf8(DetailTitles[*choices.strataDetail]);
  return {};
}

// Appends `run` to `log`: `shown` gets the log's totals after it, or why it
// could not be written.
template <class Shown>
void appendToLog(StatsLogPort& log, const LoggedStatsRun& run, Shown& shown) {
  // Only std::exception is caught here: the failure text goes to the answer and the run still
  // counts as done.
  try {
    shown.logged = log.append(run);
  } catch (const std::exception& e) {
    shown.logFailure = e.what();
  }
}

}  // namespace

// A log that cannot be written never fails the run: its answer says why.
void FeatureStatistics::logRun(Outcome& outcome, LoggedStatsRun run, bool versus,
                               const std::string& strataTitle) const {
  // Without a log nothing is filled in; the run from runToLog is then empty too.
  if (log_ == nullptr) return;
  const StatsReport& report = outcome.report;
  run.charts = report.second.charts;
  run.matches = report.first.charts;
  for (const FeatureStat& row : report.rows) run.features.push_back(gbk::toUtf8(row.feature));
  // The strata title is logged only when strata were actually computed for this outcome.
  run.baselines = baselinesOf(report, versus, outcome.strata ? strataTitle : std::string());
  appendToLog(*log_, run, outcome);
}

LoggedStatsRun FeatureStatistics::runToLog(const ConditionPanel& panel,
                                           std::optional<Half> half) const {
  LoggedStatsRun run;
  // Skips reading the files and writing the conditions when no log would take them.
  if (log_ == nullptr) return run;
  for (const CollectionFile& file : workspace_.collection.files())
    run.databases.push_back(file.path);
  run.conditions = writeConditions(panel);
  run.half = halfLogged(half);
  return run;
}

FeatureStatistics::FeatureStatistics(JobRunner& runner, const Workspace& workspace,
                                     PillarCalculator& calculator, std::function<void()> changed)
    : workspace_(workspace), calculator_(calculator), changed_(std::move(changed)), lane_(runner) {}

void FeatureStatistics::show(StatisticsShown shown) {
  shown_ = std::move(shown);
  changed_();
}

// Built from the choices at the moment of the call and captured by value, so changing the choices
// later does not touch a running job.
StatsSettings FeatureStatistics::settingsFor(const ConditionPanel& panel) const {
  StatsSettings settings;
  settings.calendar = choices_.calendar;
  settings.controls = choices_.controls;
  settings.controlGroups = choices_.controlGroups;
  settings.seed = choices_.seed;
  settings.forced = forcedFeatures(panel);
  // Forced features of the second group are set only in a versus run.
  if (choices_.versus) settings.forcedSecond = forcedFeatures(*choices_.versus);
  return settings;
}

// The kept counts and the calendar's cache are read by the job and changed
// only after it was cancelled (follow, reset), or by its own answer.
void FeatureStatistics::start(const std::vector<uint32_t>& matches, const ConditionPanel& panel) {
  // Cancelling first is what lets the job read the kept counts and the calendar cache without a
  // lock: nothing else changes them while it runs.
  lane_.cancel();
  confirmation_ = {};
  sensitivity_ = {};
  StatisticsShown counting;
  counting.phase = StatisticsShown::Phase::Counting;
  counting.versus = choices_.versus.has_value();
  counting.half = choices_.half;
  // With no matches no job is started; the phase says so at once.
  if (matches.empty()) {
    counting.phase = StatisticsShown::Phase::NoMatches;
    show(std::move(counting));
    return;
  }
  show(std::move(counting));
  const bool swap = panel.yinYangSwap;
  const bool versus = choices_.versus.has_value();
  const std::optional<Half> half = choices_.half;
  // The kept collection counts are reused only for a non-versus run whose swap and half match
  // those they were counted with; otherwise the collection is walked again.
  const FeatureCounts* kept =
      !versus && collection_ && collectionSwap_ == swap && collectionHalf_ == half ? &*collection_
                                                                                   : nullptr;
  // The match table shares the records' storage and is held by a shared_ptr so the job keeps it
  // alive after start returns.
  auto matchTable = std::make_shared<ChartTable>();
  matchTable->appendShared(workspace_.records, wide(matches));
  LoggedStatsRun logged = runToLog(panel, half);
  lane_.start(
      [this, swap, kept, half, versus, allMatches = matchTable, settings = settingsFor(panel),
       second = choices_.versus, strataField = choices_.strataField,
       strataDetail = choices_.strataField ? std::nullopt : choices_.strataDetail,
       strataTitle = strataTitleOf(choices_),
       logged = std::move(logged)](const JobContext& job) -> std::optional<Outcome> {
        // A hash a record: on the lane, never on the window's thread.
        const auto matchTable =
            half ? std::make_shared<ChartTable>(recordsOfHalf(*allMatches, *half)) : allMatches;
        // The matches may all fall in the other half: that is an answer, not a stop, so the labels
        // show no matches.
        if (matchTable->recordCount() == 0) {
          Outcome none;
          none.noMatchInHalf = true;
          return none;
        }
        // Starting one above the largest step makes the first report always post, even at step 0.
        auto shownStep = std::make_shared<std::atomic<unsigned>>(kProgressSteps + 1);
        const ProgressReport progress = [this, &job, shownStep](size_t done, size_t total) {
          // A total of zero reports step 0 instead of dividing by zero.
          const auto step = static_cast<unsigned>(total == 0 ? 0 : done * kProgressSteps / total);
          // The exchange lets concurrent reports agree: only the caller that changed the step
          // posts it.
          if (shownStep->exchange(step) == step) return;
          job.post([this, step] {
            shown_.progress = step;
            changed_();
          });
        };
        std::optional<StatsReport> report;
        bool counted = false;
        std::optional<ChartTable> halfRecords;
        // Half records of the collection are needed for the non-versus count and for the strata; a
        // versus run without strata does without them.
        if (half && (!second || strataField))
          halfRecords = recordsOfHalf(workspace_.records, *half);
        if (second) {
          // The second condition group is found over all records and only then cut to the half,
          // through recordsIn.
          const auto group = matchingRecords(workspace_.records, *second, calculator_, job.stop(),
                                             &workspace_.collection);
          if (!group) return std::nullopt;
          report = groupStatistics(*matchTable, recordsIn(*group, half), calculator_, swap,
                                   settings, &calendarCache_, job.stop(), progress);
        } else if (kept != nullptr) {
          report = matchStatistics(*matchTable, *kept, calculator_, swap, settings, &calendarCache_,
                                   job.stop(), progress);
        } else {
          report =
              matchStatistics(*matchTable, halfRecords ? *halfRecords : workspace_.records,
                              calculator_, swap, settings, &calendarCache_, job.stop(), progress);
          // Only this branch counts the collection afresh; the answer then keeps those counts for
          // later runs.
          counted = true;
        }
        if (!report) return std::nullopt;
        Outcome outcome;
        outcome.report = std::move(*report);
        outcome.counted = counted;
        const ChartTable& reference = halfRecords ? *halfRecords : workspace_.records;
        // Strata are computed only without a second group, against the same reference the matches
        // were counted against.
        if (strataField && !second) {
          outcome.strata = stratifiedStatistics(*matchTable, reference, *strataField, calculator_,
                                                swap, settings.forced, job.stop());
        } else if (strataDetail && !second) {
          outcome.strata =
              stratifiedByDetail(*matchTable, reference, *strataDetail,
                                 RecordDetails(workspace_.records, workspace_.collection),
                                 calculator_, swap, settings.forced, job.stop());
        }
        // Checked again before logging, so a run cancelled after its statistics leaves no entry in
        // the log.
        if (job.stopRequested()) return std::nullopt;
        // Logged on the lane's thread, before the answer is delivered.
        logRun(outcome, logged, versus, strataTitle);
        return outcome;
      },
      [this, swap, versus, half](Outcome outcome) {
        // Kept even if the answer is only shown later: the counts, swap and half go together, as
        // the check in start() expects.
        if (outcome.counted) {
          collection_ = outcome.report.second;
          collectionSwap_ = swap;
          collectionHalf_ = half;
        }
        StatisticsShown done;
        done.phase = outcome.noMatchInHalf ? StatisticsShown::Phase::NoMatches
                                           : StatisticsShown::Phase::Done;
        done.versus = versus;
        done.half = half;
        if (outcome.noMatchInHalf) {
          show(std::move(done));
          return;
        }
        // The shown rows are the found features followed by the forced ones.
        done.rows = outcome.report.rows;
        done.rows.insert(done.rows.end(), outcome.report.forced.begin(),
                         outcome.report.forced.end());
        done.report = std::move(outcome.report);
        done.logged = outcome.logged;
        done.strata = std::move(outcome.strata);
        done.logFailure = std::move(outcome.logFailure);
        show(std::move(done));
      },
      [this, versus, half](const std::string& what) {
        StatisticsShown failed;
        failed.phase = StatisticsShown::Phase::Failed;
        failed.versus = versus;
        failed.half = half;
        failed.failure = what;
        show(std::move(failed));
      });
}

// Both follow-ups share the pattern: the answer or the failure replaces `shown`, which is
// confirmation_ or sensitivity_.
template <class Shown>
void FeatureStatistics::startFollowUp(Shown& shown,
                                      std::function<std::optional<Shown>(const JobContext&)> work) {
  lane_.start(
      std::move(work),
      [this, &shown](Shown done) {
        shown = std::move(done);
        changed_();
      },
      [this, &shown](const std::string& what) {
        shown = {};
        shown.phase = FollowUp::Failed;
        shown.failure = what;
        changed_();
      });
}

template <class Shown, class Other>
std::shared_ptr<ChartTable> FeatureStatistics::beginFollowUp(Shown& starting, Other& other,
                                                             const std::vector<uint32_t>& matches) {
  // The lane is shared with the other follow-up and the main run, so starting one cancels the
  // other; a follow-up still counting is marked Cancelled, not left Counting.
  lane_.cancel();
  if (other.phase == FollowUp::Counting) other.phase = FollowUp::Cancelled;
  starting = {};
  starting.phase = FollowUp::Counting;
  changed_();
  auto matchTable = std::make_shared<ChartTable>();
  matchTable->appendShared(workspace_.records, wide(matches));
  return matchTable;
}

bool FeatureStatistics::confirm(const std::vector<uint32_t>& matches, const ConditionPanel& panel,
                                std::vector<std::string> names) {
  // Confirmation needs a finished, non-versus run on the exploration half and at least one feature
  // name; otherwise nothing starts.
  if (shown_.phase != StatisticsShown::Phase::Done || shown_.versus ||
      shown_.half != Half::Exploration || names.empty()) {
    return false;
  }
  auto matchTable = beginFollowUp(confirmation_, sensitivity_, matches);
  LoggedStatsRun logged = runToLog(panel, Half::Validation);
  startFollowUp<ConfirmationShown>(
      confirmation_,
      [this, matchTable, names = std::move(names), exploration = shown_.rows,
       settings = settingsFor(panel), swap = panel.yinYangSwap,
       logged = std::move(logged)](const JobContext& job) -> std::optional<ConfirmationShown> {
        const ChartTable fresh = recordsOfHalf(*matchTable, Half::Validation);
        const ChartTable freshCollection = recordsOfHalf(workspace_.records, Half::Validation);
        // No calendar cache is passed: the validation run does not share the exploration run's
        // cache.
        const auto report = matchStatistics(fresh, freshCollection, calculator_, swap, settings,
                                            nullptr, job.stop());
        if (!report) return std::nullopt;
        ConfirmationShown done;
        done.phase = FollowUp::Done;
        done.rows = confirmFeatures(exploration, *report, names);
        // Without a log, or once stopped, the confirmation is returned without earlier verdicts or
        // a log entry.
        if (log_ == nullptr || job.stopRequested()) return done;
        // The earlier verdicts are read before this run joins them.
        done.earlier = log_->earlierVerdicts(logged.databases, logged.conditions);
        // Charts and matches logged are the validation half's, not the exploration run's.
        LoggedStatsRun run = logged;
        run.charts = freshCollection.recordCount();
        run.matches = fresh.recordCount();
        run.baselines = baselinesOf(*report, false);
        for (const Confirmation& c : done.rows) {
          run.features.push_back(gbk::toUtf8(c.feature));
          run.confirmations.push_back({gbk::toUtf8(c.feature), c.q, c.confirmed});
        }
        appendToLog(*log_, run, done);
        return done;
      });
  return true;
}

bool FeatureStatistics::rerun(const std::vector<uint32_t>& matches, const ConditionPanel& panel,
                              std::vector<std::string> names) {
  // Reruns need a finished run with a report, in any half or versus, and at least one name.
  if (shown_.phase != StatisticsShown::Phase::Done || !shown_.report || names.empty()) {
    return false;
  }
  auto matchTable = beginFollowUp(sensitivity_, confirmation_, matches);
  const bool versus = shown_.versus;
  // The rows of the named features are taken from the shown report on the window's thread, before
  // the job starts.
  std::vector<FeatureStat> rows = namedFeatures(*shown_.report, names, versus);
  startFollowUp<SensitivityShown>(
      sensitivity_,
      [this, matchTable, names = std::move(names), rows = std::move(rows), versus,
       half = shown_.half, settings = settingsFor(panel), swap = panel.yinYangSwap,
       second = choices_.versus, logged = runToLog(panel, shown_.half)](
          const JobContext& job) -> std::optional<SensitivityShown> {
        const ChartTable halfMatches = recordsIn(*matchTable, half);
        std::optional<ChartTable> reference;
        // In a versus run the reference is the second group found afresh, cut to the same half as
        // the matches; otherwise it is the records of that half.
        if (versus && second) {
          const auto group = matchingRecords(workspace_.records, *second, calculator_, job.stop());
          if (!group) return std::nullopt;
          reference = recordsIn(*group, half);
        } else {
          reference = recordsIn(workspace_.records, half);
        }
        if (job.stopRequested()) return std::nullopt;
        // The grade and solar-time reruns read each record's birth details.
        const RecordDetails details(workspace_.records, workspace_.collection);
        SensitivityShown done;
        done.phase = FollowUp::Done;
        done.reruns =
            sensitivityReruns(halfMatches, *reference, versus && second.has_value(), rows, names,
                              calculator_, swap, settings, kFindingLevel, &details, job.stop());
        if (job.stopRequested()) return std::nullopt;
        done.rows = rows;
        if (log_ == nullptr) return done;
        // Each rerun tests the named features again: the log counts them once.
        LoggedStatsRun run = logged;
        run.charts = reference->recordCount();
        run.matches = halfMatches.recordCount();
        for (const std::string& name : names) run.features.push_back(gbk::toUtf8(name));
        run.baselines = versus ? "versus,sensitivity" : "sensitivity";
        appendToLog(*log_, run, done);
        return done;
      });
  return true;
}

bool FeatureStatistics::cancel() {
  // Reports whether an answer was still owed before the cancel dropped it.
  const bool owed = lane_.busy();
  lane_.cancel();
  return owed;
}

bool FeatureStatistics::stopByUser() {
  // A follow-up run being counted is the one stopped, and shows as cancelled.
  const auto stopFollowUp = [this](auto& shown) {
    if (shown.phase != FollowUp::Counting) return false;
    lane_.cancel();
    shown = {};
    shown.phase = FollowUp::Cancelled;
    changed_();
    return true;
  };
  // Sensitivity is checked before confirmation; since both use the one lane, at most one of them
  // is counting.
  if (stopFollowUp(sensitivity_) || stopFollowUp(confirmation_)) return true;
  // Otherwise only a main run still counting is stopped; a finished run is left as shown.
  if (shown_.phase != StatisticsShown::Phase::Counting) return false;
  lane_.cancel();
  StatisticsShown cancelled;
  cancelled.phase = StatisticsShown::Phase::Cancelled;
  cancelled.versus = shown_.versus;
  cancelled.half = shown_.half;
  show(std::move(cancelled));
  return true;
}

// Also drops the kept collection counts, so the next run walks the collection again.
void FeatureStatistics::reset() {
  lane_.cancel();
  confirmation_ = {};
  sensitivity_ = {};
  collection_.reset();
  show({});
}

// As the statistics count the collection: with the births.
void FeatureStatistics::follow(const ChartTable& leaving, const ChartTable& arriving) {
  // Nothing to follow without kept counts, or when no record left or arrived.
  if (!collection_ || (leaving.recordCount() == 0 && arriving.recordCount() == 0)) return;
  ChartFeatures source(calculator_, collectionSwap_);
  CountingOptions withBirths{0};
  withBirths.births = true;
  // The leaving and arriving records are cut to the half the kept counts were made for and counted
  // with the same swap, so the kept counts stay those of the current records.
  subtractCounts(*collection_,
                 *countFeatures(recordsIn(leaving, collectionHalf_), source, withBirths));
  addCounts(*collection_, *countFeatures(recordsIn(arriving, collectionHalf_), source, withBirths));
}

EventStatistics::EventStatistics(JobRunner& runner, const Workspace& workspace,
                                 PillarCalculator& calculator, std::function<void()> changed)
    : workspace_(workspace), calculator_(calculator), changed_(std::move(changed)), lane_(runner) {}

// The event tables are built once and rebuilt only when the swap changes; cancelling first keeps
// the job from reading tables that are being replaced.
void EventStatistics::start(const std::vector<uint32_t>& matches, bool yinYangSwap) {
  lane_.cancel();
  if (!tables_ || yinYangSwap_ != yinYangSwap) {
    tables_ = std::make_shared<const EventTables>(calculator_, yinYangSwap);
    yinYangSwap_ = yinYangSwap;
  }
  count(matches);
}

// Before any start there are no tables, and a recount does nothing.
void EventStatistics::recount(const std::vector<uint32_t>& matches) {
  if (tables_) count(matches);
}

// Five events a record and no calculator call per chart, yet a walk over the
// collection: on the lane, never on the window's thread.
void EventStatistics::count(const std::vector<uint32_t>& matches) {
  // The job holds its own reference to the tables and captures the keyword as it was when the
  // count began.
  lane_.start(
      [this, tables = tables_, keyword = shown_.keyword,
       numbers = wide(matches)](const JobContext& job) -> std::optional<EventStatisticsShown> {
        EventStatisticsShown counted{true, keyword, {}, {}, {}};
        // The matches are counted by their numbers; the collection walk below uses the index
        // instead.
        counted.matches =
            countEventTenGods(workspace_.records, numbers, false, nullptr, *tables, keyword);
        // Stops are checked between the two walks and before the comparison, so a cancelled count
        // returns nothing.
        if (job.stopRequested()) return std::nullopt;
        counted.collection =
            countEventTenGods(workspace_.records, {}, true, &workspace_.index, *tables, keyword);
        if (job.stopRequested()) return std::nullopt;
        counted.rows = compareEventTenGods(counted.matches, counted.collection);
        return counted;
      },
      [this](EventStatisticsShown counted) {
        shown_ = std::move(counted);
        changed_();
      });
}

bool EventStatistics::cancel() {
  const bool owed = lane_.busy();
  lane_.cancel();
  return owed;
}

void EventStatistics::reset() {
  lane_.cancel();
  tables_.reset();
  // Only the keyword survives a reset; the counts and rows are emptied.
  shown_ = {false, shown_.keyword, {}, {}, {}};  // the keyword is the user's, and stays
  changed_();
}

}  // namespace bazi
