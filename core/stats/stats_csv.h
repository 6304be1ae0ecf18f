#pragma once
// The comparison table as UTF-8 CSV, title row first: feature, n, k, share, N,
// K, base_share, lift, p, q. Counts as integers, shares and lift as plain
// decimals with six places, p and q in scientific notation with six
// significant digits.
//
// Functions of their arguments alone: safe for concurrent access.

#include <span>
#include <string>
#include <vector>

#include "stats/feature_comparison.h"

namespace bazi {

// The ten cells of one row; the feature in GBK.
std::vector<std::string> statsCells(const FeatureStat& stat);
extern const std::vector<std::string> kStatsColumnTitles;

std::string statsCsv(std::span<const FeatureStat> rows);

}  // namespace bazi
