#pragma once
// The comparison table as UTF-8 CSV, title row first: feature, n, k, share, N,
// K, base_share, lift, p, q; then calendar_share, calendar_p, control_mean,
// control_low, control_high, control_p, odds_ratio, or_low, or_high,
// lift_low, lift_high; then calendar_ratio, calendar_ratio_low,
// calendar_ratio_high, base_calendar_share, base_calendar_p, caution;
// then forced ("yes" for a feature the query's conditions decide, its q empty).
//
// Counts as integers; shares and lift as plain decimals with six places;
// p-values in scientific notation with six significant digits; odds ratios,
// lift bounds and calendar ratios with six significant digits ("inf" when
// unbounded). A column that does not apply to the row (a baseline not asked
// for, a record feature against the calendar, a bound that does not exist)
// is empty. caution is "n<30" when the matches are fewer than 30, "expected<5"
// when fewer than five of them are expected to have the feature, else empty.
//
// Functions of their arguments alone: safe for concurrent access.

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "stats/confirmation.h"
#include "stats/feature_comparison.h"
#include "stats/mantel_haenszel.h"
#include "stats/sensitivity.h"

namespace bazi {

// The cells of one row, in the order of the titles; the feature in GBK.
std::vector<std::string> statsCells(const FeatureStat& stat);
extern const std::vector<std::string> kStatsColumnTitles;

std::string statsCsv(std::span<const FeatureStat> rows);

// Columns written after those of statsCsv: their titles and each row's cells
// (UTF-8).
struct MoreColumns {
  std::vector<std::string> titles;
  std::function<std::vector<std::string>(const FeatureStat&)> cells;
};

// The table as statsCsv writes it, the columns of `more` after its own, and
// last the column half: `half` (UTF-8: 探索, 验证 or 全部) on every row.
std::string statsCsvOf(std::span<const FeatureStat> rows, const std::vector<MoreColumns>& more,
                       std::string_view half);

// A confirmation's columns: exploration_lift, exploration_q, confirm_p,
// confirm_q, confirmed (已验证 or 未验证), then repeat (重复验证 when `earlier`
// holds the feature), earlier_confirmed, earlier_q, earlier_time; empty for a
// feature not confirmed.
MoreColumns confirmationColumns(std::vector<Confirmation> checked, EarlierResults earlier);

// The reruns' columns (kSensitivityColumnTitles): 稳, 不稳 or empty.
MoreColumns sensitivityColumns(Sensitivity sensitivity);

// The pooled odds over strata as four cells: mh_or, mh_low, mh_high (six
// significant digits, "inf" when unbounded) and breslow_day_p (scientific,
// six significant digits); empty where the value does not exist.
std::vector<std::string> pooledOddsCells(const PooledOdds& pooled);
extern const std::vector<std::string> kPooledOddsColumnTitles;

}  // namespace bazi
