#include "stats/feature_selection.h"

#include <stdexcept>

#include "stats/feature_catalog.h"
#include "stats/record_features.h"
#include "text/blanks.h"
#include "text/gbk_codec.h"

namespace bazi {
namespace {

bool isRecordFeature(std::string_view name) {
  for (size_t f = 0; f < kRecordFamilyCount; ++f) {
    const std::string_view prefix = recordFamilyPrefix(static_cast<RecordFamily>(f));
    if (name.size() > prefix.size() && name.starts_with(prefix)) return true;
  }
  return false;
}

// The row of a feature no chart of either side has.
FeatureStat emptyRow(const StatsReport& report, const std::string& name, bool versus) {
  uint64_t n = report.first.charts, N = report.second.charts;
  if (const int id = chartFeatureId(name); id >= 0) {
    n = chartsFor(report.first, static_cast<size_t>(id));
    N = chartsFor(report.second, static_cast<size_t>(id));
  }
  return versus ? groupStatOf(name, 0, n, 0, N) : featureStatOf(name, 0, n, 0, N);
}

}  // namespace

std::vector<std::string> featureNames(std::string_view list) {
  std::vector<std::string> names;
  size_t start = 0;
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    if (comma == std::string_view::npos) comma = list.size();
    const std::string_view name = gbk::trimBlanks(list.substr(start, comma - start));
    if (!name.empty()) {
      if (chartFeatureId(name) < 0 && !isRecordFeature(name)) {
        throw std::invalid_argument("no feature is named \"" + gbk::toUtf8(name) + "\"");
      }
      names.emplace_back(name);
    }
    start = comma + 1;
  }
  if (names.empty()) throw std::invalid_argument("no feature named");
  return names;
}

std::vector<FeatureStat> namedFeatures(const StatsReport& report,
                                       const std::vector<std::string>& names, bool versus) {
  std::vector<FeatureStat> rows;
  for (const std::string& name : names) {
    bool found = false;
    for (const FeatureStat& row : report.rows) {
      if (row.feature == name) {
        rows.push_back(row);
        found = true;
        break;
      }
    }
    // A feature the conditions force is no finding: it stays apart, untested.
    const auto forced =
        std::find_if(report.forced.begin(), report.forced.end(),
                     [&name](const FeatureStat& row) { return row.feature == name; });
    if (!found && forced == report.forced.end()) rows.push_back(emptyRow(report, name, versus));
  }
  rankByQ(rows);
  return rows;
}

}  // namespace bazi
