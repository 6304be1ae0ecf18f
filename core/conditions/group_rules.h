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
  PillarQuestion question;
};

// Exactly one of the two is set.
struct GroupRules {
  const TextRules* text = nullptr;
  const PillarRules* pillars = nullptr;
};

const GroupRules& rulesOf(Group group);

}  // namespace bazi
