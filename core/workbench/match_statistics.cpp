#include "workbench/match_statistics.h"

#include "stats/chart_features.h"

namespace bazi {
namespace {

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

// The kept counts are read by the job and changed only after it was
// cancelled (follow, reset), or by its own answer.
void FeatureStatistics::start(const std::vector<uint32_t>& matches, const ConditionPanel& panel) {
  lane_.cancel();
  StatisticsShown counting{StatisticsShown::Phase::Counting, {}, forcedFeatures(panel), {}};
  if (matches.empty()) {
    counting.phase = StatisticsShown::Phase::NoMatches;
    show(std::move(counting));
    return;
  }
  const ForcedFeatures forced = counting.forced;
  show(std::move(counting));
  const bool swap = panel.yinYangSwap;
  const FeatureCounts* kept = collection_ && collectionSwap_ == swap ? &*collection_ : nullptr;
  auto matchTable = std::make_shared<ChartTable>();
  matchTable->appendShared(workspace_.records, wide(matches));
  lane_.start(
      [this, swap, kept, matchTable, matches](const JobContext& job) -> std::optional<Outcome> {
        ChartFeatures source(calculator_, swap);
        const CountingOptions everyCore{0};
        if (kept != nullptr) {
          const auto counted = countFeatures(*matchTable, source, everyCore, job.stop());
          if (!counted) return std::nullopt;
          return Outcome{compareFeatures(*counted, *kept), std::nullopt};
        }
        auto counts =
            countSelectionAndCollection(matches, workspace_.records, source, everyCore, job.stop());
        if (!counts) return std::nullopt;
        return Outcome{compareFeatures(counts->matches, counts->collection),
                       std::move(counts->collection)};
      },
      [this, swap, forced](Outcome outcome) {
        if (outcome.collection) {
          collection_ = std::move(outcome.collection);
          collectionSwap_ = swap;
        }
        show({StatisticsShown::Phase::Done, std::move(outcome.rows), forced, {}});
      },
      [this, forced](const std::string& what) {
        show({StatisticsShown::Phase::Failed, {}, forced, what});
      });
}

bool FeatureStatistics::cancel() {
  const bool owed = lane_.busy();
  lane_.cancel();
  return owed;
}

void FeatureStatistics::reset() {
  lane_.cancel();
  collection_.reset();
  show({});
}

void FeatureStatistics::follow(const ChartTable& leaving, const ChartTable& arriving) {
  if (!collection_ || (leaving.recordCount() == 0 && arriving.recordCount() == 0)) return;
  ChartFeatures source(calculator_, collectionSwap_);
  subtractCounts(*collection_, *countFeatures(leaving, source));
  addCounts(*collection_, *countFeatures(arriving, source));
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
