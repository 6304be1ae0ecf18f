#pragma once
// The features a query's own conditions force on every chart they let
// through, so the statistics can set them apart: what the matches share
// beyond the question. A stem asked for on the day stem forces its 日主, a
// branch on the month branch its 月令, a ten god asked on a year, month or
// hour stem (or "透干") its 透, a ten god asked among the hidden stems (or
// "通根") its 藏, an element asked zero times on the chart its 缺, a shensha
// asked on a pillar or at least once its 神煞, a relation asked at a position
// or at least once its 关系, a growth stage of the day stem asked on the month
// branch its 月令, and the 性别 and 学历 fields theirs. A chart has one day
// stem, one month branch and one stage of the day stem on it, so a forced 日主
// or 月令 forces the others of its family absent. Only what a
// row's tests make certain is listed; "不指定" forces nothing.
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
