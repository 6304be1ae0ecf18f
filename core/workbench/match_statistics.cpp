#include "workbench/match_statistics.h"

#include <atomic>

#include "query/query_run.h"
#include "stats/chart_features.h"

namespace bazi {
namespace {

constexpr unsigned kProgressSteps = 1000;

std::vector<size_t> wide(const std::vector<uint32_t>& numbers) {
  return {numbers.begin(), numbers.end()};
}

}  // namespace

FeatureStatistics::FeatureStatistics(JobRunner& runner, const Workspace& workspace,
                                     PillarCalculator& calculator, std::function<void()> changed)
    : workspace_(workspace), calculator_(calculator), changed_(std::move(changed)), lane_(runner) {}

void FeatureStatistics::show(StatisticsShown shown) {
  shown_ = std::move(shown);
  changed_();
}

StatsSettings FeatureStatistics::settingsFor(const ConditionPanel& panel) const {
  StatsSettings settings;
  settings.calendar = choices_.calendar;
  settings.controls = choices_.controls;
  settings.controlGroups = choices_.controlGroups;
  settings.seed = choices_.seed;
  settings.forced = forcedFeatures(panel);
  if (choices_.versus) settings.forcedSecond = forcedFeatures(*choices_.versus);
  return settings;
}

// The kept counts and the calendar's cache are read by the job and changed
// only after it was cancelled (follow, reset), or by its own answer.
void FeatureStatistics::start(const std::vector<uint32_t>& matches, const ConditionPanel& panel) {
  lane_.cancel();
  StatisticsShown counting;
  counting.phase = StatisticsShown::Phase::Counting;
  counting.versus = choices_.versus.has_value();
  if (matches.empty()) {
    counting.phase = StatisticsShown::Phase::NoMatches;
    show(std::move(counting));
    return;
  }
  show(std::move(counting));
  const bool swap = panel.yinYangSwap;
  const bool versus = choices_.versus.has_value();
  const FeatureCounts* kept =
      !versus && collection_ && collectionSwap_ == swap ? &*collection_ : nullptr;
  auto matchTable = std::make_shared<ChartTable>();
  matchTable->appendShared(workspace_.records, wide(matches));
  lane_.start(
      [this, swap, kept, matchTable, settings = settingsFor(panel),
       second = choices_.versus](const JobContext& job) -> std::optional<Outcome> {
        auto shownStep = std::make_shared<std::atomic<unsigned>>(kProgressSteps + 1);
        const ProgressReport progress = [this, &job, shownStep](size_t done, size_t total) {
          const auto step = static_cast<unsigned>(total == 0 ? 0 : done * kProgressSteps / total);
          if (shownStep->exchange(step) == step) return;
          job.post([this, step] {
            shown_.progress = step;
            changed_();
          });
        };
        std::optional<StatsReport> report;
        bool counted = false;
        if (second) {
          const auto group = matchingRecords(workspace_.records, *second, calculator_, job.stop(),
                                             &workspace_.collection);
          if (!group) return std::nullopt;
          report = groupStatistics(*matchTable, *group, calculator_, swap, settings,
                                   &calendarCache_, job.stop(), progress);
        } else if (kept != nullptr) {
          report = matchStatistics(*matchTable, *kept, calculator_, swap, settings, &calendarCache_,
                                   job.stop(), progress);
        } else {
          report = matchStatistics(*matchTable, workspace_.records, calculator_, swap, settings,
                                   &calendarCache_, job.stop(), progress);
          counted = true;
        }
        if (!report) return std::nullopt;
        return Outcome{std::move(*report), counted};
      },
      [this, swap, versus](Outcome outcome) {
        if (outcome.counted) {
          collection_ = outcome.report.second;
          collectionSwap_ = swap;
        }
        StatisticsShown done;
        done.phase = StatisticsShown::Phase::Done;
        done.versus = versus;
        done.rows = outcome.report.rows;
        done.rows.insert(done.rows.end(), outcome.report.forced.begin(),
                         outcome.report.forced.end());
        done.report = std::move(outcome.report);
        show(std::move(done));
      },
      [this, versus](const std::string& what) {
        StatisticsShown failed;
        failed.phase = StatisticsShown::Phase::Failed;
        failed.versus = versus;
        failed.failure = what;
        show(std::move(failed));
      });
}

bool FeatureStatistics::cancel() {
  const bool owed = lane_.busy();
  lane_.cancel();
  return owed;
}

bool FeatureStatistics::stopByUser() {
  if (shown_.phase != StatisticsShown::Phase::Counting) return false;
  lane_.cancel();
  StatisticsShown cancelled;
  cancelled.phase = StatisticsShown::Phase::Cancelled;
  cancelled.versus = shown_.versus;
  show(std::move(cancelled));
  return true;
}

void FeatureStatistics::reset() {
  lane_.cancel();
  collection_.reset();
  show({});
}

// As the statistics count the collection: with the births.
void FeatureStatistics::follow(const ChartTable& leaving, const ChartTable& arriving) {
  if (!collection_ || (leaving.recordCount() == 0 && arriving.recordCount() == 0)) return;
  ChartFeatures source(calculator_, collectionSwap_);
  CountingOptions withBirths{0};
  withBirths.births = true;
  subtractCounts(*collection_, *countFeatures(leaving, source, withBirths));
  addCounts(*collection_, *countFeatures(arriving, source, withBirths));
}

EventStatistics::EventStatistics(JobRunner& runner, const Workspace& workspace,
                                 PillarCalculator& calculator, std::function<void()> changed)
    : workspace_(workspace), calculator_(calculator), changed_(std::move(changed)), lane_(runner) {}

void EventStatistics::start(const std::vector<uint32_t>& matches, bool yinYangSwap) {
  lane_.cancel();
  if (!tables_ || yinYangSwap_ != yinYangSwap) {
    tables_ = std::make_shared<const EventTables>(calculator_, yinYangSwap);
    yinYangSwap_ = yinYangSwap;
  }
  count(matches);
}

void EventStatistics::recount(const std::vector<uint32_t>& matches) {
  if (tables_) count(matches);
}

// Five events a record and no calculator call per chart, yet a walk over the
// collection: on the lane, never on the window's thread.
void EventStatistics::count(const std::vector<uint32_t>& matches) {
  lane_.start(
      [this, tables = tables_, keyword = shown_.keyword,
       numbers = wide(matches)](const JobContext& job) -> std::optional<EventStatisticsShown> {
        EventStatisticsShown counted{true, keyword, {}, {}, {}};
        counted.matches =
            countEventTenGods(workspace_.records, numbers, false, nullptr, *tables, keyword);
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
  shown_ = {false, shown_.keyword, {}, {}, {}};  // the keyword is the user's, and stays
  changed_();
}

}  // namespace bazi
