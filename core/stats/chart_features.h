#pragma once
// Which features of the catalogue (stats/feature_catalog.h) a chart has. The
// catalogue's rows are planned once for the two readers of a chart
// (conditions/chart_reader.h) and each is tested on a chart by the rules every
// condition row runs (conditions/row_rules.h), so a feature holds for exactly
// the charts its row lets through a query. A chart text of four stem-branch
// pairs alone is read as four pillar shapes through the tables the indexed
// query reads; any other text is decomposed as the query decomposes it, with
// the ten gods as the box 亥子巳午阴阳置换 gives them.
//
// A text that is no chart (analysis/chart_text.h) and a chart whose pillars
// are not all of the cycle (the sixty 甲子 … 癸亥) have no chart features:
// such a chart was never cast from a birth. A chart of three pillars (the
// hour unknown) has only those that do not read the hour; whoever counts
// leaves it out of the others.
//
// A source is only read once made: safe for concurrent access when its
// calculator is (threadSafe()). A reader is used by one thread at a time.
//
//   ChartFeatures features(calculator, yinYangSwap);
//   auto reader = features.newReader();
//   const ChartFeatureSet set = reader->read("甲子 乙丑 丙寅 丁卯", "男");
//   if (set.test(chartFeatureId("日主:丙"))) { ... }

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "analysis/chart_text.h"
#include "analysis/pillar_calculator.h"
#include "stats/feature_catalog.h"

namespace bazi {

class ChartFeatures {
 public:
  // How chart texts are read: four pairs through the shapes' tables where
  // they serve (the calculator gives every shape texts the tables can hold),
  // or every text decomposed (the reference the tables are tested against).
  enum class Reading { ThroughShapes, DecomposeEveryChart };

  ChartFeatures(PillarCalculator& calculator, bool yinYangSwap,
                Reading reading = Reading::ThroughShapes);
  ~ChartFeatures();
  ChartFeatures(const ChartFeatures&) = delete;
  ChartFeatures& operator=(const ChartFeatures&) = delete;

  // Whether readers may run on several threads at once.
  bool threadSafe() const { return calculator_.threadSafe(); }

  class Reader {
   public:
    virtual ~Reader() = default;
    // The features of a chart text; `sex` is the record's 性别. A chart of
    // three pillars has none of the features that read the hour.
    virtual ChartFeatureSet read(std::string_view chartText, std::string_view sex) = 0;
    // The same of a chart text read already (analysis/chart_text.h).
    virtual ChartFeatureSet readChart(const ChartText& chart, std::string_view sex) = 0;
    // The features of four pillar shapes, year to hour (stem × 12 + branch,
    // index/chart_index.h), as a chart text of those pairs has them.
    virtual ChartFeatureSet readShapes(const std::array<uint8_t, 4>& shapes,
                                       std::string_view sex) = 0;
    // The same for a man and for a woman; the rows that do not read the
    // 性别 are tested once.
    struct BySex {
      ChartFeatureSet man;
      ChartFeatureSet woman;
    };
    virtual BySex readShapesBySex(const std::array<uint8_t, 4>& shapes) = 0;
  };
  std::unique_ptr<Reader> newReader() const;

 private:
  struct Planned;
  PillarCalculator& calculator_;
  bool yinYangSwap_;
  std::unique_ptr<const Planned> planned_;
};

}  // namespace bazi
