#include "stats/strata.h"

#include <limits>

#include "stats/stats_report.h"
#include "text/blanks.h"

namespace bazi {
namespace {

// The record numbers of `table` by the trimmed text of `field`.
std::map<std::string, std::vector<size_t>, std::less<>> numbersByText(const ChartTable& table,
                                                                      int field) {
  std::map<std::string, std::vector<size_t>, std::less<>> numbers;
  for (size_t r = 1; r <= table.recordCount(); ++r) {
    numbers[std::string(gbk::trimBlanks(table.recordAt(r).field(field)))].push_back(r);
  }
  return numbers;
}

// The stratum table of every feature of the stratum's rows.
void addTables(const Stratum& stratum,
               std::map<std::string, std::vector<StratumTable>, std::less<>>& tables) {
  for (const FeatureStat& row : stratum.rows) {
    tables[row.feature].push_back(stratumOf(row.k, row.n, row.K, row.N));
  }
}

}  // namespace

PooledOdds StrataReport::pooledOf(std::string_view feature) const {
  const auto found = pooled.find(feature);
  if (found != pooled.end()) return found->second;
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  return {kNaN, kNaN, kNaN, kNaN, kNaN, 0};
}

StrataReport stratifiedStatistics(const ChartTable& matches, const ChartTable& collection,
                                  int field, PillarCalculator& calculator, bool yinYangSwap,
                                  const std::stop_token& stop) {
  StatsSettings settings;
  settings.calendar = false;
  settings.controls = false;
  const auto matchNumbers = numbersByText(matches, field);
  StrataReport report;
  std::map<std::string, std::vector<StratumTable>, std::less<>> tables;
  for (const auto& [text, numbers] : numbersByText(collection, field)) {
    if (stop.stop_requested()) return report;
    Stratum stratum{text, 0, numbers.size(), {}};
    ChartTable charts, ofMatches;
    charts.appendShared(collection, numbers);
    if (const auto found = matchNumbers.find(text); found != matchNumbers.end()) {
      ofMatches.appendShared(matches, found->second);
      stratum.matches = found->second.size();
    }
    const auto stats =
        matchStatistics(ofMatches, charts, calculator, yinYangSwap, settings, nullptr, stop);
    if (stats) stratum.rows = stats->rows;
    addTables(stratum, tables);
    report.strata.push_back(std::move(stratum));
  }
  for (const auto& [feature, strata] : tables) report.pooled[feature] = mantelHaenszel(strata);
  return report;
}

}  // namespace bazi
