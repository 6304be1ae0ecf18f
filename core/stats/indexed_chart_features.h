#pragma once
// Chart features read through the chart index: a chart text that is four
// stem-branch pairs alone is read as four pillar shapes, whose features the
// calculator was asked once per shape and day stem; any other text is
// decomposed as DecomposedChartFeatures does. Either way a chart has the same
// features as by decomposition.
//
// The shensha are still asked of the calculator, once per chart and shensha,
// with the chart's characters and the record's 性别.
//
// Its readers may run on several threads at once when the calculator may; a reader requires
// external synchronization.

#include <memory>

#include "stats/chart_features.h"

namespace bazi {

struct ShapeFeatures;

class IndexedChartFeatures : public ChartFeatureSource {
 public:
  // Asks the calculator what it says of every pillar shape.
  IndexedChartFeatures(PillarCalculator& calculator, bool yinYangSwap);
  ~IndexedChartFeatures() override;
  IndexedChartFeatures(const IndexedChartFeatures&) = delete;
  IndexedChartFeatures& operator=(const IndexedChartFeatures&) = delete;

  bool threadSafe() const override { return calculator_.threadSafe(); }
  std::unique_ptr<ChartFeatureReader> newReader() override;

 private:
  PillarCalculator& calculator_;
  DecomposedChartFeatures decomposed_;
  std::unique_ptr<const ShapeFeatures> shapes_;
};

}  // namespace bazi
