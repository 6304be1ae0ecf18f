/*
 * Carries out the row tests that groups A to G share, reading straight from a ChartAnalysis.
 * subjectKind sorts a row's subject index, and ShapeTables turns a RowShape's lists into strings
 * and decoded counts once. positionMatches uses both to test a named subject at the row's
 * position. countTriesCandidates checks, before any count test runs, whether that test will try at
 * least one candidate.
 */
#include "conditions/row_shape.h"

namespace bazi::rows {
namespace {

template <class Slots>
bool anySlotEquals(const Slots& slots, Field field, std::string_view subject) {
  for (const auto& slot : slots) {
    if (slotText(slot, field) == subject) return true;
  }
  return false;
}

}  // namespace

// Index 0 and any index outside the subject list are Unset, and only kAnySubject is Any. For
// example, subject 4 of a ten-item list is Named.
SubjectKind subjectKind(const RowShape& shape, int subject) {
  if (subject < kAnySubject || !shape.subjects.contains(subject)) return SubjectKind::Unset;
  return subject == kAnySubject ? SubjectKind::Any : SubjectKind::Named;
}

ShapeTables::ShapeTables(const RowShape& shape)
    : subjectTexts_(shape.subjects.items.begin(), shape.subjects.items.end()) {
  counts_.reserve(static_cast<size_t>(shape.counts.size()));
  // Every index of the count list is decoded here, so count(index) is valid for exactly the
  // indexes the list contains.
  for (int index = 0; index < shape.counts.size(); ++index) {
    counts_.push_back(decodeCountChoice(shape.counts, index));
  }
}

bool positionMatches(const RowShape& shape, const ShapeTables& tables, const ConditionRow& row,
                     const ChartAnalysis& analysis, PillarCalculator& calculator) {
  const SubjectKind kind = subjectKind(shape, row.subject);
  // Without a named subject the position imposes nothing: "不指定" passes and Unset fails.
  if (kind != SubjectKind::Named) return kind == SubjectKind::Any;
  const std::string& subject = tables.subjectText(row.subject);
  const Position position = positionAt(shape.places, row.position);
  switch (position.place) {
    case Place::Anywhere:
      return true;
    case Place::Slot:
      return slotText(analysis.pillars[position.index], shape.field) == subject;
    case Place::Stems:
      return shape.stemsCount != nullptr && shape.stemsCount(analysis, calculator, subject) != 0;
    case Place::Branches:
      return shape.branchesCount != nullptr &&
             shape.branchesCount(analysis, calculator, subject) != 0;
    case Place::Pillar:
      // A pillar position matches if any of that pillar's three hidden-stem slots shows the
      // subject.
      return anySlotEquals(hiddenSlotsOf(analysis, position.index), shape.field, subject);
    case Place::Invalid:
      break;
  }
  return false;
}

// Mirrors anyCandidate: a named subject is its own candidate, and "不指定"
// has candidates at every valid position.
bool countTriesCandidates(const RowShape& shape, const ConditionRow& row) {
  if (!shape.counts.contains(row.count)) return false;
  switch (subjectKind(shape, row.subject)) {
    case SubjectKind::Unset:
      return false;
    case SubjectKind::Named:
      return true;
    case SubjectKind::Any:
      break;
  }
  // With "不指定", the count test has candidates only when the position is valid, matching the
  // fallthrough in anyCandidate.
  return positionAt(shape.places, row.position).place != Place::Invalid;
}

}  // namespace bazi::rows
