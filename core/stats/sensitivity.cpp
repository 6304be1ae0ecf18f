#include "stats/sensitivity.h"

#include <map>
#include <memory>
#include <optional>
#include <unordered_map>

#include "analysis/chart_text.h"
#include "calendar/birth_candidates.h"
#include "calendar/chart_caster.h"
#include "stats/feature_selection.h"

namespace bazi {
namespace {

calendar::ZiHourDay otherRule(calendar::ZiHourDay rule) {
  return rule == calendar::ZiHourDay::NextDayFrom23 ? calendar::ZiHourDay::NextDayFromMidnight
                                                    : calendar::ZiHourDay::NextDayFrom23;
}

// The two rules differ only from 23:00 to midnight; the written clock may
// stand an hour off the one cast by (summer time), so the hours either side
// are cast too and the rest left as they are, unread.
bool nearMidnight(int hour) { return hour >= 22 || hour <= 1; }

// The charts of tables with another chart where a reading of the birth
// gives one that differs. A record the reading leaves alone stays the record
// it was, and one recast is the same new record in every table recast, so
// that two groups still know the charts they share.
// `otherChartOf(record)`: the record's chart under the rerun's reading, none
// where it keeps its own.
template <typename ChartOf>
class Recast {
 public:
  explicit Recast(ChartOf& otherChartOf) : otherChartOf_(otherChartOf) {}

  ChartTable recast(const ChartTable& table) {
    ChartTable out;
    for (size_t r = 1; r <= table.recordCount(); ++r) {
      const size_t number = recastNumberOf(table.recordAt(r));
      const size_t one[] = {number == 0 ? r : number};
      out.appendShared(number == 0 ? table : recast_, one);
    }
    return out;
  }

 private:
  // The record's number among the recast ones; 0 when its chart stays.
  size_t recastNumberOf(RecordView record) {
    const auto [at, added] = numbers_.try_emplace(record.block(), 0);
    if (!added) return at->second;
    const std::optional<std::string> chart = otherChartOf_(record);
    if (!chart || *chart == record.field(kChartField)) return 0;
    std::array<std::string_view, kFieldCount> fields;
    for (int f = 0; f < kFieldCount; ++f) fields[f] = record.field(f);
    fields[kChartField] = *chart;
    recast_.appendRecord(fields);
    return at->second = recast_.recordCount();
  }

  ChartOf& otherChartOf_;
  std::unordered_map<const char*, size_t> numbers_;
  ChartTable recast_;
};

// The chart under the other 子时 rule, where the two rules differ.
class MidnightChart {
 public:
  explicit MidnightChart(calendar::ZiHourDay rule)
      : own_({.ziHourDay = rule, .clock = {}}),
        other_({.ziHourDay = otherRule(rule), .clock = {}}) {}

  std::optional<std::string> operator()(RecordView record) {
    const calendar::BirthReading birth = calendar::readBirthText(record.field(kBirthField));
    if (!birth.hasTime() || !nearMidnight(birth.moment.hour)) return std::nullopt;
    const auto own = own_.cast(birth);
    const auto other = other_.cast(birth);
    if (!own || !other || own->text() == other->text()) return std::nullopt;
    return other->text();
  }

 private:
  calendar::ChartCaster own_, other_;
};

// The longitude of a birth on the Beijing clock, when its details give one.
std::optional<double> beijingLongitudeOf(const RecordDetails* details, RecordView record) {
  const BirthDetails* known = details == nullptr ? nullptr : details->of(record);
  if (known == nullptr || !(*known)[kZoneDetail].empty()) return std::nullopt;
  return readDegrees((*known)[kLongitudeDetail], kLongitudeLimit);
}

// The chart at the true solar time of the birthplace, where its longitude is
// known; one caster per longitude, as a caster's clock is fixed.
class SolarTimeChart {
 public:
  SolarTimeChart(calendar::ZiHourDay rule, const RecordDetails* details)
      : rule_(rule), details_(details) {}

  std::optional<std::string> operator()(RecordView record) {
    const std::optional<double> longitude = beijingLongitudeOf(details_, record);
    if (!longitude) return std::nullopt;
    const calendar::BirthReading birth = calendar::readBirthText(record.field(kBirthField));
    if (!birth.hasTime()) return std::nullopt;
    auto& caster = casters_[*longitude];
    if (!caster) {
      caster = std::make_unique<calendar::ChartCaster>(calendar::CastOptions{
          .ziHourDay = rule_, .clock = {.summerTime = false, .longitude = *longitude, .zone = {}}});
    }
    const auto chart = caster->cast(birth);
    if (!chart) return std::nullopt;
    return chart->text();
  }

 private:
  calendar::ZiHourDay rule_;
  const RecordDetails* details_;
  std::map<double, std::unique_ptr<calendar::ChartCaster>> casters_;
};

// True when `has` holds for some record of the tables; never without details.
template <typename Has>
bool anyRecord(const RecordDetails* details, const ChartTable& matches, const ChartTable& reference,
               Has has) {
  if (details == nullptr || !details->any()) return false;
  for (const ChartTable* table : {&matches, &reference}) {
    for (size_t r = 1; r <= table->recordCount(); ++r) {
      if (has(table->recordAt(r))) return true;
    }
  }
  return false;
}

// True when the record's 资料来源 is AA or A.
bool isGradeA(const RecordDetails& details, RecordView record) {
  const BirthDetails* known = details.of(record);
  if (known == nullptr) return false;
  const std::string& grade = (*known)[kGradeDetail];
  return grade == SourceGrades[0].code || grade == SourceGrades[1].code;
}

// True when the birth may lie on either side of a 节 or of a 时辰's turn.
bool nearBoundary(calendar::ChartCaster& caster, RecordView record) {
  const calendar::BirthReading birth = calendar::readBirthText(record.field(kBirthField));
  if (!birth.ok()) return false;
  const auto precision =
      birth.hasTime() ? calendar::TimePrecision::Minute : calendar::TimePrecision::Unknown;
  return calendar::candidateCharts(caster, birth, precision).size() > 1;
}

bool hasFourPillars(RecordView record) {
  return readChartText(record.field(kChartField)).pillarCount != 3;
}

// The records of `table` that `keep` keeps, sharing its storage.
template <typename Keep>
ChartTable kept(const ChartTable& table, Keep&& keep) {
  std::vector<size_t> numbers;
  for (size_t r = 1; r <= table.recordCount(); ++r) {
    if (keep(table.recordAt(r))) numbers.push_back(r);
  }
  ChartTable out;
  out.appendShared(table, numbers);
  return out;
}

bool sameSide(double lift, double other) {
  return (lift > 1 && other > 1) || (lift < 1 && other < 1);
}

// Says why when the rerun kept too few matches to judge.
bool tooFew(RerunOutcome& outcome) {
  if (outcome.matches >= kFewestRerunMatches) return false;
  outcome.why = std::to_string(outcome.matches) + " matches, fewer than " +
                std::to_string(kFewestRerunMatches);
  return true;
}

// The rerun over `matches` against `reference`, judged feature by feature.
RerunOutcome judged(const ChartTable& matches, const ChartTable& reference, bool versus,
                    std::span<const FeatureStat> rows, const std::vector<std::string>& names,
                    PillarCalculator& calculator, bool yinYangSwap, StatsSettings settings,
                    const std::stop_token& stop, double level) {
  RerunOutcome outcome;
  outcome.matches = matches.recordCount();
  outcome.charts = reference.recordCount();
  if (tooFew(outcome)) return outcome;
  settings.calendar = false;
  settings.controls = false;
  const auto report =
      versus
          ? groupStatistics(matches, reference, calculator, yinYangSwap, settings, nullptr, stop)
          : matchStatistics(matches, reference, calculator, yinYangSwap, settings, nullptr, stop);
  if (!report) return outcome;
  // Group against group, the charts in both are left out of both.
  outcome.matches = report->first.charts;
  outcome.charts = report->second.charts;
  if (tooFew(outcome)) return outcome;
  outcome.judged = true;
  const std::vector<FeatureStat> again = namedFeatures(*report, names, versus);
  for (const FeatureStat& row : rows) {
    if (row.forced) continue;
    Robustness verdict = Robustness::Unstable;
    for (const FeatureStat& other : again) {
      if (row.q < level && other.feature == row.feature && sameSide(row.lift, other.lift) &&
          other.q < level) {
        verdict = Robustness::Stable;
      }
    }
    outcome.verdicts[row.feature] = verdict;
  }
  return outcome;
}

RerunOutcome notFed(std::string why) {
  RerunOutcome outcome;
  outcome.why = std::move(why);
  return outcome;
}

}  // namespace

const std::array<std::string_view, kRerunCount> kSensitivityColumnTitles = {
    "sens_midnight", "sens_off_boundary", "sens_grade_a", "sens_four_pillars", "sens_solar_time"};

std::string_view robustnessText(Robustness robustness) {
  switch (robustness) {
    case Robustness::Stable:
      return "稳";
    case Robustness::Unstable:
      return "不稳";
    default:
      return "";
  }
}

Robustness Sensitivity::verdictOf(Rerun rerun, std::string_view feature) const {
  const RerunOutcome& outcome = reruns[static_cast<size_t>(rerun)];
  const auto found = outcome.verdicts.find(feature);
  return found == outcome.verdicts.end() ? Robustness::None : found->second;
}

Sensitivity sensitivityReruns(const ChartTable& matches, const ChartTable& reference, bool versus,
                              std::span<const FeatureStat> rows,
                              const std::vector<std::string>& names, PillarCalculator& calculator,
                              bool yinYangSwap, const StatsSettings& settings, double level,
                              const RecordDetails* details, const std::stop_token& stop) {
  Sensitivity sensitivity;
  const auto rerun = [&](Rerun which, const ChartTable& m, const ChartTable& r) {
    sensitivity.reruns[static_cast<size_t>(which)] =
        judged(m, r, versus, rows, names, calculator, yinYangSwap, settings, stop, level);
  };
  {
    MidnightChart midnight(settings.ziHourDay);
    Recast recast(midnight);
    rerun(Rerun::Midnight, recast.recast(matches), recast.recast(reference));
  }
  if (stop.stop_requested()) return sensitivity;
  {
    calendar::ChartCaster caster({.ziHourDay = settings.ziHourDay, .clock = {}});
    const auto offBoundary = [&caster](RecordView record) { return !nearBoundary(caster, record); };
    rerun(Rerun::OffBoundary, kept(matches, offBoundary), kept(reference, offBoundary));
  }
  const auto graded = [details](RecordView record) {
    const BirthDetails* known = details->of(record);
    return known != nullptr && !(*known)[kGradeDetail].empty();
  };
  if (anyRecord(details, matches, reference, graded)) {
    const auto gradeA = [details](RecordView record) { return isGradeA(*details, record); };
    rerun(Rerun::GradeA, kept(matches, gradeA), kept(reference, gradeA));
  } else {
    sensitivity.reruns[static_cast<size_t>(Rerun::GradeA)] =
        notFed("the records carry no 资料来源 grade");
  }
  if (stop.stop_requested()) return sensitivity;
  rerun(Rerun::FourPillars, kept(matches, hasFourPillars), kept(reference, hasFourPillars));
  const auto located = [details](RecordView record) {
    return beijingLongitudeOf(details, record).has_value();
  };
  if (anyRecord(details, matches, reference, located)) {
    SolarTimeChart solarTime(settings.ziHourDay, details);
    Recast recast(solarTime);
    rerun(Rerun::SolarTime, recast.recast(matches), recast.recast(reference));
  } else {
    sensitivity.reruns[static_cast<size_t>(Rerun::SolarTime)] =
        notFed("the records carry no longitude of the birthplace");
  }
  return sensitivity;
}

}  // namespace bazi
