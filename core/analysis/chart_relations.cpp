#include "analysis/chart_relations.h"

namespace bazi {
namespace {

const RelationAnswer kNothingFormed{};

// The pillar of the reference stem, for the references that name one.
constexpr std::array<int, 4> kReferencePillars = {2, 0, 1, 3};  // 日主 年干 月干 时干

}  // namespace

ChartRelations::ChartRelations(const PillarRelations& tables,
                               const std::array<uint8_t, 4>& pillars)
    : tables_(&tables), pillars_(pillars) {
  for (int place = 0; place < kPairPlaceCount; ++place) {
    const auto& [a, b] = kPairPillars[static_cast<size_t>(place)];
    answers_[static_cast<size_t>(place)] = &tables.pair(pillars[a], pillars[b]);
  }
  for (size_t t = 0; t < kTriplePillars.size(); ++t) {
    const auto& [a, b, c] = kTriplePillars[t];
    answers_[kPairPlaceCount + t] = &tables.triple(pillars[a], pillars[b], pillars[c]);
  }
}

ChartRelations::ChartRelations(const PillarRelations& tables,
                               const std::optional<std::array<uint8_t, 4>>& pillars) {
  if (pillars) *this = ChartRelations(tables, *pillars);
}

const RelationAnswer& ChartRelations::answerAt(int place) const {
  if (!ofTheCycle() || place < 0 || place >= kRelationPlaceCount) return kNothingFormed;
  return *answers_[static_cast<size_t>(place)];
}

RelationPlaces ChartRelations::placesOf(int kind, int element) const {
  RelationPlaces places;
  if (!ofTheCycle()) return places;
  for (size_t place = 0; place < answers_.size(); ++place) {
    if (answers_[place]->forms(kind, element)) places.set(place);
  }
  return places;
}

int ChartRelations::stageOn(int reference, int pillar) const {
  if (!ofTheCycle() || reference < 0 || reference > kOwnStemReference) return 0;
  const int stemPillar =
      reference == kOwnStemReference ? pillar : kReferencePillars[static_cast<size_t>(reference)];
  return tables_->stage(PillarRelations::stemOf(pillars_[static_cast<size_t>(stemPillar)]),
                        PillarRelations::branchOf(pillars_[static_cast<size_t>(pillar)]));
}

PillarSet ChartRelations::stagePillars(int reference, int stage) const {
  PillarSet pillars;
  if (stage < 1) return pillars;
  for (int p = 0; p < 4; ++p) {
    if (stageOn(reference, p) == stage) pillars.set(static_cast<size_t>(p));
  }
  return pillars;
}

PillarSet ChartRelations::naYinPillars(int item) const {
  PillarSet pillars;
  if (!ofTheCycle() || item < 1) return pillars;
  for (size_t p = 0; p < pillars_.size(); ++p) {
    const int pillar = pillars_[p];
    if (tables_->naYin(pillar) == item || tables_->naYinElement(pillar) == item) pillars.set(p);
  }
  return pillars;
}

}  // namespace bazi
