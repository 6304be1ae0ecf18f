#include "index/indexed_rows.h"

#include <algorithm>
#include <span>

#include "analysis/shensha_pillars.h"
#include "conditions/row_rules.h"
#include "conditions/row_shape.h"
#include "conditions/shensha_rows.h"
#include "index/indexed_chart_reader.h"
#include "index/pillar_shapes.h"
#include "index/shape_tables.h"

namespace bazi {
namespace {

using rows::PillarCandidates;
using rows::Place;
using rows::Position;
using rows::SubjectKind;

// The counts a group's count test adds up: one tally, or two.
struct CountSource {
  Tally first;
  std::optional<Tally> second = std::nullopt;
};

CountSource countSourceOf(Group group) {
  switch (group) {
    case Group::A:
      return {Tally::StemElements, Tally::BranchElements};
    case Group::B:
      return {Tally::HiddenElements};
    case Group::C:
      return {Tally::StemCharacters};
    case Group::D:
      return {Tally::BranchCharacters};
    case Group::E:
      return {Tally::HiddenCharacters};
    case Group::F:
      return {Tally::StemTenGods, Tally::BranchTenGods};
    case Group::G:
    case Group::H:
      break;
  }
  return {Tally::HiddenTenGods};
}

struct GroupShape {
  std::span<const Position> places;
  Field field;
  PillarCandidates pillarCandidates = PillarCandidates::HiddenStems;
};

GroupShape shapeOf(Group group) {
  switch (group) {
    case Group::A:
      return {rows::kChartPlaces, Field::Element};
    case Group::B:
      return {rows::kPillarPlaces, Field::Element};
    case Group::C:
      return {rows::kStemPlaces, Field::Character};
    case Group::D:
      return {rows::kBranchPlaces, Field::Character};
    case Group::E:
      return {rows::kPillarPlaces, Field::Character};
    case Group::F:
      return {rows::kTenGodPlaces, Field::TenGod};
    case Group::G:
      return {rows::kPillarPlaces, Field::TenGod, PillarCandidates::Stem};
    case Group::H:
      break;
  }
  return {{}, Field::Character};
}

}  // namespace

struct CompiledRow {
  Group group = Group::A;
  ConditionRow row;
  GroupShape shape{{}, Field::Character};
  SubjectKind kind = SubjectKind::Unset;
  uint8_t subject = 0;
  Position position{Place::Invalid};
  bool countValid = false;
  DecodedCount wanted{};
  CountSource source{Tally::HiddenTenGods};
  std::vector<uint8_t> everySubject;  // the candidates of "不指定" at "不固定"
  // The same candidates as the high bit of their byte in a chart's counts,
  // when their ids rise in list order: the first whose count holds is then the
  // lowest id found in a few word operations.
  CandidateBytes candidateBytes;
  // The row as the rules table gives it, once its group is there.
  std::optional<PlannedRow<IndexedChartReader>> planned;

  bool holds(const IndexedChartReader& c) const {
    if (planned) return rowHolds(*planned, c);
    if (group == Group::H) return shenshaHolds(c);
    if (kind == SubjectKind::Unset) return false;
    if (kind == SubjectKind::Named && !positionHolds(c)) return false;
    if (!countValid) return false;
    return kind == SubjectKind::Named ? settles(c, subject) : anyCandidateSettles(c);
  }

 private:
  bool shenshaHolds(const IndexedChartReader& c) const {
    if (row.subject < 1 || row.subject > ChartShensha::kCount) return false;
    const PillarSet carriers = c.pillarsWith(PillarQuestion::Shensha, row.subject);
    return shensha_rows::positionMatches(row, carriers) &&
           shensha_rows::countMatches(row, carriers);
  }

  // The count the group's count test compares with the count choice.
  int countOf(const IndexedChartReader& c, uint8_t text) const {
    const int n = c.count(source.first, text);
    return source.second ? n + c.count(*source.second, text) : n;
  }

  bool revealHolds(const IndexedChartReader& c, uint8_t text) const {
    switch (group) {
      case Group::A:
        return rows::revealHolds(row.reveal, c.count(Tally::StemElements, text),
                                 c.count(Tally::HiddenElements, text));
      case Group::B:
        return !row.notRevealed || c.count(Tally::StemElements, text) == 0;
      case Group::C:
        return !row.noHiddenStem || c.count(Tally::HiddenCharacters, text) == 0;
      case Group::D:
        return true;
      case Group::E:
        return !row.notRevealed || c.count(Tally::StemCharacters, text) == 0;
      case Group::F:
        return rows::revealHolds(row.reveal, c.count(Tally::StemTenGods, text),
                                 c.count(Tally::HiddenTenGods, text));
      case Group::G:
        return !row.notRevealed || c.count(Tally::JoinedStemTenGods, text) == 0;
      case Group::H:
        break;
    }
    return false;
  }

  bool settles(const IndexedChartReader& c, uint8_t text) const {
    return countHolds(wanted.form, wanted.n, countOf(c, text)) && revealHolds(c, text);
  }

  // The first candidate whose count holds is the settled one; its reveal decides.
  bool anyCandidateSettles(const IndexedChartReader& c) const {
    const auto first = [&](auto texts) {
      for (uint8_t text : texts) {
        if (countHolds(wanted.form, wanted.n, countOf(c, text))) return revealHolds(c, text);
      }
      return false;
    };
    const Field field = shape.field;
    switch (position.place) {
      case Place::Anywhere:
        if (candidateBytes.usable) {
          const auto found =
              c.firstListedHolding(candidateBytes, source.first, source.second, wanted);
          return found && revealHolds(c, *found);
        }
        return first(std::span<const uint8_t>(everySubject));
      case Place::Slot:
        return first(std::array{c.pillarText(field, position.index)});
      case Place::Stems:
        return first(std::array{c.pillarText(field, 0), c.pillarText(field, 2),
                                c.pillarText(field, 4), c.pillarText(field, 6)});
      case Place::Branches:
        return first(std::array{c.pillarText(field, 1), c.pillarText(field, 3),
                                c.pillarText(field, 5), c.pillarText(field, 7)});
      case Place::Pillar:
        if (shape.pillarCandidates == PillarCandidates::Stem) {
          return first(std::array{c.pillarText(field, 2 * position.index)});
        }
        return first(std::array{c.hiddenText(field, 3 * position.index),
                                c.hiddenText(field, 3 * position.index + 1),
                                c.hiddenText(field, 3 * position.index + 2)});
      case Place::Invalid:
        break;
    }
    return false;
  }

  bool positionHolds(const IndexedChartReader& c) const {
    switch (position.place) {
      case Place::Anywhere:
        return true;
      case Place::Slot:
        return c.pillarText(shape.field, position.index) == subject;
      case Place::Stems:
        if (group == Group::A) return c.count(Tally::StemElements, subject) != 0;
        return group == Group::F && c.count(Tally::StemTenGods, subject) != 0;
      case Place::Branches:
        if (group == Group::A) return c.count(Tally::BranchElements, subject) != 0;
        return group == Group::F && c.count(Tally::BranchTenGods, subject) != 0;
      case Place::Pillar:
        for (int k = 0; k < 3; ++k) {
          if (c.hiddenText(shape.field, 3 * position.index + k) == subject) return true;
        }
        return false;
      case Place::Invalid:
        break;
    }
    return false;
  }
};

namespace {

bool candidatesByBytes(const CompiledRow& compiled) {
  return compiled.wanted.n >= 0 && compiled.wanted.n <= 127;
}

CompiledRow compile(Group group, const ConditionRow& row, const ShapeTables& tables) {
  CompiledRow compiled;
  compiled.group = group;
  compiled.row = row;
  const GroupRules& rules = rulesOf(group);
  if (rules.text != nullptr || rules.pillars != nullptr) {
    compiled.planned = planRow<IndexedChartReader>(
        group, 0, row, [&](Field field, const ChoiceList& list, int index) {
          return tables.idOf(field, list.items[static_cast<size_t>(index)]);
        });
    return compiled;
  }
  if (group == Group::H) return compiled;
  compiled.shape = shapeOf(group);
  const GroupInfo& info = groupInfo(group);
  const Field field = compiled.shape.field;
  if (row.subject >= 1 && info.subjects.contains(row.subject)) {
    compiled.kind = row.subject == 1 ? SubjectKind::Any : SubjectKind::Named;
    compiled.subject = tables.idOf(field, info.subjects.items[static_cast<size_t>(row.subject)]);
  }
  compiled.position = rows::positionAt(compiled.shape.places, row.position);
  compiled.countValid = info.counts.contains(row.count);
  if (compiled.countValid) compiled.wanted = decodeCountChoice(info.counts, row.count);
  for (std::string_view item : info.subjects.items.subspan(2)) {
    compiled.everySubject.push_back(tables.idOf(field, item));
  }
  compiled.source = countSourceOf(group);
  if (candidatesByBytes(compiled))
    compiled.candidateBytes = candidateBytesOf(compiled.everySubject);
  return compiled;
}

// The subjects of every group take their numbers first, in list order, so that
// the candidates of "不指定" rise with their numbers.
std::vector<FieldTexts> subjectsInListOrder() {
  std::vector<FieldTexts> texts;
  for (Group group : kEvaluatedGroups) {
    if (group == Group::H) continue;
    texts.push_back({shapeOf(group).field, groupInfo(group).subjects.items.subspan(2)});
  }
  return texts;
}

}  // namespace

IndexedRows::IndexedRows(const ConditionPanel& panel, PillarCalculator& calculator) {
  std::vector<std::pair<Group, ConditionRow>> shensha;
  std::vector<std::pair<Group, ConditionRow>> set;
  for (Group group : kEvaluatedGroups) {
    for (int k = 1; k <= groupInfo(group).rowCount; ++k) {
      const ConditionRow& row = panel.row(group, k);
      if (row.subject == 0) continue;
      (group == Group::H ? shensha : set).emplace_back(group, row);
    }
  }
  for (const auto& [group, row] : shensha) {
    shenshaRows_ += row.subject >= 1 && row.subject <= ChartShensha::kCount ? 1 : 0;
  }
  set.insert(set.end(), shensha.begin(), shensha.end());
  rowCount_ = static_cast<int>(set.size());
  if (set.empty()) return;
  // Too large for the stack of a counting thread.
  const auto shapes = std::make_unique<const PillarShapes>(calculator, panel.yinYangSwap);
  const std::vector<FieldTexts> subjects = subjectsInListOrder();
  tables_ = std::make_unique<const ShapeTables>(*shapes, subjects);
  for (const auto& [group, row] : set) rows_.push_back(compile(group, row, *tables_));
  usable_ = tables_->usable();
}

IndexedRows::~IndexedRows() = default;

bool IndexedRows::allHold(const IndexedChart& chart, const std::string& gender,
                          PillarCalculator& calculator) const {
  const IndexedChartReader reader(*tables_, chart.pillars, gender, calculator, shenshaRows_ > 1);
  for (const CompiledRow& row : rows_) {
    if (!row.holds(reader)) return false;
  }
  return true;
}

uint64_t IndexedRows::holdingRows(const IndexedChart& chart, const std::string& gender,
                                  PillarCalculator& calculator) const {
  const IndexedChartReader reader(*tables_, chart.pillars, gender, calculator, shenshaRows_ > 1);
  uint64_t holding = 0;
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].holds(reader)) holding |= uint64_t{1} << i;
  }
  return holding;
}

}  // namespace bazi
