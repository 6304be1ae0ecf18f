#include "analysis/chart_relations.h"

#include <bit>

namespace bazi {
namespace {

const RelationAnswer kNothingFormed{};

}  // namespace

ChartRelations::ChartRelations(const PillarRelations& tables,
                               const std::array<uint8_t, 4>& pillars) {
  read(tables, pillars);
}

ChartRelations::ChartRelations(const PillarRelations& tables,
                               const std::optional<std::array<uint8_t, 4>>& pillars) {
  if (pillars) read(tables, *pillars);
}

// The answers of the ten places by their numbers in the tables, and the
// kinds each forms, so that a row reads one word a place.
void ChartRelations::read(const PillarRelations& tables, const std::array<uint8_t, 4>& pillars) {
  tables_ = &tables;
  pillars_ = pillars;
  for (size_t p = 0; p < pillars.size(); ++p) {
    stems_[p] = static_cast<uint8_t>(PillarRelations::stemOf(pillars[p]));
    branches_[p] = static_cast<uint8_t>(PillarRelations::branchOf(pillars[p]));
  }
  const auto pillar = [&pillars](int p) { return pillars[static_cast<size_t>(p)]; };
  for (size_t place = 0; place < kPairPillars.size(); ++place) {
    const auto& [a, b] = kPairPillars[place];
    answerIds_[place] = tables.pairId(pillar(a), pillar(b));
  }
  for (size_t t = 0; t < kTriplePillars.size(); ++t) {
    const auto& [a, b, c] = kTriplePillars[t];
    answerIds_[kPairPlaceCount + t] = tables.tripleId(pillar(a), pillar(b), pillar(c));
  }
  for (size_t place = 0; place < answerIds_.size(); ++place) {
    kindsAt_[place] = tables.kindsFormed(answerIds_[place]);
  }
}

const RelationAnswer& ChartRelations::answerAt(int place) const {
  if (!ofTheCycle() || place < 0 || place >= kRelationPlaceCount) return kNothingFormed;
  return tables_->answer(answerIds_[static_cast<size_t>(place)]);
}

RelationPlaces ChartRelations::placesWith(int kind, int element, unsigned places) const {
  RelationPlaces with;
  for (; places != 0; places &= places - 1) {
    const int place = std::countr_zero(places);
    if (tables_->answer(answerIds_[static_cast<size_t>(place)]).elementOf(kind) == element) {
      with.set(static_cast<size_t>(place));
    }
  }
  return with;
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
