#pragma once
// The rules of the condition groups, one entry per group: where a row's
// position item points, which texts the candidates of "不指定" are, what the
// count test counts, and what the third test asks. The entries are data;
// conditions/row_rules.h evaluates them over the seam of
// conditions/chart_reader.h, so one entry serves the decomposed and the
// indexed chart alike.
//
// Two kinds of group:
// - text groups (A to G): the subject is a text (an element, a stem, a
//   branch, a ten god) compared with the texts of the chart's places and
//   counted over some of them;
// - pillar groups (H to K): the subject marks pillars (H, J, K) or pairs and
//   triples of pillars (I), as the reader answers a question about them; the
//   position wants one of them, the count counts them;
// - the event group (L): the count counts the record's events whose 流年 or
//   大运 shows the subject (conditions/event_rules.h).
//
// Constant tables, safe for concurrent access.

#include <array>
#include <optional>
#include <span>

#include "analysis/chart_analysis.h"
#include "conditions/chart_reader.h"
#include "conditions/condition_panel.h"

namespace bazi {

// Where a position item points.
enum class Place {
  Anywhere,  // "不固定"
  Slot,      // one character: pillar slot `index` in chart order
  Stems,     // "天干": the four stems as a whole
  Branches,  // "地支": the four branches as a whole
  Pillar,    // "年柱" … "时柱": pillar `index` (0 year … 3 hour)
  Instances,  // the pairs and triples of pillars whose RelationPlaces bits are `index`
  Invalid,    // no item selected
};
struct Position {
  Place place;
  int index = 0;
};

// One table per position list, item for item.
inline constexpr std::array<Position, 11> kChartPlaces = {{{Place::Anywhere},
                                                           {Place::Slot, kYearStem},
                                                           {Place::Slot, kYearBranch},
                                                           {Place::Slot, kMonthStem},
                                                           {Place::Slot, kMonthBranch},
                                                           {Place::Slot, kDayStem},
                                                           {Place::Slot, kDayBranch},
                                                           {Place::Slot, kHourStem},
                                                           {Place::Slot, kHourBranch},
                                                           {Place::Stems},
                                                           {Place::Branches}}};
// As the chart places without "日干": ten gods are taken relative to the day stem.
inline constexpr std::array<Position, 10> kTenGodPlaces = {{{Place::Anywhere},
                                                            {Place::Slot, kYearStem},
                                                            {Place::Slot, kYearBranch},
                                                            {Place::Slot, kMonthStem},
                                                            {Place::Slot, kMonthBranch},
                                                            {Place::Slot, kDayBranch},
                                                            {Place::Slot, kHourStem},
                                                            {Place::Slot, kHourBranch},
                                                            {Place::Stems},
                                                            {Place::Branches}}};
inline constexpr std::array<Position, 5> kPillarPlaces = {{{Place::Anywhere},
                                                           {Place::Pillar, 0},
                                                           {Place::Pillar, 1},
                                                           {Place::Pillar, 2},
                                                           {Place::Pillar, 3}}};
inline constexpr std::array<Position, 5> kStemPlaces = {{{Place::Anywhere},
                                                         {Place::Slot, kYearStem},
                                                         {Place::Slot, kMonthStem},
                                                         {Place::Slot, kDayStem},
                                                         {Place::Slot, kHourStem}}};
inline constexpr std::array<Position, 5> kBranchPlaces = {{{Place::Anywhere},
                                                           {Place::Slot, kYearBranch},
                                                           {Place::Slot, kMonthBranch},
                                                           {Place::Slot, kDayBranch},
                                                           {Place::Slot, kHourBranch}}};

// "年支" … "时支" of a growth stage: the branch of pillar `index`.
inline constexpr std::span<const Position> kStageBranchPlaces = kPillarPlaces;

// RelationPositionList: one pair or triple, or "含…" every pair and triple
// holding the pillar (chart_relations.h numbers them).
constexpr Position instancesHolding(int pillar) {
  int places = 0;
  for (int place = 0; place < kRelationPlaceCount; ++place) {
    if ((pillarsOfPlace(place) >> pillar) & 1u) places |= 1 << place;
  }
  return {Place::Instances, places};
}
inline constexpr std::array<Position, 15> kRelationPlaces = {{{Place::Anywhere},
                                                              {Place::Instances, 1 << 0},
                                                              {Place::Instances, 1 << 1},
                                                              {Place::Instances, 1 << 2},
                                                              {Place::Instances, 1 << 3},
                                                              {Place::Instances, 1 << 4},
                                                              {Place::Instances, 1 << 5},
                                                              {Place::Instances, 1 << 6},
                                                              {Place::Instances, 1 << 7},
                                                              {Place::Instances, 1 << 8},
                                                              {Place::Instances, 1 << 9},
                                                              instancesHolding(0),
                                                              instancesHolding(1),
                                                              instancesHolding(2),
                                                              instancesHolding(3)}};
// The instance places of a RelationList item: the six pairs, or for a kind of
// three pillars the four triples; none for "-" or an index outside the list.
inline unsigned instancePlacesOf(int relationItem) {
  constexpr unsigned kPairs = (1u << kPairPlaceCount) - 1;
  constexpr unsigned kTriples = ((1u << kRelationPlaceCount) - 1) & ~kPairs;
  if (relationItem < 1 || !RelationList.contains(relationItem)) return 0;
  return relationOfThree(relationItem) ? kTriples : kPairs;
}

// The position item `index` of `places`; Invalid outside the list.
Position positionAt(std::span<const Position> places, int index);

// The candidate of a "不指定" row fixed to a pillar: the texts of the
// pillar's hidden stems, or the text of the pillar's own stem.
enum class PillarCandidates { HiddenStems, Stem };

// The third test of a text row, on its settled subject.
enum class RevealKind {
  None,    // no third test
  Radios,  // the reveal radios: the count on the stems (the count test's
           // first tally) and the count of `tally` among the hidden stems
  Absent,  // with the check box `flag` ticked, the count of `tally` is 0
};
struct RevealRule {
  RevealKind kind = RevealKind::None;
  Tally tally = Tally::HiddenElements;
  bool ConditionRow::*flag = nullptr;
};

struct TextRules {
  Field field;                       // the text of a place compared with the subject
  std::span<const Position> places;  // the group's position list, item for item
  PillarCandidates pillarCandidates = PillarCandidates::HiddenStems;
  // Positions "天干" and "地支": the subject's count there must not be 0.
  std::optional<Tally> onStems = std::nullopt;
  std::optional<Tally> onBranches = std::nullopt;
  // The count the row's count choice tests: `counted`, plus `alsoCounted`.
  Tally counted = Tally::HiddenElements;
  std::optional<Tally> alsoCounted = std::nullopt;
  RevealRule reveal = {};
};

// What the subject of a pillar group marks, as the reader answers it.
enum class Marked {
  Pillars,    // the pillars answering `question` about the subject
  Stages,     // the pillars on whose branch the row's reference stem stands in
              // the subject's stage (stagePillars)
  Relations,  // the pairs and triples forming the subject's kind with the
              // row's element (relationPlaces)
};

struct PillarRules {
  Marked marked = Marked::Pillars;
  PillarQuestion question = PillarQuestion::Shensha;  // of Marked::Pillars
  std::span<const Position> places = kPillarPlaces;   // the group's position list
};

enum class RuleForm { Text, Pillars, Events };

// A group's entry of the table: its form, and the rules of that form.
struct GroupRules {
  RuleForm form = RuleForm::Text;
  TextRules text{};       // of a text group
  PillarRules pillars{};  // of a pillar group
};

// ---- The rules of the groups ------------------------------------------------

// Group A: an element at a position among the eight characters, its count
// over stems and branches, and the reveal radios on its counts on the stems
// and among the hidden stems.
inline constexpr TextRules kChartElementRules{
    .field = Field::Element,
    .places = kChartPlaces,
    .onStems = Tally::StemElements,
    .onBranches = Tally::BranchElements,
    .counted = Tally::StemElements,
    .alsoCounted = Tally::BranchElements,
    .reveal = {RevealKind::Radios, Tally::HiddenElements}};

// Group B: an element among the hidden stems of a pillar, its count among all
// twelve hidden stems, and with "不透" none of the four stems carrying it.
inline constexpr TextRules kHiddenElementRules{
    .field = Field::Element,
    .places = kPillarPlaces,
    .counted = Tally::HiddenElements,
    .reveal = {RevealKind::Absent, Tally::StemElements, &ConditionRow::notRevealed}};

// Group C: a stem at a stem position, its count among the four stems, and with
// "藏干无" no hidden stem being it. Both counts are of the joined texts.
inline constexpr TextRules kStemRules{
    .field = Field::Character,
    .places = kStemPlaces,
    .counted = Tally::StemCharacters,
    .reveal = {RevealKind::Absent, Tally::HiddenCharacters, &ConditionRow::noHiddenStem}};

// Group D: a branch at a branch position and its count among the four
// branches, of the joined texts; no third test.
inline constexpr TextRules kBranchRules{
    .field = Field::Character, .places = kBranchPlaces, .counted = Tally::BranchCharacters};

// Group E: a stem among the hidden stems of a pillar, its count among all
// twelve hidden stems, and with "不透" none of the four stems being it. Both
// counts are of the joined texts.
inline constexpr TextRules kHiddenStemRules{
    .field = Field::Character,
    .places = kPillarPlaces,
    .counted = Tally::HiddenCharacters,
    .reveal = {RevealKind::Absent, Tally::StemCharacters, &ConditionRow::notRevealed}};

// Group F: a ten god at a position among the stems and branches, its count
// over the seven counted places (the day stem is the reference, never
// counted), and the reveal radios on its counts on the stems and among the
// hidden stems.
inline constexpr TextRules kChartTenGodRules{.field = Field::TenGod,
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
inline constexpr TextRules kHiddenTenGodRules{
    .field = Field::TenGod,
    .places = kPillarPlaces,
    .pillarCandidates = PillarCandidates::Stem,
    .counted = Tally::HiddenTenGods,
    .reveal = {RevealKind::Absent, Tally::JoinedStemTenGods, &ConditionRow::notRevealed}};

// Group H: a shensha on the chart's pillars. Its position wants the row's
// pillar among those that carry it; its count counts them (0 to 4, a pillar
// once however many references mark it), always over the whole chart.
inline constexpr PillarRules kShenshaRules{Marked::Pillars, PillarQuestion::Shensha,
                                           kPillarPlaces};

// Group I: a relation between pillars. An instance is a pair (or, for 三合,
// 三会, 三刑, a triple) of pillars that forms the kind, with the row's element
// when it names one. Its position wants an instance at that pair or triple
// ("含…": one holding the pillar); its count counts the instances over the
// whole chart (0 to 6).
inline constexpr PillarRules kRelationRules{Marked::Relations, PillarQuestion::Shensha,
                                            kRelationPlaces};

// Group J: a growth stage of the row's reference stem. Its position wants the
// stage on that branch; its count counts the branches (0 to 4) where it holds
// ("本柱": the pillars whose own stem is in the stage on their own branch).
inline constexpr PillarRules kStageRules{Marked::Stages, PillarQuestion::Shensha,
                                         kStageBranchPlaces};

// Group K: a 纳音, or any 纳音 of an element. Its position wants it on that
// pillar; its count counts the pillars (0 to 4) that have it.
inline constexpr PillarRules kNaYinRules{Marked::Pillars, PillarQuestion::NaYin, kPillarPlaces};

// The table: one entry per group, in Group order.
inline constexpr std::array<GroupRules, kAllGroups.size()> kGroupRules = {{
    {RuleForm::Text, kChartElementRules},
    {RuleForm::Text, kHiddenElementRules},
    {RuleForm::Text, kStemRules},
    {RuleForm::Text, kBranchRules},
    {RuleForm::Text, kHiddenStemRules},
    {RuleForm::Text, kChartTenGodRules},
    {RuleForm::Text, kHiddenTenGodRules},
    {RuleForm::Pillars, {}, kShenshaRules},
    {RuleForm::Pillars, {}, kRelationRules},
    {RuleForm::Pillars, {}, kStageRules},
    {RuleForm::Pillars, {}, kNaYinRules},
    {RuleForm::Events},
}};

// The entry of `group`; throws std::out_of_range for no group.
const GroupRules& rulesOf(Group group);

}  // namespace bazi
