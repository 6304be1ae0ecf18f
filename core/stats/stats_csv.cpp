/*
 * Turns comparison rows into CSV text. statsCells formats one FeatureStat into cells in the order
 * of kStatsColumnTitles. statsCsv and statsCsvOf write the title row and then each row through
 * csv::formatRow, and statsCsvOf also appends each MoreColumns' cells and a final half cell.
 * Feature names stay in GBK until the first cell is converted to UTF-8 just before writing, as the
 * verdict words are. The MoreColumns builders move their inputs into the cell functions they
 * return, so those functions stay usable after the call.
 */
#include "stats/stats_csv.h"

#include <cmath>
#include <cstdio>

#include "text/csv.h"
#include "text/gbk_codec.h"

namespace bazi {
namespace {

// NaN becomes an empty cell, which is how a value that does not exist appears; infinities are
// written as inf or -inf rather than in the printf spelling.
std::string formatted(const char* format, double value) {
  if (std::isnan(value)) return {};
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// For 0.123456789, decimal gives "0.123457", scientific "1.23457e-01" and significant "0.123457".
std::string decimal(double value) { return formatted("%.6f", value); }
std::string scientific(double value) { return formatted("%.5e", value); }
std::string significant(double value) { return formatted("%.6g", value); }

// None, and any value not listed, gives an empty cell.
std::string cautionText(Caution caution) {
  switch (caution) {
    case Caution::FewCharts:
      return "n<30";
    case Caution::FewExpected:
      return "expected<5";
    case Caution::None:
      break;
  }
  return {};
}

}  // namespace

// This order must match the order in which statsCells pushes its cells, 28 of each; a new column
// needs both.
const std::vector<std::string> kStatsColumnTitles = {"feature",
                                                     "n",
                                                     "k",
                                                     "share",
                                                     "N",
                                                     "K",
                                                     "base_share",
                                                     "lift",
                                                     "p",
                                                     "q",
                                                     "calendar_share",
                                                     "calendar_p",
                                                     "control_mean",
                                                     "control_low",
                                                     "control_high",
                                                     "control_p",
                                                     "odds_ratio",
                                                     "or_low",
                                                     "or_high",
                                                     "lift_low",
                                                     "lift_high",
                                                     "calendar_ratio",
                                                     "calendar_ratio_low",
                                                     "calendar_ratio_high",
                                                     "base_calendar_share",
                                                     "base_calendar_p",
                                                     "caution",
                                                     "forced"};

std::vector<std::string> statsCells(const FeatureStat& s) {
  std::vector<std::string> cells = {
      s.feature,           std::to_string(s.n), std::to_string(s.k),  decimal(s.share),
      std::to_string(s.N), std::to_string(s.K), decimal(s.baseShare), decimal(s.lift),
      scientific(s.p),     scientific(s.q)};
  const auto add = [&cells](std::string cell) { cells.push_back(std::move(cell)); };
  // The optional baselines become pointers. A missing calendar empties its seven cells and missing
  // controls empty their four, keeping every row 28 cells wide.
  const CalendarColumns* calendar = s.calendar ? &*s.calendar : nullptr;
  const ControlColumns* controls = s.controls ? &*s.controls : nullptr;
  add(calendar ? decimal(calendar->share) : "");
  add(calendar ? scientific(calendar->p) : "");
  add(controls ? decimal(controls->mean) : "");
  add(controls ? decimal(controls->low) : "");
  add(controls ? decimal(controls->high) : "");
  add(controls ? scientific(controls->p) : "");
  // The odds ratio and lift bounds are always written; a NaN among them comes out empty through
  // formatted.
  add(significant(s.oddsRatio.value));
  add(significant(s.oddsRatio.low));
  add(significant(s.oddsRatio.high));
  add(significant(s.liftLow));
  add(significant(s.liftHigh));
  add(calendar ? significant(calendar->ratio.value) : "");
  add(calendar ? significant(calendar->ratio.low) : "");
  add(calendar ? significant(calendar->ratio.high) : "");
  add(calendar ? decimal(calendar->baseShare) : "");
  add(calendar ? scientific(calendar->baseP) : "");
  add(cautionText(s.caution));
  add(s.forced ? "yes" : "");
  return cells;
}

// statsCells returns the feature in GBK, so only that cell is converted here.
std::string statsCsv(std::span<const FeatureStat> rows) {
  std::string out = csv::formatRow(kStatsColumnTitles);
  for (const FeatureStat& row : rows) {
    std::vector<std::string> cells = statsCells(row);
    cells[0] = gbk::toUtf8(cells[0]);
    out += csv::formatRow(cells);
  }
  return out;
}

// Titles run base, then each MoreColumns in order, then half, and the cells are built in the same
// order. Each cells function must therefore return as many cells as its titles, or later columns
// shift.
std::string statsCsvOf(std::span<const FeatureStat> rows, const std::vector<MoreColumns>& more,
                       std::string_view half) {
  std::vector<std::string> titles = kStatsColumnTitles;
  for (const MoreColumns& columns : more) {
    titles.insert(titles.end(), columns.titles.begin(), columns.titles.end());
  }
  titles.emplace_back("half");
  std::string out = csv::formatRow(titles);
  for (const FeatureStat& row : rows) {
    std::vector<std::string> cells = statsCells(row);
    cells[0] = gbk::toUtf8(cells[0]);
    for (const MoreColumns& columns : more) {
      const std::vector<std::string> added = columns.cells(row);
      cells.insert(cells.end(), added.begin(), added.end());
    }
    // The same half text goes on every row, written as passed.
    cells.emplace_back(half);
    out += csv::formatRow(cells);
  }
  return out;
}

namespace {

// Plain printf formatting, without formatted's NaN and infinity cases.
std::string printed(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The verdict words are GBK literals converted to UTF-8.
std::string verdictText(bool confirmed) { return gbk::toUtf8(confirmed ? "已验证" : "未验证"); }

}  // namespace

// The cell function scans checked for the row's feature, comparing GBK names. A match gives its
// five cells and then either four empties or the repeat word and the earlier verdict, q and time.
// earlier is looked up by the UTF-8 name.
MoreColumns confirmationColumns(std::vector<Confirmation> checked, EarlierResults earlier) {
  return {{"exploration_lift", "exploration_q", "confirm_p", "confirm_q", "confirmed", "repeat",
           "earlier_confirmed", "earlier_q", "earlier_time"},
          [checked = std::move(checked), earlier = std::move(earlier)](const FeatureStat& row) {
            for (const Confirmation& c : checked) {
              if (c.feature != row.feature) continue;
              std::vector<std::string> cells = {
                  printed("%.6f", c.explorationLift), printed("%.5e", c.explorationQ),
                  printed("%.5e", c.p), printed("%.5e", c.q), verdictText(c.confirmed)};
              const auto before = earlier.find(gbk::toUtf8(c.feature));
              if (before == earlier.end()) {
                cells.insert(cells.end(), {"", "", "", ""});
              } else {
                cells.insert(cells.end(),
                             {gbk::toUtf8("重复验证"), verdictText(before->second.confirmed),
                              printed("%.5e", before->second.q), before->second.time});
              }
              return cells;
            }
            // Nine empty cells, one per title, for a feature that was not confirmed.
            return std::vector<std::string>(9);
          }};
}

// One cell per rerun, in the order of Rerun, from verdictOf; a feature with no verdict in a rerun
// gets that rerun's text for None.
MoreColumns sensitivityColumns(Sensitivity sensitivity) {
  return {
      std::vector<std::string>(kSensitivityColumnTitles.begin(), kSensitivityColumnTitles.end()),
      [sensitivity = std::move(sensitivity)](const FeatureStat& row) {
        std::vector<std::string> cells;
        for (size_t r = 0; r < kRerunCount; ++r) {
          cells.push_back(
              gbk::toUtf8(robustnessText(sensitivity.verdictOf(Rerun(r), row.feature))));
        }
        return cells;
      }};
}

const std::vector<std::string> kPooledOddsColumnTitles = {"mh_or", "mh_low", "mh_high",
                                                          "breslow_day_p"};

// Uses the same formatters as statsCells, so a NaN value gives an empty cell and an unbounded one
// gives inf.
std::vector<std::string> pooledOddsCells(const PooledOdds& pooled) {
  return {significant(pooled.oddsRatio), significant(pooled.low), significant(pooled.high),
          scientific(pooled.breslowDayP)};
}

}  // namespace bazi
