#pragma once
// Confirming on the validation half what the exploration half suggested: each
// feature marked in exploration is tested again on charts no one looked at,
// one-sided in the direction exploration found (more common among the
// matches when its lift was above 1, rarer when below), Fisher's exact test
// on the validation half's table, Benjamini–Hochberg over the marked features
// alone. A feature is confirmed when its validation q is below the level and
// its validation lift lies on the same side of 1.
//
// Functions of their arguments alone: safe for concurrent access.
//
//   const auto checked = confirmFeatures(exploration.rows, *validation, {"日主:甲"});
//   if (checked[0].confirmed) { /* 已验证 */ }

#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "stats/fisher_exact.h"
#include "stats/stats_report.h"

namespace bazi {

// The first verdict a log of runs holds on a feature, from a run over the
// validation half with the same conditions: a confirmation again is a repeat
// on the same charts, no fresh test.
struct EarlierResult {
  std::string time;  // UTC, "2026-12-13T23:05:00Z"
  double q = 1;
  bool confirmed = false;
};
using EarlierResults = std::map<std::string, EarlierResult, std::less<>>;  // by feature, UTF-8

// Fisher's exact one-sided p: the probability, with the margins fixed, of a
// count at least `k` (`greater`) or at most `k` (not `greater`). Throws
// std::invalid_argument when the counts make no table.
double fisherOneSided(const FeatureTable& table, bool greater);

struct Confirmation {
  std::string feature;         // GBK
  double explorationLift = 0;  // 0 when exploration had no row for it
  double explorationQ = 1;
  FeatureStat validation;  // the validation half's row (counts, lift)
  double p = 1;            // one-sided, in exploration's direction
  double q = 1;            // over the marked features alone
  bool confirmed = false;
};

// The marked features (`names`, GBK) of `exploration` (its rows) tested on
// `validation` (the same conditions over the validation half), in the order
// named. A feature no validation chart has has p = 1.
std::vector<Confirmation> confirmFeatures(std::span<const FeatureStat> exploration,
                                          const StatsReport& validation,
                                          const std::vector<std::string>& names,
                                          double level = 0.05);

}  // namespace bazi
