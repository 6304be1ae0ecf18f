#pragma once
// The set rows of one query, prepared to be tested on indexed charts. What the
// calculator says of each pillar shape (elements, hidden stems, ten gods
// against every day stem under the run's state of the swap box) is asked once
// here, through PillarShapes; a chart's counts are then sums over its four
// pillars, and each row reads them as its group's tests read the decomposed
// chart. The shensha rows ask the calculator once per chart that reaches them
// (for all thirteen shensha at once when there are several rows), with the
// chart's characters and the record's 性别.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analysis/pillar_calculator.h"
#include "conditions/condition_panel.h"
#include "index/chart_index.h"

namespace bazi {

class ShapeTables;

class IndexedRows {
 public:
  IndexedRows(const ConditionPanel& panel, PillarCalculator& calculator);
  ~IndexedRows();
  IndexedRows(const IndexedRows&) = delete;
  IndexedRows& operator=(const IndexedRows&) = delete;

  // False when the calculator's answers do not fit the prepared tables; the
  // query then decomposes every chart.
  bool usable() const { return usable_; }
  // The number of set rows of the panel.
  int rowCount() const { return rowCount_; }
  // Whether every set row holds for the chart; `gender` is the record's 性别.
  bool allHold(const IndexedChart& chart, const std::string& gender,
               PillarCalculator& calculator) const;
  // Which set rows hold for the chart, each on its own: bit i for the panel's
  // i-th set row in evaluation order.
  uint64_t holdingRows(const IndexedChart& chart, const std::string& gender,
                       PillarCalculator& calculator) const;

 private:
  struct Planned;
  std::unique_ptr<const ShapeTables> tables_;
  std::unique_ptr<Planned> planned_;  // the set rows in evaluation order
  int rowCount_ = 0;
  int pillarRows_ = 0;  // those asking the calculator about pillars: it may answer all at once
  bool usable_ = true;
};

}  // namespace bazi
