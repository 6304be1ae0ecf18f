#include "stats/stats_csv.h"

#include <cstdio>

#include "text/csv.h"
#include "text/gbk_codec.h"

namespace bazi {
namespace {

std::string formatted(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string decimal(double value) { return formatted("%.6f", value); }
std::string scientific(double value) { return formatted("%.5e", value); }

}  // namespace

const std::vector<std::string> kStatsColumnTitles = {"feature", "n",          "k",    "share", "N",
                                                     "K",       "base_share", "lift", "p",     "q"};

std::vector<std::string> statsCells(const FeatureStat& s) {
  return {s.feature,           std::to_string(s.n), std::to_string(s.k),  decimal(s.share),
          std::to_string(s.N), std::to_string(s.K), decimal(s.baseShare), decimal(s.lift),
          scientific(s.p),     scientific(s.q)};
}

std::string statsCsv(std::span<const FeatureStat> rows) {
  std::string out = csv::formatRow(kStatsColumnTitles);
  for (const FeatureStat& row : rows) {
    std::vector<std::string> cells = statsCells(row);
    cells[0] = gbk::toUtf8(cells[0]);
    out += csv::formatRow(cells);
  }
  return out;
}

}  // namespace bazi
