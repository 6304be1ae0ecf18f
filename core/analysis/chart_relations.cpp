#include "analysis/chart_relations.h"

#include <bit>

namespace bazi {
namespace {

const RelationAnswer kNothingFormed{};

}  // namespace

ChartRelations::ChartRelations(const PillarRelations& tables, const SixtyPillars& pillars) {
  read(tables, pillars);
}

ChartRelations::ChartRelations(const PillarRelations& tables,
                               const std::optional<SixtyPillars>& pillars) {
  if (pillars) read(tables, *pillars);
}

// The answers of the six pairs by their numbers in the tables, and the kinds
// each forms, so that a row reads one word a pair. The hour of a chart of
// three pillars stands as pillar 0 and is then masked out.
void ChartRelations::read(const PillarRelations& tables, const SixtyPillars& pillars) {
  if (pillars.count != 3 && pillars.count != 4) return;
  tables_ = &tables;
  pillarCount_ = pillars.count;
  knownPlaces_ = pillars.count == 4 ? (1u << kRelationPlaceCount) - 1 : kPlacesOfThreePillars;
  pillars_ = pillars.numbers;
  if (pillars.count == 3) pillars_[3] = 0;
  for (size_t p = 0; p < pillars_.size(); ++p) {
    stems_[p] = static_cast<uint8_t>(PillarRelations::stemOf(pillars_[p]));
    branches_[p] = static_cast<uint8_t>(PillarRelations::branchOf(pillars_[p]));
  }
  for (size_t place = 0; place < kPairPillars.size(); ++place) {
    const auto& [a, b] = kPairPillars[place];
    pairIds_[place] =
        tables.pairId(pillars_[static_cast<size_t>(a)], pillars_[static_cast<size_t>(b)]);
    pairKinds_[place] =
        ((knownPlaces_ >> place) & 1u) != 0 ? tables.kindsFormed(pairIds_[place]) : 0;
  }
}

uint16_t ChartRelations::answerIdAt(int place) const {
  if (((knownPlaces_ >> place) & 1u) == 0) return 0;  // the empty answer
  if (place < kPairPlaceCount) return pairIds_[static_cast<size_t>(place)];
  const auto& [a, b, c] = kTriplePillars[static_cast<size_t>(place - kPairPlaceCount)];
  return tables_->tripleId(pillars_[static_cast<size_t>(a)], pillars_[static_cast<size_t>(b)],
                           pillars_[static_cast<size_t>(c)]);
}

unsigned ChartRelations::triplePlaces(unsigned kindShift) const {
  unsigned places = 0;
  for (int place = kPairPlaceCount; place < kRelationPlaceCount; ++place) {
    places |= ((tables_->kindsFormed(answerIdAt(place)) >> kindShift) & 1u) << place;
  }
  return places;
}

unsigned ChartRelations::kindsFormed() const {
  unsigned kinds = 0;
  if (!ofTheCycle()) return kinds;
  for (uint16_t pair : pairKinds_) kinds |= pair;
  if (tables_->kindsOfTriples() != 0) {
    for (int place = kPairPlaceCount; place < kRelationPlaceCount; ++place) {
      kinds |= tables_->kindsFormed(answerIdAt(place));
    }
  }
  return kinds;
}

const RelationAnswer& ChartRelations::answerAt(int place) const {
  if (!ofTheCycle() || place < 0 || place >= kRelationPlaceCount) return kNothingFormed;
  return tables_->answer(answerIdAt(place));
}

RelationPlaces ChartRelations::placesWith(int kind, int element, unsigned places) const {
  RelationPlaces with;
  for (; places != 0; places &= places - 1) {
    const int place = std::countr_zero(places);
    if (tables_->answer(answerIdAt(place)).elementOf(kind) == element) {
      with.set(static_cast<size_t>(place));
    }
  }
  return with;
}

PillarSet ChartRelations::naYinPillars(int item) const {
  PillarSet pillars;
  if (!ofTheCycle() || item < 1) return pillars;
  for (size_t p = 0; p < static_cast<size_t>(pillarCount_); ++p) {
    const int pillar = pillars_[p];
    if (tables_->naYin(pillar) == item || tables_->naYinElement(pillar) == item) pillars.set(p);
  }
  return pillars;
}

}  // namespace bazi
