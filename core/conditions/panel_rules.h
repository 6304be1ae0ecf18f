#pragma once
// The rules that keep a condition row consistent while the user edits the
// panel. The window runs them after the user picks an item in a row's subject,
// position or item combo or a reveal button (never after a change the program
// makes itself), then shows the row again from the model. The rules are the
// same in every group.
//
// The rules change the caller's panel, which requires external synchronization.

#include "conditions/condition_panel.h"

namespace bazi {

// Subject now "-": the row's position, count, reveal option, check boxes,
// element and reference go back to their initial values. Any other subject
// leaves them as they are, except what no longer fits it: in group I, a
// position of the other number of pillars goes back to "不固定", and the
// element to "-" for a kind that forms none.
// In group L the event keyword and the item stay, being chosen before the
// subject, and a subject chosen on a row whose count is "0" presets the count
// to "非0" (the group has no position to do it).
void applySubjectChoice(ConditionPanel& panel, Group group, int k);

// Group L: the item picks the subject list, so a new item clears the subject
// (and with it the row, as applySubjectChoice does; the event keyword stays).
void applyItemChoice(ConditionPanel& panel, Group group, int k);

// A fixed position presets the count to "非0"; "不固定" leaves the count alone.
void applyPositionChoice(ConditionPanel& panel, Group group, int k);

// Groups A and F: "透干" puts the subject on a stem, a place as a position
// is, so on a row counting it "0" times (which could then match nothing) it
// presets the count to "非0". The other options say nothing of the chart's
// count and leave it alone.
void applyRevealChoice(ConditionPanel& panel, Group group, int k);

// Whether row k's position, count and extra controls take input: only while
// its subject is set.
bool rowDetailsEnabled(const ConditionPanel& panel, Group group, int k);

// Index of "非0" in the group's count list.
int notZeroCountIndex(Group group);

// Whether item 1 of the group's subject list is "不指定", any subject of the
// list (groups A to G); elsewhere it names one.
bool offersAnySubject(Group group);

// Whether position item `position` fits subject item `subject` of `group`.
// In group I a kind of two pillars takes the pairs' positions, a kind of
// three the triples', and every kind "不固定" and the four "含…"; in the
// other groups every position fits.
bool positionFits(Group group, int subject, int position);
// Whether row k's element takes input: in group I, while its kind forms one.
bool elementEnabled(const ConditionPanel& panel, Group group, int k);

// Whether the row's position, element and reference fit its subject and lie
// in their lists, as the panel keeps them: a position that fits (see
// positionFits), an element only on a kind that forms one, a reference of
// its list; in group L an item of its list and a subject of that item's
// list. Only groups I, J and L have choices that can fail this.
bool rowChoicesFit(Group group, const ConditionRow& row);

}  // namespace bazi
