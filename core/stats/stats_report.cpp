/*
 * Builds the statistics report for matches against their collection, or for one group against
 * another. Each entry point counts features first. reportOf or groupStatistics then compares the
 * counts into rows and sets the forced features apart, and addBaselines adds the optional calendar
 * expectation (taken from the cache when it holds the same settings and swap), the shuffled
 * control groups and the distributions. A Progress object divides the caller's progress into equal
 * parts, handed out in the order the steps begin. A stop during any counting step makes the whole
 * call return nothing.
 */
#include "stats/stats_report.h"

#include <unordered_set>

namespace bazi {
namespace {

// The parts of the job, for the progress report: the walk over the charts,
// the calendar, the control groups.
constexpr size_t kStepsPerPart = 1000;

class Progress {
 public:
  // report_ is held by reference, so the caller's ProgressReport must outlive this object and
  // every report part() returns.
  Progress(const ProgressReport& report, size_t parts) : report_(report), parts_(parts) {}
  // A report for the next part, `done` of `total` within it.
  ProgressReport part() {
    // Each call to part() starts the next slot. In the second part (first = 1000), 250 done of 500
    // reports 1500 of 3000. A total of 0 reports nothing.
    const size_t first = kStepsPerPart * started_++;
    return [this, first](size_t done, size_t total) {
      if (report_ && total > 0)
        report_(first + kStepsPerPart * done / total, kStepsPerPart * parts_);
    };
  }

 private:
  const ProgressReport& report_;
  size_t parts_;
  size_t started_ = 0;
};

// Sexes are counted by their GBK text; other values are ignored, and with neither sex the share is
// taken as 0.5.
double menShareOf(const FeatureCounts& counts) {
  const auto& sexes = counts.record[kSexFamily];
  const auto countOf = [&sexes](const char* sex) {
    const auto it = sexes.find(sex);
    return it == sexes.end() ? size_t{0} : it->second;
  };
  const size_t men = countOf("男"), women = countOf("女");
  return men + women == 0 ? 0.5 : static_cast<double>(men) / static_cast<double>(men + women);
}

// The window from the earliest to the latest birth of either spread.
std::optional<BirthWindow> windowOf(const BirthSpread& a, const BirthSpread& b) {
  // day dereferences its argument and is called only after the optional is checked.
  const auto day = [](const std::optional<calendar::CivilDate>& date) {
    return calendar::daysFromCivil(*date);
  };
  std::optional<calendar::CivilDate> earliest = a.earliest, latest = a.latest;
  // A spanning 1950–1990 and b spanning 1940–1985 give 1940–1990; a missing earliest or latest
  // date on both sides gives no window.
  if (b.earliest && (!earliest || day(b.earliest) < day(earliest))) earliest = b.earliest;
  if (b.latest && (!latest || day(b.latest) > day(latest))) latest = b.latest;
  if (!earliest || !latest) return std::nullopt;
  return BirthWindow{*earliest, *latest};
}

// The columns of the chart features against the calendar.
void addCalendar(StatsReport& report) {
  const CalendarExpectation& expected = *report.expectation;
  for (FeatureStat& row : report.rows) {
    // Record features have no id and get no calendar columns.
    const int id = chartFeatureId(row.feature);
    if (id < 0) continue;
    const auto feature = static_cast<size_t>(id);
    CalendarColumns columns;
    columns.share = expected.shareOf(feature, report.firstMenShare);
    // k is tested against the count from readableFor over the first counts, not against row.n.
    const size_t n = readableFor(report.first, feature);
    columns.p = binomialTwoSided(row.k, n, columns.share);
    const Estimate observed = clopperPearson(row.k, n);
    // The ratio is left unset when the expected share is 0, avoiding a division by zero. An
    // observed 0.2 against 0.1 gives 2.
    if (columns.share > 0) {
      columns.ratio = {observed.value / columns.share, observed.low / columns.share,
                       observed.high / columns.share};
    }
    // The base columns use the second side's men share, K and readable count.
    columns.baseShare = expected.shareOf(feature, report.secondMenShare);
    columns.baseP = binomialTwoSided(row.K, readableFor(report.second, feature), columns.baseShare);
    row.calendar = columns;
    // The caution is recomputed now that the calendar columns are set.
    row.caution = cautionOf(row);
  }
}

void addControls(StatsReport& report, const ControlCounts& counts) {
  for (FeatureStat& row : report.rows) {
    const int id = chartFeatureId(row.feature);
    if (id < 0) continue;
    const size_t n = readableFor(report.first, static_cast<size_t>(id));
    // With no readable chart there is no observed share and no control columns.
    if (n == 0) continue;
    // For example, 30 of 200 gives 0.15, set against the controls' shares of groupSize.
    const double observed = static_cast<double>(row.k) / static_cast<double>(n);
    row.controls = controlColumns(counts, static_cast<size_t>(id), observed);
  }
}

// The baselines and distributions, once the rows are made. `firstTable` gives
// the control groups' members; `spread` the births that set the default window.
bool addBaselines(StatsReport& report, const ChartTable& firstTable,
                  const std::optional<BirthWindow>& spread, const ChartFeatures& features,
                  bool yinYangSwap, const StatsSettings& settings, CalendarCache* cache,
                  const std::stop_token& stop, Progress& progress) {
  report.firstMenShare = menShareOf(report.first);
  report.secondMenShare = menShareOf(report.second);
  if (settings.calendar) {
    // An explicit window wins over the spread; with neither, the calendar is reported missing and
    // no row gets calendar columns.
    const std::optional<BirthWindow> window = settings.window ? settings.window : spread;
    if (!window) {
      report.calendarMissing = Missing::NoBirthDate;
    } else {
      const CalendarSettings calendarSettings{*window, settings.ziHourDay, settings.births};
      report.calendar = calendarSettings;
      // The cache is keyed on the settings and the swap; on a miss the expectation is computed and
      // stored.
      report.expectation = cache != nullptr ? cache->find(calendarSettings, yinYangSwap) : nullptr;
      if (!report.expectation) {
        auto expected =
            expectCalendar(features, calendarSettings, settings.counting, stop, progress.part());
        // A stop during the calendar ends the whole report.
        if (!expected) return false;
        report.expectation = std::make_shared<const CalendarExpectation>(std::move(*expected));
        if (cache != nullptr) cache->keep(calendarSettings, yinYangSwap, report.expectation);
      }
      addCalendar(report);
    }
  }
  if (settings.controls) {
    const Donors donors = donorsOf(firstTable);
    report.donors = donors.births.size();
    report.undated = donors.leftOut;
    if (donors.births.empty()) {
      report.controlsMissing = Missing::NoDonor;
    } else {
      const ControlSettings controlSettings{settings.controlGroups, settings.seed,
                                            settings.ziHourDay};
      report.controls = controlSettings;
      // Control groups are as large as the first side's readable count, not its record count.
      report.controlSize = report.first.readable;
      const auto counts = countControls(features, donors.births, report.controlSize,
                                        controlSettings, settings.counting, stop, progress.part());
      if (!counts) return false;
      addControls(report, *counts);
    }
  }
  // Runs whether or not there is an expectation; the pointer may be null.
  report.distributions = distributionsOf(report.first, report.second, report.expectation.get());
  return true;
}

size_t partsOf(const StatsSettings& settings) {
  // One part for the walk and one for each optional step, matching the calls to part().
  return 1 + (settings.calendar ? 1 : 0) + (settings.controls ? 1 : 0);
}

CountingOptions withBirths(CountingOptions options) {
  // The counts must carry birth spreads, which windowOf reads.
  options.births = true;
  return options;
}

// The report of counted matches against their collection, baselines added.
std::optional<StatsReport> reportOf(FeatureCounts matches, FeatureCounts collection,
                                    const ChartTable& matchTable, const ChartFeatures& features,
                                    bool yinYangSwap, const StatsSettings& settings,
                                    CalendarCache* cache, const std::stop_token& stop,
                                    Progress& parts) {
  StatsReport report;
  report.first = std::move(matches);
  report.second = std::move(collection);
  report.rows = compareFeatures(report.first, report.second);
  report.forced = setForcedApart(report.rows, settings.forced);
  // With no rows the report returns without baselines.
  if (report.rows.empty()) return report;
  // Against the collection, the window comes from the collection's births alone.
  const std::optional<BirthWindow> spread = windowOf(report.second.births, {});
  if (!addBaselines(report, matchTable, spread, features, yinYangSwap, settings, cache, stop,
                    parts)) {
    return std::nullopt;
  }
  return report;
}

}  // namespace

std::optional<StatsReport> matchStatistics(const ChartTable& matches, const ChartTable& collection,
                                           PillarCalculator& calculator, bool yinYangSwap,
                                           const StatsSettings& settings, CalendarCache* cache,
                                           const std::stop_token& stop,
                                           const ProgressReport& progress) {
  Progress parts(progress, partsOf(settings));
  const ChartFeatures features(calculator, yinYangSwap);
  auto counts = countMatchesAndCollection(matches, collection, features,
                                          withBirths(settings.counting), stop, parts.part());
  if (!counts) return std::nullopt;
  return reportOf(std::move(counts->matches), std::move(counts->collection), matches, features,
                  yinYangSwap, settings, cache, stop, parts);
}

std::optional<StatsReport> matchStatistics(const ChartTable& matches,
                                           const FeatureCounts& collection,
                                           PillarCalculator& calculator, bool yinYangSwap,
                                           const StatsSettings& settings, CalendarCache* cache,
                                           const std::stop_token& stop,
                                           const ProgressReport& progress) {
  Progress parts(progress, partsOf(settings));
  const ChartFeatures features(calculator, yinYangSwap);
  // The collection is already counted, so only the matches are walked.
  auto counts = countFeatures(matches, features, withBirths(settings.counting), stop, parts.part());
  if (!counts) return std::nullopt;
  return reportOf(std::move(*counts), collection, matches, features, yinYangSwap, settings, cache,
                  stop, parts);
}

std::optional<StatsReport> groupStatistics(const ChartTable& first, const ChartTable& second,
                                           PillarCalculator& calculator, bool yinYangSwap,
                                           const StatsSettings& settings, CalendarCache* cache,
                                           const std::stop_token& stop,
                                           const ProgressReport& progress) {
  Progress parts(progress, partsOf(settings));
  const ChartFeatures features(calculator, yinYangSwap);
  // Records that appear in both tables are dropped from both and counted in inBoth.
  const GroupSplit split = splitGroups(first, second);
  auto counts = countApart(split.first, split.second, features, withBirths(settings.counting), stop,
                           parts.part());
  if (!counts) return std::nullopt;
  StatsReport report;
  report.first = std::move(counts->matches);
  report.second = std::move(counts->collection);
  report.inBoth = split.inBoth;
  report.rows = compareGroups(report.first, report.second);
  report.forced = setForcedApart(report.rows, settings.forced, settings.forcedSecond);
  if (report.rows.empty()) return report;
  // Between two groups, the window spans the births of both.
  const std::optional<BirthWindow> spread = windowOf(report.first.births, report.second.births);
  // Control donors come from the first group after the shared records are removed.
  if (!addBaselines(report, split.first, spread, features, yinYangSwap, settings, cache, stop,
                    parts)) {
    return std::nullopt;
  }
  return report;
}

// Records are matched by their block pointer, so two records count as the same only when they
// share storage, not when their contents are equal. A record in both tables is counted once in
// inBoth and kept on neither side.
GroupSplit splitGroups(const ChartTable& first, const ChartTable& second) {
  std::unordered_set<const char*> ofFirst, ofSecond;
  for (size_t r = 1; r <= first.recordCount(); ++r) ofFirst.insert(first.recordAt(r).block());
  for (size_t r = 1; r <= second.recordCount(); ++r) ofSecond.insert(second.recordAt(r).block());
  GroupSplit split;
  std::vector<size_t> keep;
  for (size_t r = 1; r <= first.recordCount(); ++r) {
    if (ofSecond.contains(first.recordAt(r).block())) {
      ++split.inBoth;
    } else {
      keep.push_back(r);
    }
  }
  split.first.appendShared(first, keep);
  keep.clear();
  for (size_t r = 1; r <= second.recordCount(); ++r) {
    if (!ofFirst.contains(second.recordAt(r).block())) keep.push_back(r);
  }
  split.second.appendShared(second, keep);
  return split;
}

}  // namespace bazi
