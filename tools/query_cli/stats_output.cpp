#include "stats_output.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>

#include "stats/confirmation.h"
#include "stats/feature_selection.h"
#include "stats/held_out_half.h"
#include "stats/sensitivity.h"
#include "stats/stats_csv.h"
#include "stats/stats_report.h"
#include "stats/strata.h"
#include "text/csv.h"
#include "text/gbk_codec.h"
#include "text/shown_text.h"

namespace bazi::cli {
namespace {

std::string readFile(const std::string& path, const char* what) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(std::string("cannot read the ") + what + " " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string dateText(const calendar::CivilDate& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

StatsSettings settingsOf(const StatsOptions& options) {
  StatsSettings settings;
  settings.calendar = options.baseline != Baseline::Controls;
  settings.controls = options.baseline != Baseline::Calendar;
  settings.window = options.window;
  settings.ziHourDay = options.midnight ? calendar::ZiHourDay::NextDayFromMidnight
                                        : calendar::ZiHourDay::NextDayFrom23;
  if (options.birthsPath) {
    try {
      settings.births = std::make_shared<const BirthCounts>(
          BirthCounts::fromCsv(readFile(*options.birthsPath, "births table")));
    } catch (const std::invalid_argument& e) {
      throw std::runtime_error(*options.birthsPath + ": " + e.what());
    }
  }
  settings.controlGroups = options.controls;
  settings.seed = options.seed ? *options.seed : std::random_device()() * uint64_t{0x100000001};
  return settings;
}

void writeNotes(const StatsReport& report, const StatsOptions& options, std::ostream& err) {
  if (report.first.withoutHour + report.second.withoutHour > 0) {
    err << "three pillars: " << report.first.withoutHour << " of the matches and "
        << report.second.withoutHour << " of the "
        << (options.versusPath ? "second group" : "collection")
        << ", the hour unknown, left out of the features that read the hour\n";
  }
  if (report.calendar) {
    err << "calendar: " << dateText(report.calendar->window.first) << ".."
        << dateText(report.calendar->window.last) << ", the day changing at "
        << (options.midnight ? "midnight" : "23:00") << ", "
        << (report.calendar->births ? "days weighed by the births table"
                                    : "every minute weighed the same")
        << '\n';
  } else if (report.calendarMissing == Missing::NoBirthDate) {
    err << "calendar: none, no record has a 阳历生日 the calendar reads; give --window FROM..TO\n";
  }
  if (report.controls) {
    err << "controls: " << report.controls->groups << " groups of " << report.controlSize
        << " births, seed " << report.controls->seed << ", put together from " << report.donors
        << " matches' births";
    if (report.undated > 0) err << " (" << report.undated << " without a birth time left out)";
    err << '\n';
  } else if (report.controlsMissing == Missing::NoDonor) {
    err << "controls: none, no match has a 阳历生日 with a time of day\n";
  }
}

void writeVersusNote(const StatsReport& report, std::ostream& err) {
  err << "versus: " << report.inBoth << " chart" << (report.inBoth == 1 ? "" : "s")
      << " in both groups left out of both\n";
}

void writeDistributions(const StatsReport& report, const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << distributionsCsv(report.distributions);
  out.close();
  if (!out) throw std::runtime_error("cannot write the distributions to " + path);
}

const char* halfText(HalfChoice half) {
  switch (half) {
    case HalfChoice::Exploration:
      return "探索";
    case HalfChoice::Validation:
      return "验证";
    default:
      return "全部";
  }
}

// The records of `table` the chosen half takes, sharing its storage.
ChartTable recordsOf(const ChartTable& table, HalfChoice half) {
  if (half == HalfChoice::Whole) {
    std::vector<size_t> all(table.recordCount());
    for (size_t r = 0; r < all.size(); ++r) all[r] = r + 1;
    ChartTable whole;
    whole.appendShared(table, all);
    return whole;
  }
  return recordsOfHalf(table,
                       half == HalfChoice::Exploration ? Half::Exploration : Half::Validation);
}

// One row as statsCsv writes it, the feature in UTF-8.
std::vector<std::string> rowCells(const FeatureStat& row) {
  std::vector<std::string> cells = statsCells(row);
  cells[0] = gbk::toUtf8(cells[0]);
  return cells;
}

// A stratum's own table as a run over its records alone writes it: ranked
// by q, the forced features last; with --features, those named alone.
std::vector<FeatureStat> stratumRows(const Stratum& stratum,
                                     const std::optional<std::vector<std::string>>& named) {
  StatsReport own;
  own.rows = stratum.rows;
  own.forced = stratum.forced;
  own.first = stratum.first;
  own.second = stratum.second;
  if (named && !own.rows.empty()) own.rows = namedFeatures(own, *named, false);
  std::vector<FeatureStat> rows = own.rows;
  for (const FeatureStat& row : own.forced) {
    if (!named || std::find(named->begin(), named->end(), row.feature) != named->end()) {
      rows.push_back(row);
    }
  }
  return rows;
}

// The stratum's text in the column stratum; the empty text, which would read
// as a pooled row there, by a name.
std::string stratumName(const Stratum& stratum) {
  return stratum.text.empty() ? "（空）" : gbk::toUtf8(stratum.text);
}

// The tables of the strata after the pooled one, in long form: the column
// stratum, just before half, is empty on the pooled rows and names the
// stratum on its own; the other added columns, the pooled table's, are
// empty there.
std::string strataCsvOf(const std::vector<FeatureStat>& pooled,
                        const std::vector<MoreColumns>& more, const StrataReport& strata,
                        const std::optional<std::vector<std::string>>& named, HalfChoice half) {
  std::vector<MoreColumns> withStratum = more;
  withStratum.push_back(
      {{"stratum"}, [](const FeatureStat&) { return std::vector<std::string>(1); }});
  std::string out = statsCsvOf(pooled, withStratum, halfText(half));
  size_t addedCount = 0;
  for (const MoreColumns& columns : more) addedCount += columns.titles.size();
  for (const Stratum& stratum : strata.strata) {
    const std::string text = stratumName(stratum);
    for (const FeatureStat& row : stratumRows(stratum, named)) {
      std::vector<std::string> cells = rowCells(row);
      cells.resize(cells.size() + addedCount);
      cells.push_back(text);
      cells.emplace_back(halfText(half));
      out += csv::formatRow(cells);
    }
  }
  return out;
}

void writeRepeatNote(const std::vector<Confirmation>& checked, const EarlierConfirmations& earlier,
                     std::ostream& err) {
  size_t repeats = 0;
  for (const Confirmation& c : checked) repeats += earlier.count(gbk::toUtf8(c.feature));
  if (repeats == 0) return;
  err << "重复验证: " << repeats << " of the " << checked.size()
      << " features were confirmed before with these conditions on the validation half; "
         "a repeat on the same charts is no fresh test\n";
}

// The title of what --strata splits by (UTF-8).
std::string strataTitle(const StatsOptions& options) {
  return gbk::toUtf8(options.strataDetail ? DetailTitles[*options.strataDetail]
                                          : ColumnTitles[*options.strataField]);
}

void writeStrataNote(const StrataReport& strata, const std::string& title, std::ostream& err) {
  err << "strata by " << title << ":";
  for (const Stratum& stratum : strata.strata) {
    err << " \"" << shown::oneLine(gbk::toUtf8(stratum.text)) << "\" " << stratum.matches << " of "
        << stratum.charts << ";";
  }
  err << '\n';
}

void writeSensitivityNote(const Sensitivity& sensitivity, std::ostream& err) {
  static constexpr const char* kRerunNames[kRerunCount] = {"the other 子时 rule",
                                                           "off the boundaries", "grade AA and A",
                                                           "four pillars", "true solar time"};
  err << "sensitivity:";
  for (size_t r = 0; r < kRerunCount; ++r) {
    const RerunOutcome& rerun = sensitivity.reruns[r];
    err << ' ' << kRerunNames[r] << ' ';
    if (rerun.judged) {
      err << rerun.matches << " matches of " << rerun.charts << " charts;";
    } else {
      err << "none, " << gbk::toUtf8(rerun.why) << ';';
    }
  }
  err << '\n';
}

std::string baselinesOf(const StatsReport& report, const StatsOptions& options) {
  std::string text;
  const auto add = [&text](const std::string& name) { text += (text.empty() ? "" : ",") + name; };
  if (report.calendar) add("calendar");
  if (report.controls) add("controls seed " + std::to_string(report.controls->seed));
  if (options.versusPath) add("versus");
  if (options.strataField || options.strataDetail) add("strata " + strataTitle(options));
  if (options.sensitivity) add("sensitivity");
  return text.empty() ? "collection" : text;
}

}  // namespace

StatsRun writeStats(const ChartTable& matches, const ChartTable& collection,
                    const ChartTable* versus, bool yinYangSwap, const ForcedFeatures& forced,
                    const ForcedFeatures& forcedSecond, const StatsOptions& options,
                    const EarlierConfirmations& earlier, const RecordDetails& details,
                    PillarCalculator& calculator, std::ostream& out, std::ostream& err) {
  StatsSettings settings = settingsOf(options);
  settings.forced = forced;
  settings.forcedSecond = forcedSecond;
  std::vector<std::string> named;
  if (options.features) {
    try {
      named = featureNames(gbk::fromUtf8(*options.features));
    } catch (const std::invalid_argument& e) {
      throw std::runtime_error("--features: " + std::string(e.what()));
    }
  }
  const ChartTable halfMatches = recordsOf(matches, options.half);
  const ChartTable halfCollection = recordsOf(collection, options.half);
  std::optional<ChartTable> halfVersus;
  if (versus != nullptr) halfVersus = recordsOf(*versus, options.half);
  std::optional<StatsReport> report;
  try {
    report = halfVersus ? groupStatistics(halfMatches, *halfVersus, calculator, yinYangSwap,
                                          settings, nullptr)
                        : matchStatistics(halfMatches, halfCollection, calculator, yinYangSwap,
                                          settings, nullptr);
  } catch (const std::invalid_argument& e) {
    throw std::runtime_error(e.what());
  }
  std::vector<MoreColumns> more;
  std::optional<StrataReport> strata;
  if (options.strataDetail) {
    strata = stratifiedByDetail(halfMatches, halfCollection, DetailField(*options.strataDetail),
                                details, calculator, yinYangSwap, forced);
  } else if (options.strataField) {
    strata = stratifiedStatistics(halfMatches, halfCollection, *options.strataField, calculator,
                                  yinYangSwap, forced);
  }
  if (strata) {
    more.push_back({kPooledOddsColumnTitles, [&strata](const FeatureStat& row) {
                      return pooledOddsCells(strata->pooledOf(row.feature));
                    }});
  }
  std::vector<Confirmation> checked;
  if (options.features && options.half == HalfChoice::Validation && !halfVersus) {
    // The exploration's q as its own run gives it, the forced features apart.
    StatsSettings plain = settings;
    plain.calendar = false;
    plain.controls = false;
    const auto exploration = matchStatistics(recordsOf(matches, HalfChoice::Exploration),
                                             recordsOf(collection, HalfChoice::Exploration),
                                             calculator, yinYangSwap, plain, nullptr);
    checked = confirmFeatures(exploration->rows, *report, named);
    EarlierResults before;
    for (const auto& [feature, first] : earlier) {
      before.emplace(feature, EarlierResult{first.time, first.result.q, first.result.confirmed});
    }
    more.push_back(confirmationColumns(checked, std::move(before)));
  }
  if (options.features && !report->rows.empty()) {
    report->rows = namedFeatures(*report, named, halfVersus.has_value());
  }
  std::optional<Sensitivity> sensitivity;
  if (options.sensitivity) {
    sensitivity = sensitivityReruns(halfMatches, halfVersus ? *halfVersus : halfCollection,
                                    halfVersus.has_value(), report->rows, named, calculator,
                                    yinYangSwap, settings, 0.05, &details);
    more.push_back(sensitivityColumns(*sensitivity));
  }
  // The forced features come last, apart from the ranked rows.
  std::vector<FeatureStat> written = report->rows;
  for (const FeatureStat& row : report->forced) {
    if (!options.features || std::find(named.begin(), named.end(), row.feature) != named.end()) {
      written.push_back(row);
    }
  }
  if (strata) {
    out << strataCsvOf(written, more, *strata,
                       options.features ? std::optional(named) : std::nullopt, options.half);
  } else {
    out << statsCsvOf(written, more, halfText(options.half));
  }
  if (strata) writeStrataNote(*strata, strataTitle(options), err);
  if (sensitivity) writeSensitivityNote(*sensitivity, err);
  writeRepeatNote(checked, earlier, err);
  err << "half: " << halfText(options.half) << ", " << halfMatches.recordCount() << " of "
      << matches.recordCount() << " matches, " << halfCollection.recordCount() << " of "
      << collection.recordCount() << " charts\n";
  if (!report->rows.empty()) writeNotes(*report, options, err);
  if (versus != nullptr) writeVersusNote(*report, err);
  if (options.distributionsPath) writeDistributions(*report, *options.distributionsPath);
  StatsRun run{halfText(options.half),        halfCollection.recordCount(),
               halfMatches.recordCount(),     {},
               baselinesOf(*report, options), {}};
  for (const FeatureStat& row : report->rows) run.features.push_back(gbk::toUtf8(row.feature));
  for (const Confirmation& c : checked) {
    run.confirmations.push_back({gbk::toUtf8(c.feature), c.q, c.confirmed});
  }
  return run;
}

}  // namespace bazi::cli
