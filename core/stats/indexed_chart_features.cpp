#include "stats/indexed_chart_features.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analysis/shensha_pillars.h"
#include "conditions/condition_panel.h"
#include "index/chart_index.h"
#include "index/pillar_shapes.h"

namespace bazi {

// The features each pillar shape brings to a chart, as the calculator gives
// them for one state of the swap box. A chart's features are then the union
// of its four shapes' (the ten gods taken against its day stem), the missing
// elements those none of the four shapes has, and the shensha.
struct ShapeFeatures {
  // The calculator gives both characters an element and the branch hidden
  // stems; a chart with any shape that fails this has no features.
  std::array<bool, kPillarShapes> readable{};
  std::array<ChartFeatureSet, kIndexStems> dayMaster{};
  std::array<ChartFeatureSet, kIndexBranches> monthBranch{};
  // The "缺:" features of the elements the shape's stem and branch have.
  std::array<ChartFeatureSet, kPillarShapes> presentElements{};
  ChartFeatureSet everyElement;
  // [day stem][shape]: the ten god of the shape's stem, and of its hidden stems.
  std::array<std::array<ChartFeatureSet, kPillarShapes>, kIndexStems> revealed{};
  std::array<std::array<ChartFeatureSet, kPillarShapes>, kIndexStems> hidden{};
  // The shensha, each as its ShenshaList item with its feature.
  std::vector<std::pair<int, size_t>> shensha;
};

namespace {

constexpr size_t kDayPillar = 2, kMonthPillar = 1;
constexpr size_t kRevealingPillars[] = {0, 1, 3};  // every stem but the day stem

// Sets the named feature, when the catalog has it.
void mark(ChartFeatureSet& features, std::string_view prefix, const std::string& text) {
  const int id = chartFeatureId(std::string(prefix) + text);
  if (id >= 0) features[static_cast<size_t>(id)] = true;
}

ShapeFeatures askCalculator(PillarCalculator& calculator, bool yinYangSwap) {
  ShapeFeatures shapes;
  for (int k = 0; k < ElementList.size(); ++k) {
    mark(shapes.everyElement, "缺:", std::string(ElementList.items[k]));
  }
  for (size_t d = 0; d < kIndexStems; ++d) {
    mark(shapes.dayMaster[d], "日主:", ChartIndex::stemOf(static_cast<int>(d * kIndexBranches)));
  }
  for (size_t b = 0; b < kIndexBranches; ++b) {
    mark(shapes.monthBranch[b], "月令:", ChartIndex::branchOf(static_cast<int>(b)));
  }
  const auto table = std::make_unique<const PillarShapes>(calculator, yinYangSwap);
  for (int q = 0; q < kPillarShapes; ++q) {
    const ShapeTexts& elements = table->elements(q);
    mark(shapes.presentElements[q], "缺:", elements.stem);
    mark(shapes.presentElements[q], "缺:", elements.branch);
    shapes.readable[q] = !elements.stem.empty() && !elements.branch.empty() &&
                         !table->characters(q).hidden[0].empty();
  }
  for (size_t d = 0; d < kIndexStems; ++d) {
    for (int q = 0; q < kPillarShapes; ++q) {
      const ShapeTexts& tenGods = table->tenGods(static_cast<int>(d), q);
      mark(shapes.revealed[d][q], "透:", tenGods.stem);
      for (size_t k = 0; k < 3; ++k) {
        if (!table->characters(q).hidden[k].empty()) {
          mark(shapes.hidden[d][q], "藏:", tenGods.hidden[k]);
        }
      }
    }
  }
  for (int k = 1; k < ShenshaList.size(); ++k) {
    const int id = chartFeatureId("神煞:" + std::string(ShenshaList.items[k]));
    if (id >= 0) shapes.shensha.emplace_back(k, static_cast<size_t>(id));
  }
  return shapes;
}

class IndexedReader : public ChartFeatureReader {
 public:
  IndexedReader(PillarCalculator& calculator, const ShapeFeatures& shapes,
                std::unique_ptr<ChartFeatureReader> decomposed)
      : calculator_(calculator),
        shapes_(shapes),
        relations_(pillarRelationsOf(calculator)),
        decomposed_(std::move(decomposed)) {}

  ChartFeatureSet read(std::string_view chartText, std::string_view sex) override {
    const ChartText chart = readChartText(chartText);
    if (chart.pillarCount != 4) return decomposed_->read(chartText, sex);
    const std::array<uint8_t, 4>& pillars = chart.shapes;
    for (uint8_t q : pillars) {
      if (!shapes_.readable[q]) return {};
    }
    const size_t day = pillars[kDayPillar] / kIndexBranches;
    ChartFeatureSet features = shapes_.dayMaster[day];
    features |= shapes_.monthBranch[pillars[kMonthPillar] % kIndexBranches];
    for (size_t p : kRevealingPillars) features |= shapes_.revealed[day][pillars[p]];
    ChartFeatureSet present;
    for (uint8_t q : pillars) {
      features |= shapes_.hidden[day][q];
      present |= shapes_.presentElements[q];
    }
    features |= shapes_.everyElement & ~present;
    addShensha(features, pillars, sex);
    features |= relationFeatures(ChartRelations(relations_, sixtyPillarsOf(chart)));
    return features;
  }

 private:
  void addShensha(ChartFeatureSet& features, const std::array<uint8_t, 4>& pillars,
                  std::string_view sex) {
    std::array<const std::string*, 8> characters{};
    for (size_t k = 0; k < pillars.size(); ++k) {
      characters[2 * k] = &ChartIndex::stemOf(pillars[k]);
      characters[2 * k + 1] = &ChartIndex::branchOf(pillars[k]);
    }
    sex_.assign(sex);
    const ChartShensha shensha = allShenshaPillars(calculator_, characters, sex_);
    for (const auto& [item, id] : shapes_.shensha) {
      if (shensha.of(item).any()) features[id] = true;
    }
  }

  PillarCalculator& calculator_;
  const ShapeFeatures& shapes_;
  const PillarRelations& relations_;
  std::unique_ptr<ChartFeatureReader> decomposed_;  // for texts that are not four pillars
  std::string sex_;
};

}  // namespace

IndexedChartFeatures::IndexedChartFeatures(PillarCalculator& calculator, bool yinYangSwap)
    : calculator_(calculator),
      decomposed_(calculator, yinYangSwap),
      shapes_(std::make_unique<ShapeFeatures>(askCalculator(calculator, yinYangSwap))) {}

IndexedChartFeatures::~IndexedChartFeatures() = default;

std::unique_ptr<ChartFeatureReader> IndexedChartFeatures::newReader() {
  return std::make_unique<IndexedReader>(calculator_, *shapes_, decomposed_.newReader());
}

}  // namespace bazi
