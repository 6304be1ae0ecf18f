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
// stem on it) forced present forces the others of its row absent; a subject
// counted at least once forces its count of 0 absent (土 非0: 缺:土), and
// counted 0 times its presence anywhere. The 性别 and 学历 fields force theirs
// (性别 forces the other sex absent). "不指定" forces nothing.
//
// Pure; may be used from several threads.

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "conditions/condition_panel.h"
#include "stats/feature_comparison.h"

namespace bazi {

using FeatureNames = std::set<std::string, std::less<>>;

struct ForcedFeatures {
  FeatureNames present;  // every match has them
  FeatureNames absent;   // no match has them
};

// The GBK names of the forced features, as the statistics name features
// ("透:正官", "性别:女").
ForcedFeatures forcedFeatures(const ConditionPanel& panel);

// Takes out of `rows` the features the conditions forced and returns them,
// marked forced and with no q: a feature the query decides is no finding. A
// row is forced when `first`'s conditions force it and the first group (k of
// n) has it or lacks it accordingly, or likewise `second`'s (group against
// group; K of N). The rows left are ranked again (rankByQ), their q over
// them alone.
std::vector<FeatureStat> setForcedApart(std::vector<FeatureStat>& rows, const ForcedFeatures& first,
                                        const ForcedFeatures& second = {});

}  // namespace bazi
