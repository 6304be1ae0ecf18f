/*
 * Keeps the constant table of the twelve condition groups, in Group order, and looks entries up.
 * Each entry gives its group, a letter, a number, its subject, position and count lists, its row
 * extra and, for groups I, J and L, one more list. Group L's subjects change with the row's item,
 * so subjectsOf takes them from timingSubjectsOf instead of the table.
 */
#include <array>
#include <stdexcept>

#include "conditions/condition_panel.h"

namespace bazi {
namespace {

// One entry per group, in Group order.
constinit const std::array<GroupInfo, kAllGroups.size()> kGroups = {{
    {Group::ChartElements, 'A', 5, ElementList, ChartPositionList, CountList8, RowExtra::Reveal},
    {Group::HiddenElements, 'B', 5, ElementList, PillarPositionList, CountList4,
     RowExtra::NotRevealed},
    {Group::Stems, 'C', 4, StemList, StemPositionList, CountList4, RowExtra::NoHiddenStem},
    {Group::Branches, 'D', 4, BranchList, BranchPositionList, CountList4, RowExtra::None},
    {Group::HiddenStems, 'E', 4, StemList, PillarPositionList, CountList4, RowExtra::NotRevealed},
    {Group::ChartTenGods, 'F', 7, TenGodList, TenGodPositionList, CountList7, RowExtra::Reveal},
    {Group::HiddenTenGods, 'G', 7, TenGodList, PillarPositionList, CountList4,
     RowExtra::NotRevealed},
    {Group::Shensha, 'H', 12, ShenshaList, PillarPositionList, CountList6, RowExtra::None},
    {Group::Relations, 'I', 7, RelationList, RelationPositionList, CountList6, RowExtra::Element,
     &RelationElementList},
    {Group::Stages, 'J', 4, StageList, BranchPositionList, CountList6, RowExtra::Reference,
     &StageReferenceList},
    {Group::NaYin, 'K', 4, NaYinList, PillarPositionList, CountList6, RowExtra::None},
    {Group::Timing, 'L', 6, TimingTenGodList, PillarPositionList, CountList6, RowExtra::Item,
     &TimingItemList},
}};

}  // namespace

// The enum value is the index, and a value past the table throws instead of reading beyond it.
const GroupInfo& groupInfo(Group group) {
  const auto index = static_cast<size_t>(group);
  if (index >= kGroups.size()) throw std::out_of_range("no such condition group");
  return kGroups[index];
}

const ChoiceList& subjectsOf(Group group, const ConditionRow& row) {
  if (group == Group::Timing) return timingSubjectsOf(row.item);
  return groupInfo(group).subjects;
}

}  // namespace bazi
