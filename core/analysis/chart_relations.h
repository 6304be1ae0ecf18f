#pragma once
// One chart's relations, growth stages and 纳音, read from the tables of the
// sixty pillars (analysis/pillar_relations.h) by its pillars' numbers. The
// condition rows, the statistics and the chart's view all read them here. A
// chart of three pillars (the hour unknown) has those of the three: no pair
// or triple with the hour forms anything, no stem stands on the hour branch
// and the hour stem stands nowhere. A chart whose pillars are not all of the
// cycle has none: no relation, no stage, no 纳音.
//
// A plain value over constant tables: safe for concurrent access.

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>

#include "analysis/pillar_relations.h"
#include "analysis/shensha_pillars.h"

namespace bazi {

// Where an instance of a relation lies: bits 0 to 5 the pairs 年月, 年日,
// 年时, 月日, 月时, 日时; bits 6 to 9 the triples 年月日, 年月时, 年日时, 月日时
// (pillars 0 year … 3 hour).
inline constexpr int kRelationPlaceCount = 10;
using RelationPlaces = std::bitset<kRelationPlaceCount>;
inline constexpr int kPairPlaceCount = 6;
inline constexpr std::array<std::array<int, 2>, kPairPlaceCount> kPairPillars = {
    {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}};
inline constexpr std::array<std::array<int, 3>, 4> kTriplePillars = {
    {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}}};
// The places without the hour pillar: 年月, 年日, 月日 and 年月日.
inline constexpr unsigned kPlacesOfThreePillars = 0b0001001011;
// The pillars of an instance place, as bits.
constexpr unsigned pillarsOfPlace(int place) {
  if (place < kPairPlaceCount) {
    const auto& p = kPairPillars[static_cast<size_t>(place)];
    return (1u << p[0]) | (1u << p[1]);
  }
  const auto& p = kTriplePillars[static_cast<size_t>(place - kPairPlaceCount)];
  return (1u << p[0]) | (1u << p[1]) | (1u << p[2]);
}

// The stem a growth stage is taken of: StageReferenceList items 日主, 年干,
// 月干, 时干, and 本柱, each pillar's own stem on its own branch.
inline constexpr int kDayStemReference = 0;
inline constexpr int kOwnStemReference = 4;

class ChartRelations {
 public:
  // A chart whose pillars are not of the cycle.
  ChartRelations() = default;
  ChartRelations(const PillarRelations& tables, const SixtyPillars& pillars);
  ChartRelations(const PillarRelations& tables, const std::optional<SixtyPillars>& pillars);

  bool ofTheCycle() const { return tables_ != nullptr; }
  // The pillars' numbers; only of a chart of the cycle, the hour's only when
  // pillarCount() is 4.
  const std::array<uint8_t, 4>& pillars() const { return pillars_; }
  int pillarCount() const { return pillarCount_; }

  // What the pair or triple at instance place `place` forms.
  const RelationAnswer& answerAt(int place) const;
  // The places whose pair or triple forms RelationList item `kind`, with
  // RelationElementList item `element` (0 "-": any element or none).
  RelationPlaces placesOf(int kind, int element) const {
    if (!ofTheCycle() || kind < 1 || kind > kRelationItems) return {};
    const unsigned shift = static_cast<unsigned>(kind - 1);
    unsigned places = 0;
    if (((tables_->kindsOfPairs() >> shift) & 1u) != 0) {
      for (size_t place = 0; place < pairKinds_.size(); ++place) {
        places |= ((pairKinds_[place] >> shift) & 1u) << place;
      }
    }
    if (((tables_->kindsOfTriples() >> shift) & 1u) != 0) places |= triplePlaces(shift);
    places &= knownPlaces_;
    return element == 0 || places == 0 ? RelationPlaces(places) : placesWith(kind, element, places);
  }
  // Bit k - 1 for each RelationList item k formed somewhere on the chart.
  unsigned kindsFormed() const;
  // The pillars on whose branch the reference stem (StageReferenceList item
  // `reference`) stands in StageList item `stage`; with 本柱, the pillars
  // whose own stem stands in it on their own branch.
  PillarSet stagePillars(int reference, int stage) const {
    PillarSet pillars;
    if (!ofTheCycle() || stage < 1 || reference < 0 || reference > kOwnStemReference) {
      return pillars;
    }
    for (size_t p = 0; p < static_cast<size_t>(pillarCount_); ++p) {
      if (stageAt(reference, p) == stage) pillars.set(p);
    }
    if (!knowsStemOf(reference)) pillars.reset();
    return pillars;
  }
  // The StageList item of the reference stem on pillar `pillar`'s branch.
  int stageOn(int reference, int pillar) const {
    if (!ofTheCycle() || reference < 0 || reference > kOwnStemReference || pillar < 0 ||
        pillar >= pillarCount_ || !knowsStemOf(reference)) {
      return 0;
    }
    return stageAt(reference, static_cast<size_t>(pillar));
  }
  // The pillars whose 纳音 is NaYinList item `item`: one 纳音, or (纳音金 …)
  // any of an element.
  PillarSet naYinPillars(int item) const;

 private:
  // The pillar of the stem a reference names, 本柱 aside: 日主 年干 月干 时干.
  static constexpr std::array<uint8_t, 4> kReferencePillars = {2, 0, 1, 3};
  bool knowsStemOf(int reference) const {
    return reference == kOwnStemReference ||
           kReferencePillars[static_cast<size_t>(reference)] < pillarCount_;
  }
  int stageAt(int reference, size_t pillar) const {
    const size_t stemPillar =
        reference == kOwnStemReference ? pillar : kReferencePillars[static_cast<size_t>(reference)];
    return tables_->stage(stems_[stemPillar], branches_[pillar]);
  }
  RelationPlaces placesWith(int kind, int element, unsigned places) const;
  // The triples are looked up only for the kinds some triple forms: most
  // rows ask of pairs alone.
  unsigned triplePlaces(unsigned kindShift) const;
  uint16_t answerIdAt(int place) const;
  void read(const PillarRelations& tables, const SixtyPillars& pillars);

  const PillarRelations* tables_ = nullptr;
  int pillarCount_ = 0;
  unsigned knownPlaces_ = 0;  // the places whose pillars the chart gives
  std::array<uint8_t, 4> pillars_{};
  std::array<uint8_t, 4> stems_{}, branches_{};
  std::array<uint16_t, kPairPlaceCount> pairIds_{};
  // By pair place: bit k - 1 for each RelationList item k formed there.
  std::array<uint16_t, kPairPlaceCount> pairKinds_{};
};

}  // namespace bazi
