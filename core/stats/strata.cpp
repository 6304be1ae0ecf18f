/*
 * Splits the matches and the collection by a text worked out for each record, then runs the plain
 * comparison of stats_report.h once per stratum. A caller-given function gives each record its
 * text. The records are gathered into ordered maps from text to 1-based record numbers. Each text
 * of the collection becomes one stratum, whose charts and matches are shared out of the two
 * tables. The feature rows of each stratum, forced ones included, become stratum tables, and only
 * after the last stratum are these pooled feature by feature with mantelHaenszel.
 */
#include "stats/strata.h"

#include <limits>

#include "stats/stats_report.h"
#include "text/blanks.h"

namespace bazi {
namespace {

using NumbersByText = std::map<std::string, std::vector<size_t>, std::less<>>;

// The record numbers of `table` by the text `textOf` gives each record.
template <typename TextOf>
NumbersByText numbersByText(const ChartTable& table, TextOf&& textOf) {
  NumbersByText numbers;
  // Record numbers are 1-based and visited in order, so each list ascends; the map orders the
  // texts by their bytes, which gives the order of the strata.
  for (size_t r = 1; r <= table.recordCount(); ++r) {
    // The text is copied into a std::string here, so a textOf that returns a view into the record
    // or into the details leaves nothing dangling.
    numbers[std::string(textOf(table.recordAt(r)))].push_back(r);
  }
  return numbers;
}

// The stratum table of every feature of the stratum's rows, forced or not.
void addTables(const Stratum& stratum,
               std::map<std::string, std::vector<StratumTable>, std::less<>>& tables) {
  // A feature that a stratum's comparison does not list adds no table for that stratum, so its
  // pooled value rests only on the strata that list it.
  for (const auto* rows : {&stratum.rows, &stratum.forced}) {
    for (const FeatureStat& row : *rows) {
      tables[row.feature].push_back(stratumOf(row.k, row.n, row.K, row.N));
    }
  }
}

// The strata of the collection by their texts, each with its matches.
StrataReport stratified(const NumbersByText& matchNumbers, const NumbersByText& collectionNumbers,
                        const ChartTable& matches, const ChartTable& collection,
                        PillarCalculator& calculator, bool yinYangSwap,
                        const ForcedFeatures& forced, const std::stop_token& stop) {
  StatsSettings settings;
  settings.calendar = false;
  settings.controls = false;
  settings.forced = forced;
  StrataReport report;
  std::map<std::string, std::vector<StratumTable>, std::less<>> tables;
  // Only texts that occur in the collection become strata; a match whose text is absent from it is
  // never looked up, which is why the matches must be records of the collection.
  for (const auto& [text, numbers] : collectionNumbers) {
    // A stop returns the strata done so far with nothing pooled.
    if (stop.stop_requested()) return report;
    Stratum stratum{text, 0, numbers.size(), {}, {}, {}, {}};
    ChartTable charts, ofMatches;
    charts.appendShared(collection, numbers);
    // A stratum without matches still runs, against an empty match table, and keeps matches at 0.
    if (const auto found = matchNumbers.find(text); found != matchNumbers.end()) {
      ofMatches.appendShared(matches, found->second);
      stratum.matches = found->second.size();
    }
    const auto stats =
        matchStatistics(ofMatches, charts, calculator, yinYangSwap, settings, nullptr, stop);
    // A stopped run yields nothing; the stratum is then kept with empty rows and counts, and the
    // next pass of the loop returns.
    if (stats) {
      stratum.rows = stats->rows;
      stratum.forced = stats->forced;
      stratum.first = stats->first;
      stratum.second = stats->second;
    }
    addTables(stratum, tables);
    report.strata.push_back(std::move(stratum));
  }
  // Pooling waits until every stratum has added its tables.
  for (const auto& [feature, strata] : tables) report.pooled[feature] = mantelHaenszel(strata);
  return report;
}

}  // namespace

PooledOdds StrataReport::pooledOf(std::string_view feature) const {
  const auto found = pooled.find(feature);
  if (found != pooled.end()) return found->second;
  // A feature no stratum listed gets NaN in its first five fields and 0 in the last.
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  return {kNaN, kNaN, kNaN, kNaN, kNaN, 0};
}

StrataReport stratifiedStatistics(const ChartTable& matches, const ChartTable& collection,
                                  int field, PillarCalculator& calculator, bool yinYangSwap,
                                  const ForcedFeatures& forced, const std::stop_token& stop) {
  // Trimming puts " A " and "A" in one stratum, and a field of blanks only in the stratum of the
  // empty text.
  const auto textOf = [field](RecordView record) { return gbk::trimBlanks(record.field(field)); };
  return stratified(numbersByText(matches, textOf), numbersByText(collection, textOf), matches,
                    collection, calculator, yinYangSwap, forced, stop);
}

StrataReport stratifiedByDetail(const ChartTable& matches, const ChartTable& collection,
                                DetailField detail, const RecordDetails& details,
                                PillarCalculator& calculator, bool yinYangSwap,
                                const ForcedFeatures& forced, const std::stop_token& stop) {
  const auto textOf = [detail, &details](RecordView record) -> std::string_view {
    const BirthDetails* known = details.of(record);
    // A record with no details entry and one whose detail is empty both land in kUnknownStratum.
    if (known == nullptr || (*known)[detail].empty()) return kUnknownStratum;
    return (*known)[detail];
  };
  return stratified(numbersByText(matches, textOf), numbersByText(collection, textOf), matches,
                    collection, calculator, yinYangSwap, forced, stop);
}

}  // namespace bazi
