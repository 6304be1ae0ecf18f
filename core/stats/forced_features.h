#pragma once
// The features a query's own conditions force on every chart they let
// through, so the statistics can set them apart: what the matches share
// beyond the question. Rows are compared with rows: each set row of the panel
// makes some canonical rows certain (its named subject at its fixed position,
// on the stems or branches that position belongs to, counted at least once;
// a count of at least one or of exactly zero; 透干 on a stem, 通根 among the
// hidden stems; a relation with an element is the relation with any), and a
// feature of the catalogue (stats/feature_catalog.h) is forced present when
// its row is one of them. A feature whose position holds one text or one
// stage (a chart has one day stem, one month branch, one stage of the day
// stem on it) forced present forces the others of its row absent. The 性别
// and 学历 fields force theirs. "不指定" forces nothing.
//
// Pure; may be used from several threads.

#include <functional>
#include <set>
#include <string>

#include "conditions/condition_panel.h"

namespace bazi {

using FeatureNames = std::set<std::string, std::less<>>;

struct ForcedFeatures {
  FeatureNames present;  // every match has them
  FeatureNames absent;   // no match has them
};

// The GBK names of the forced features, as the statistics name features
// ("透:正官", "性别:女").
ForcedFeatures forcedFeatures(const ConditionPanel& panel);

}  // namespace bazi
