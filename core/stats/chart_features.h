#pragma once
// The yes/no features of a chart's own eight characters, as the statistics
// compare them: the day stem, the month branch, the ten gods on the stems and
// among the hidden stems, the elements the chart lacks, the shensha on at
// least one pillar, each kind of relation anywhere between the pillars
// ("关系:六合"), and the growth stage of the day stem on the month branch
// ("月令:帝旺").
//
// Features are numbered by one catalog of families (chart_features.cpp); a
// chart's features are a set of those numbers. Where the features come from
// stays behind `ChartFeatureReader`, so a faster source than one decomposition
// per chart can take its place.
//
// A source's threadSafe() tells whether its readers may run on several threads at once; a reader
// requires external synchronization.

#include <bitset>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "analysis/chart_analysis.h"
#include "analysis/chart_relations.h"
#include "analysis/pillar_calculator.h"

namespace bazi {

inline constexpr size_t kMaxChartFeatures = 128;
using ChartFeatureSet = std::bitset<kMaxChartFeatures>;

// How many chart features the catalog holds, and the GBK name of feature `id`
// (e.g. "日主:甲"), for 0 <= id < chartFeatureCount().
size_t chartFeatureCount();
const std::string& chartFeatureName(size_t id);
// The id of a named feature, or -1.
int chartFeatureId(std::string_view gbkName);

// The "关系:" and stage "月令:" features of a chart; none for a chart that is
// not four pillars of the cycle.
ChartFeatureSet relationFeatures(const ChartRelations& chart);

// Reads the features of one chart text after another. A reader is used by one
// thread at a time.
class ChartFeatureReader {
 public:
  virtual ~ChartFeatureReader() = default;
  // The chart's features; none when its eight characters cannot be read.
  // `sex` is the record's 性别 field, which one shensha depends on.
  virtual ChartFeatureSet read(std::string_view chartText, std::string_view sex) = 0;
};

// Hands out readers, one per thread that counts.
class ChartFeatureSource {
 public:
  virtual ~ChartFeatureSource() = default;
  // Whether readers may run on several threads at once.
  virtual bool threadSafe() const = 0;
  virtual std::unique_ptr<ChartFeatureReader> newReader() = 0;
};

// Features from the decomposition the query makes, through the same
// calculator, with the ten gods as the yinYangSwap box gives them.
//
// A chart can be read when the decomposition yields eight two-byte
// characters the calculator knows (each has an element): on every stem place
// one of the stems 甲 … 癸, on every branch place one the calculator gives
// hidden stems. Like the query, only the first eight characters count.
class DecomposedChartFeatures : public ChartFeatureSource {
 public:
  DecomposedChartFeatures(PillarCalculator& calculator, bool yinYangSwap)
      : calculator_(calculator), yinYangSwap_(yinYangSwap) {}
  bool threadSafe() const override { return calculator_.threadSafe(); }
  std::unique_ptr<ChartFeatureReader> newReader() override;

 private:
  PillarCalculator& calculator_;
  bool yinYangSwap_;
};

}  // namespace bazi
