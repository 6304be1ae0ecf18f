#pragma once
// The catalogue of the chart features the statistics count: each feature is a
// condition row of the panel's groups, the one row that asks for it, so that
// a feature and the condition that asks for it can never differ.
//
//   日主:甲    group C  甲 at 日干, count 非0
//   月令:子    group D  子 at 月支, count 非0
//   透:正官    group F  正官 at 天干 (the year, month and hour stems), count 非0
//   藏:正官    group G  正官 不固定, count 非0
//   缺:金      group A  金 不固定, count 0
//   神煞:天乙贵人  group H  不固定, count 非0
//   关系:地支六冲  group I  any element, 不固定, count 非0
//   月令:帝旺  group J  帝旺 of 日主 at 月支, count 非0
//   时支:子    group D  子 at 时支, count 非0
//
// A family of features is one line of the table in feature_catalog.cpp; its
// features are the items of its group's subject list. Families keep their
// order and are only ever added at the end, since files and scripts name the
// features and tests number them.
//
// Constant once made; safe for concurrent access.

#include <bit>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "conditions/condition_panel.h"

namespace bazi {

inline constexpr size_t kMaxChartFeatures = 128;
using ChartFeatureSet = std::bitset<kMaxChartFeatures>;

// Calls visit(id) for every feature of the set, in rising order.
template <class Visit>
void forEachFeature(const ChartFeatureSet& features, Visit visit) {
  static_assert(kMaxChartFeatures % 64 == 0);
  const ChartFeatureSet lowWord(~uint64_t{0});
  for (size_t first = 0; first < kMaxChartFeatures; first += 64) {
    uint64_t bits = ((features >> first) & lowWord).to_ullong();
    while (bits != 0) {
      visit(first + static_cast<size_t>(std::countr_zero(bits)));
      bits &= bits - 1;
    }
  }
}

struct CatalogFeature {
  std::string name;  // GBK, e.g. "日主:甲"
  Group group;
  ConditionRow row;
  // Whether the row reads the hour pillar, which a chart of three pillars
  // lacks, and whether it reads the record's 性别 (the shensha 元辰 does).
  bool readsHour;
  bool readsSex;
};

// Every feature, numbered by its place.
std::span<const CatalogFeature> featureCatalog();

// How many chart features the catalogue holds, and the GBK name of feature
// `id` (e.g. "日主:甲"), for 0 <= id < chartFeatureCount().
size_t chartFeatureCount();
const std::string& chartFeatureName(size_t id);
// The id of a named feature, or -1.
int chartFeatureId(std::string_view gbkName);
// The id of the feature asked by exactly this row, or -1.
int chartFeatureOfRow(Group group, const ConditionRow& row);

// The row that asks for `subject` at position `position`, counted `count`
// times (items of its group's lists), the other fields as a fresh row has
// them: the form in which the catalogue holds its rows.
ConditionRow canonicalRow(int subject, int position, int count, int element = 0, int reference = 0);

}  // namespace bazi
