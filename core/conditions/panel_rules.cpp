/*
 * Corrects a condition row in place after the user changes it; each rule takes the panel, the
 * group and the row index k. applySubjectChoice does most of the work, and applyItemChoice clears
 * the subject and then goes through it. The predicates positionFits, elementEnabled and
 * rowChoicesFit judge the row's choices without changing them.
 */
#include "conditions/panel_rules.h"

#include "conditions/group_rules.h"

namespace bazi {

int notZeroCountIndex(Group group) { return findItem(groupInfo(group).counts, "非0"); }

void applySubjectChoice(ConditionPanel& panel, Group group, int k) {
  ConditionRow& row = panel.row(group, k);
  if (row.subject != 0) {
    // A subject that is still set keeps its details, less what no longer fits it: a position of
    // the wrong kind becomes 0, and an element becomes 0 where the kind forms none.
    if (!positionFits(group, row.subject, row.position)) row.position = 0;
    if (!elementEnabled(panel, group, k)) row.element = 0;
    // Group L has no position combo to preset the count, so a count of 0 becomes "非0" here.
    if (group == Group::Timing && row.count == 0) row.count = notZeroCountIndex(group);
    return;
  }
  // Only the fields a cleared row may hold are reset; the subject stays "-".
  row.position = 0;
  row.count = 0;
  row.reveal = RevealOption::Unrestricted;
  row.notRevealed = false;
  row.noHiddenStem = false;
  row.element = 0;
  row.reference = 0;
}

void applyItemChoice(ConditionPanel& panel, Group group, int k) {
  if (group != Group::Timing) return;
  panel.row(group, k).subject = 0;
  applySubjectChoice(panel, group, k);
}

void applyPositionChoice(ConditionPanel& panel, Group group, int k) {
  ConditionRow& row = panel.row(group, k);
  if (row.position != 0) row.count = notZeroCountIndex(group);
}

void applyRevealChoice(ConditionPanel& panel, Group group, int k) {
  ConditionRow& row = panel.row(group, k);
  if (groupInfo(group).extra == RowExtra::Reveal && row.reveal == RevealOption::Revealed &&
      row.count == 0) {
    row.count = notZeroCountIndex(group);
  }
}

bool rowDetailsEnabled(const ConditionPanel& panel, Group group, int k) {
  return panel.row(group, k).subject != 0;
}

bool offersAnySubject(Group group) { return rulesOf(group).form == RuleForm::Text; }

bool positionFits(Group group, int subject, int position) {
  if (group != Group::Relations) return true;
  const Position at = positionAt(kRelationPlaces, position);
  // A position outside the instance places fits only when its place is Anywhere. An instance
  // position fits when its index bit is set in the subject's mask of instance places.
  if (at.place != Place::Instances) return at.place == Place::Anywhere;
  return (static_cast<unsigned>(at.index) & instancePlacesOf(subject)) != 0;
}

bool elementEnabled(const ConditionPanel& panel, Group group, int k) {
  return group == Group::Relations && relationFormsElement(panel.row(group, k).subject);
}

bool rowChoicesFit(Group group, const ConditionRow& row) {
  switch (group) {
    case Group::Relations:
      return positionFits(group, row.subject, row.position) &&
             (row.element == 0 ||
              (RelationElementList.contains(row.element) && relationFormsElement(row.subject)));
    case Group::Stages:
      return StageReferenceList.contains(row.reference);
    case Group::Timing:
      // The subject is checked against the list that subjectsOf picks from the row's item.
      return TimingItemList.contains(row.item) && subjectsOf(group, row).contains(row.subject);
    default:
      return true;
  }
}

}  // namespace bazi
