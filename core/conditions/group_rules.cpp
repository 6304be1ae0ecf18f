#include "conditions/group_rules.h"

#include <stdexcept>

namespace bazi {
namespace {

// Group A: an element at a position among the eight characters, its count
// over stems and branches, and the reveal radios on its counts on the stems
// and among the hidden stems.
constinit const TextRules kChartElements{.field = Field::Element,
                                         .places = kChartPlaces,
                                         .onStems = Tally::StemElements,
                                         .onBranches = Tally::BranchElements,
                                         .counted = Tally::StemElements,
                                         .alsoCounted = Tally::BranchElements,
                                         .reveal = {RevealKind::Radios, Tally::HiddenElements}};

// Group B: an element among the hidden stems of a pillar, its count among all
// twelve hidden stems, and with "不透" none of the four stems carrying it.
constinit const TextRules kHiddenElements{
    .field = Field::Element,
    .places = kPillarPlaces,
    .counted = Tally::HiddenElements,
    .reveal = {RevealKind::Absent, Tally::StemElements, &ConditionRow::notRevealed}};

// Group C: a stem at a stem position, its count among the four stems, and with
// "藏干无" no hidden stem being it. Both counts are of the joined texts.
constinit const TextRules kStems{
    .field = Field::Character,
    .places = kStemPlaces,
    .counted = Tally::StemCharacters,
    .reveal = {RevealKind::Absent, Tally::HiddenCharacters, &ConditionRow::noHiddenStem}};

// Group D: a branch at a branch position and its count among the four
// branches, of the joined texts; no third test.
constinit const TextRules kBranches{
    .field = Field::Character, .places = kBranchPlaces, .counted = Tally::BranchCharacters};

// Group E: a stem among the hidden stems of a pillar, its count among all
// twelve hidden stems, and with "不透" none of the four stems being it. Both
// counts are of the joined texts.
constinit const TextRules kHiddenStems{
    .field = Field::Character,
    .places = kPillarPlaces,
    .counted = Tally::HiddenCharacters,
    .reveal = {RevealKind::Absent, Tally::StemCharacters, &ConditionRow::notRevealed}};

// Group F: a ten god at a position among the stems and branches, its count
// over the seven counted places (the day stem is the reference, never
// counted), and the reveal radios on its counts on the stems and among the
// hidden stems.
constinit const TextRules kChartTenGods{.field = Field::TenGod,
                                        .places = kTenGodPlaces,
                                        .onStems = Tally::StemTenGods,
                                        .onBranches = Tally::BranchTenGods,
                                        .counted = Tally::StemTenGods,
                                        .alsoCounted = Tally::BranchTenGods,
                                        .reveal = {RevealKind::Radios, Tally::HiddenTenGods}};

// Group G: a ten god among the hidden stems of a pillar, its count among all
// twelve hidden stems, and with "不透" none of the four stems bearing it (over
// their joined ten gods, the day stem's own entry included). For "不指定"
// fixed to a pillar the candidate is the ten god of the pillar's stem.
constinit const TextRules kHiddenTenGods{
    .field = Field::TenGod,
    .places = kPillarPlaces,
    .pillarCandidates = PillarCandidates::Stem,
    .counted = Tally::HiddenTenGods,
    .reveal = {RevealKind::Absent, Tally::JoinedStemTenGods, &ConditionRow::notRevealed}};

// Group H: a shensha on the chart's pillars. Its position wants the row's
// pillar among those that carry it; its count counts them (0 to 4, a pillar
// once however many references mark it), always over the whole chart.
constinit const PillarRules kShensha{PillarQuestion::Shensha};

// In Group order.
constinit const std::array<GroupRules, 8> kRules = {{
    {&kChartElements},
    {&kHiddenElements},
    {&kStems},
    {&kBranches},
    {&kHiddenStems},
    {&kChartTenGods},
    {&kHiddenTenGods},
    {nullptr, &kShensha},
}};

}  // namespace

Position positionAt(std::span<const Position> places, int index) {
  if (index < 0 || static_cast<size_t>(index) >= places.size()) return {Place::Invalid};
  return places[static_cast<size_t>(index)];
}

const GroupRules& rulesOf(Group group) {
  const auto index = static_cast<size_t>(group);
  if (index >= kRules.size()) throw std::out_of_range("no such condition group");
  return kRules[index];
}

}  // namespace bazi
