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
// - pillar groups (H): the subject marks pillars, as the reader answers a
//   question about pillars; the position wants one of them, the count counts
//   them.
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
  Invalid,   // no item selected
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

struct PillarRules {
  PillarQuestion question = PillarQuestion::Shensha;
  std::span<const Position> places = kPillarPlaces;  // the group's position list
};

enum class RuleForm { Text, Pillars };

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
inline constexpr PillarRules kShenshaRules{PillarQuestion::Shensha, kPillarPlaces};

// The table: one entry per group, in Group order.
inline constexpr std::array<GroupRules, 8> kGroupRules = {{
    {RuleForm::Text, kChartElementRules},
    {RuleForm::Text, kHiddenElementRules},
    {RuleForm::Text, kStemRules},
    {RuleForm::Text, kBranchRules},
    {RuleForm::Text, kHiddenStemRules},
    {RuleForm::Text, kChartTenGodRules},
    {RuleForm::Text, kHiddenTenGodRules},
    {RuleForm::Pillars, {}, kShenshaRules},
}};

// The entry of `group`; throws std::out_of_range for no group.
const GroupRules& rulesOf(Group group);

}  // namespace bazi
