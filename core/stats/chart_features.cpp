#include "stats/chart_features.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "analysis/shensha_pillars.h"
#include "conditions/condition_panel.h"

namespace bazi {
namespace {

// The families of chart features, each named by a prefix and one item of a
// choice list per feature. The lists serve only as names here: which item a
// chart has is the calculator's answer, compared byte for byte.
//
// A further family is one more row here and one more step in
// DecomposedReader::read.
enum Family {
  kDayMasters,
  kMonthBranches,
  kRevealedTenGods,
  kHiddenTenGods,
  kMissingElements,
  kShensha,
  kRelations,
  kMonthStages
};

struct ChartFamily {
  std::string_view prefix;
  const ChoiceList& list;
  int firstItem;  // the items before it ("-", "不指定") name no feature
};

const ChartFamily kFamilies[] = {
    {"日主:", StemList, 2},     {"月令:", BranchList, 2}, {"透:", TenGodList, 2},
    {"藏:", TenGodList, 2},     {"缺:", ElementList, 2},  {"神煞:", ShenshaList, 1},
    {"关系:", RelationList, 1}, {"月令:", StageList, 1},
};
constexpr size_t kFamilyCount = std::size(kFamilies);

// A family's items packed into integers, so that finding a calculator text
// among them is a few integer compares instead of string compares.
class PackedItems {
 public:
  // An item too long to pack is never found.
  void add(std::string_view text) {
    keys_.at(count_++) = text.size() > kMaxBytes ? kNoKey : pack(text);
  }
  int find(std::string_view text) const {
    if (text.size() > kMaxBytes) return -1;
    const uint64_t key = pack(text);
    for (int k = 0; k < count_; ++k) {
      if (keys_[k] == key) return k;
    }
    return -1;
  }

 private:
  static constexpr size_t kMaxBytes = 7;
  static constexpr uint64_t kNoKey = ~uint64_t{0};  // its length byte is no length
  // The bytes in order from the lowest, and the length on top. The usual
  // lengths are spelt out, so that no call copies the bytes.
  static uint64_t pack(std::string_view text) {
    const auto byte = [&text](size_t i) {
      return static_cast<uint64_t>(static_cast<unsigned char>(text[i])) << (8 * i);
    };
    uint64_t key = static_cast<uint64_t>(text.size()) << 56;
    switch (text.size()) {
      case 2:
        return key | byte(0) | byte(1);
      case 4:
        return key | byte(0) | byte(1) | byte(2) | byte(3);
      default:
        for (size_t i = 0; i < text.size(); ++i) key |= byte(i);
        return key;
    }
  }
  std::array<uint64_t, 40> keys_{};  // the longest family, ShenshaList, has 33
  int count_ = 0;
};

struct Catalog {
  std::vector<std::string> names;
  std::array<size_t, kFamilyCount> offsets{};
  std::array<PackedItems, kFamilyCount> items;
};

Catalog buildCatalog() {
  Catalog catalog;
  for (size_t f = 0; f < kFamilyCount; ++f) {
    const ChartFamily& family = kFamilies[f];
    catalog.offsets[f] = catalog.names.size();
    for (int k = family.firstItem; k < family.list.size(); ++k) {
      catalog.names.push_back(std::string(family.prefix) + std::string(family.list.items[k]));
      catalog.items[f].add(family.list.items[k]);
    }
  }
  return catalog;
}

const Catalog& catalog() {
  static const Catalog kCatalog = buildCatalog();
  return kCatalog;
}

constexpr int kStemPlaces[] = {kYearStem, kMonthStem, kDayStem, kHourStem};
constexpr int kBranchPlaces[] = {kYearBranch, kMonthBranch, kDayBranch, kHourBranch};
constexpr int kRevealingStems[] = {kYearStem, kMonthStem, kHourStem};

class DecomposedReader : public ChartFeatureReader {
 public:
  DecomposedReader(PillarCalculator& calculator, bool yinYangSwap)
      : calculator_(calculator), yinYangSwap_(yinYangSwap), catalog_(catalog()) {}

  ChartFeatureSet read(std::string_view chartText, std::string_view sex) override {
    decomposeChart(analysis_, calculator_, chartText, yinYangSwap_);
    ChartFeatureSet features;
    if (!readable()) return features;
    const auto& pillars = analysis_.pillars;
    add(features, kDayMasters, pillars[kDayStem].character);
    add(features, kMonthBranches, pillars[kMonthBranch].character);
    for (int place : kRevealingStems) add(features, kRevealedTenGods, pillars[place].tenGod);
    for (const HiddenStemSlot& slot : analysis_.hiddenStems) {
      if (!slot.character.empty()) add(features, kHiddenTenGods, slot.tenGod);
    }
    addMissingElements(features);
    sex_.assign(sex);
    addShensha(features);
    features |= relationFeatures(
        ChartRelations(pillarRelationsOf(calculator_), sixtyPillarsOf(analysis_.chart)));
    return features;
  }

 private:
  // Every character is one the calculator knows (it has an element), a stem
  // of the stem list on each stem place, and one with hidden stems, which
  // only branches have, on each branch place.
  bool readable() const {
    if (analysis_.chart.pillarCount != 4) return false;
    for (const PillarSlot& pillar : analysis_.pillars) {
      if (pillar.character.size() != 2 || pillar.element.empty()) return false;
    }
    for (size_t b = 0; b < std::size(kBranchPlaces); ++b) {
      if (analysis_.hiddenStems[3 * b].character.empty()) return false;
    }
    for (int place : kStemPlaces) {
      if (catalog_.items[kDayMasters].find(analysis_.pillars[place].character) < 0) return false;
    }
    return true;
  }

  void add(ChartFeatureSet& features, Family family, std::string_view text) const {
    const int k = catalog_.items[family].find(text);
    if (k >= 0) features[catalog_.offsets[family] + k] = true;
  }

  void addMissingElements(ChartFeatureSet& features) const {
    unsigned present = 0;
    for (const PillarSlot& pillar : analysis_.pillars) {
      const int k = catalog_.items[kMissingElements].find(pillar.element);
      if (k >= 0) present |= 1u << k;
    }
    const size_t elements = ElementList.size() - kFamilies[kMissingElements].firstItem;
    for (size_t k = 0; k < elements; ++k) {
      if ((present & (1u << k)) == 0) features[catalog_.offsets[kMissingElements] + k] = true;
    }
  }

  void addShensha(ChartFeatureSet& features) {
    const ChartShensha shensha = allShenshaPillars(calculator_, analysis_, sex_);
    const int first = kFamilies[kShensha].firstItem;
    for (int item = first; item < ShenshaList.size(); ++item) {
      if (shensha.of(item).any()) features[catalog_.offsets[kShensha] + (item - first)] = true;
    }
  }

  PillarCalculator& calculator_;
  bool yinYangSwap_;
  const Catalog& catalog_;
  ChartAnalysis analysis_;
  std::string sex_;
};

}  // namespace

ChartFeatureSet relationFeatures(const ChartRelations& chart) {
  ChartFeatureSet features;
  if (!chart.ofTheCycle()) return features;
  const Catalog& all = catalog();
  for (unsigned kinds = chart.kindsFormed(); kinds != 0; kinds &= kinds - 1) {
    features.set(all.offsets[kRelations] + static_cast<size_t>(std::countr_zero(kinds)));
  }
  constexpr int kMonthPillar = 1;
  const int stage = chart.stageOn(kDayStemReference, kMonthPillar);
  if (stage >= 1) features.set(all.offsets[kMonthStages] + static_cast<size_t>(stage - 1));
  return features;
}

size_t chartFeatureCount() { return catalog().names.size(); }

const std::string& chartFeatureName(size_t id) { return catalog().names[id]; }

int chartFeatureId(std::string_view gbkName) {
  const auto& names = catalog().names;
  for (size_t id = 0; id < names.size(); ++id) {
    if (names[id] == gbkName) return static_cast<int>(id);
  }
  return -1;
}

std::unique_ptr<ChartFeatureReader> DecomposedChartFeatures::newReader() {
  return std::make_unique<DecomposedReader>(calculator_, yinYangSwap_);
}

}  // namespace bazi
