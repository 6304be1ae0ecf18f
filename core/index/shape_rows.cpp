#include "index/shape_rows.h"

#include <bit>

namespace bazi {
namespace {

using Reader = IndexedChartReader;

// What a pillar adds to `tally`'s count of `subject`, as the reader sums it.
template <class Sum>
void addTally(Sum& sum, const ShapeTables& tables, Tally tally, uint8_t subject) {
  if (Reader::joined(tally) && subject == 0) return;  // the empty text is never found
  const Reader::Places places = Reader::placesOf(tally);
  const auto member = Reader::countsAt(places);
  for (size_t d = 0; d < kChartStems; ++d) {
    const ShapeCounts* counts = tables.counts(fieldOf(tally), static_cast<int>(d));
    for (size_t p = 0; p < 4; ++p) {
      if (places == Reader::Places::StemBesideDay && p == 2) continue;  // never the day stem
      for (size_t s = 0; s < sum[p][d].size(); ++s) {
        sum[p][d][s] = static_cast<uint8_t>(sum[p][d][s] + (counts[s].*member).at(subject));
      }
    }
  }
}

// Whether the text at `slot` (a pillar slot, or with `hidden` any hidden stem
// of pillar `slot`) of each shape is `subject`, under each day stem; never of
// a pillar the chart does not give.
template <class Sum>
void markText(Sum& table, const ShapeTables& tables, Field field, int slot, bool hidden,
              uint8_t subject) {
  const size_t pillar = static_cast<size_t>(hidden ? slot : slot / 2);
  for (size_t d = 0; d < kChartStems; ++d) {
    const ShapeTextIds* ids = tables.textIds(field, static_cast<int>(d));
    for (size_t s = 0; s < kPillarShapes; ++s) {
      bool same = false;
      if (hidden) {
        for (uint8_t id : ids[s].hidden) same = same || id == subject;
      } else {
        same = (slot % 2 == 0 ? ids[s].stem : ids[s].branch) == subject;
      }
      table[pillar][d][s] = same ? 1 : 0;
    }
  }
}

}  // namespace

std::optional<ShapeRow> ShapeRow::of(const PlannedRow<IndexedChartReader>& planned,
                                     const ShapeTables& tables, const PillarRelations* relations,
                                     PillarCalculator& calculator) {
  if (planned.kind != SubjectKind::Named || !planned.wanted) return std::nullopt;
  const GroupRules& rules = rulesOf(planned.group);
  ShapeRow row;
  row.wanted_ = *planned.wanted;
  const Position position = planned.position;
  if (rules.form == RuleForm::Pillars && rules.pillars.marked == Marked::Pillars &&
      rules.pillars.question == PillarQuestion::Shensha) {
    const int item = planned.row.subject;
    if (item < 1 || item > ChartShensha::kCount) return std::nullopt;
    if (position.place != Place::Anywhere && position.place != Place::Pillar) return std::nullopt;
    row.form_ = Form::Shensha;
    row.shenshaPillar_ = position.place == Place::Pillar ? position.index : -1;
    auto question = std::make_shared<ShenshaQuestion>();
    question->calculator = &calculator;
    question->name = std::string(ShenshaList.items[static_cast<size_t>(item)]);
    for (size_t shape = 0; shape < kShapes; ++shape) {
      question->stems[shape] = &stemTextOf(static_cast<int>(shape));
      question->branches[shape] = &branchTextOf(static_cast<int>(shape));
    }
    row.shensha_ = std::move(question);
    return row;
  }
  if (rules.form == RuleForm::Pillars && rules.pillars.marked == Marked::Relations) {
    const int kind = planned.row.subject;
    const int element = planned.row.element;
    if (relations == nullptr || kind < 1 || kind > kRelationItems) return std::nullopt;
    if (((relations->kindsOfTriples() >> (kind - 1)) & 1u) != 0) return std::nullopt;
    if (position.place != Place::Anywhere && position.place != Place::Instances) {
      return std::nullopt;
    }
    row.form_ = Form::Relation;
    row.instances_ = position.place == Place::Instances ? static_cast<unsigned>(position.index) : 0;
    auto made = std::make_shared<RelationTables>();
    std::array<int, kShapes> sixty{};
    for (size_t s = 0; s < kShapes; ++s) {
      const int shape = static_cast<int>(s);
      sixty[s] = s < kPillarShapes
                     ? PillarRelations::pillarOf(shape / kChartBranches, shape % kChartBranches)
                     : -1;
      made->ofTheCycle[s] = sixty[s] >= 0 ? 1 : s == kUnknownPillar ? 2 : 0;
    }
    for (size_t a = 0; a < kShapes; ++a) {
      for (size_t b = 0; b < kShapes; ++b) {
        bool forms = false;
        if (sixty[a] >= 0 && sixty[b] >= 0) {
          const uint16_t id = relations->pairId(sixty[a], sixty[b]);
          forms = ((relations->kindsFormed(id) >> (kind - 1)) & 1u) != 0 &&
                  (element == 0 || relations->answer(id).elementOf(kind) == element);
        }
        made->forms[a][b] = forms ? 1 : 0;
      }
    }
    row.relation_ = std::move(made);
    return row;
  }
  if (rules.form != RuleForm::Text) return std::nullopt;
  const TextRules& text = rules.text;
  const uint8_t subject = planned.subject;
  auto made = std::make_shared<TextTables>();
  switch (position.place) {
    case Place::Anywhere:
      break;
    case Place::Slot:
    case Place::Pillar:
      row.position_ = PositionTest::OnePillar;
      row.pillar_ = position.place == Place::Slot ? position.index / 2 : position.index;
      markText(made->position, tables, text.field, position.index, position.place == Place::Pillar,
               subject);
      break;
    case Place::Stems:
    case Place::Branches: {
      const std::optional<Tally> over =
          position.place == Place::Stems ? text.onStems : text.onBranches;
      if (!over) return std::nullopt;
      row.position_ = PositionTest::NotZero;
      addTally(made->position, tables, *over, subject);
      break;
    }
    case Place::Instances:
    case Place::Invalid:
      return std::nullopt;
  }
  addTally(made->count, tables, text.counted, subject);
  if (text.alsoCounted) addTally(made->count, tables, *text.alsoCounted, subject);
  switch (text.reveal.kind) {
    case RevealKind::None:
      break;
    case RevealKind::Radios:
      row.reveal_ = RevealTest::Radios;
      row.option_ = planned.row.reveal;
      addTally(made->revealFirst, tables, text.counted, subject);
      if (row.option_ == RevealOption::Floating || row.option_ == RevealOption::Rooted) {
        addTally(made->revealSecond, tables, text.reveal.tally, subject);
      }
      break;
    case RevealKind::Absent:
      if (planned.row.*text.reveal.flag) {
        row.reveal_ = RevealTest::Absent;
        addTally(made->revealSecond, tables, text.reveal.tally, subject);
      }
      break;
  }
  row.text_ = std::move(made);
  return row;
}

bool ShapeRow::textHolds(const std::array<uint8_t, 4>& shapes) const {
  const TextTables& t = *text_;
  const int day = dayStemOf(shapes);
  const auto d = static_cast<size_t>(day);
  if (position_ == PositionTest::OnePillar) {
    const auto p = static_cast<size_t>(pillar_);
    if (t.position[p][d][shapes[p]] == 0) return false;
  } else if (position_ == PositionTest::NotZero && sum(t.position, day, shapes) == 0) {
    return false;
  }
  if (!countHolds(wanted_.form, wanted_.n, sum(t.count, day, shapes))) return false;
  switch (reveal_) {
    case RevealTest::None:
      return true;
    case RevealTest::Radios:
      return revealHolds(option_, sum(t.revealFirst, day, shapes),
                         sum(t.revealSecond, day, shapes));
    case RevealTest::Absent:
      return sum(t.revealSecond, day, shapes) == 0;
  }
  return false;
}

// A chart has relations only when every pillar it gives is of the cycle; a
// pair with an unknown hour forms nothing.
bool ShapeRow::relationHolds(const std::array<uint8_t, 4>& shapes) const {
  const RelationTables& t = *relation_;
  const auto& cycle = t.ofTheCycle;
  unsigned marked = 0;
  if (cycle[shapes[0]] == 1 && cycle[shapes[1]] == 1 && cycle[shapes[2]] == 1 &&
      cycle[shapes[3]] != 0) {
    const auto& f = t.forms;
    marked = static_cast<unsigned>(f[shapes[0]][shapes[1]]) |
             static_cast<unsigned>(f[shapes[0]][shapes[2]]) << 1 |
             static_cast<unsigned>(f[shapes[0]][shapes[3]]) << 2 |
             static_cast<unsigned>(f[shapes[1]][shapes[2]]) << 3 |
             static_cast<unsigned>(f[shapes[1]][shapes[3]]) << 4 |
             static_cast<unsigned>(f[shapes[2]][shapes[3]]) << 5;
  }
  if (instances_ != 0 && (marked & instances_) == 0) return false;
  return countHolds(wanted_.form, wanted_.n, bitsSet(marked));
}

// As the reader asks for one star, with the chart's characters (empty where
// the chart gives none).
bool ShapeRow::shenshaHolds(const std::array<uint8_t, 4>& shapes, const std::string& gender) const {
  const ShenshaQuestion& question = *shensha_;
  std::array<const std::string*, 8> characters{};
  for (size_t p = 0; p < 4; ++p) {
    characters[2 * p] = question.stems[shapes[p]];
    characters[2 * p + 1] = question.branches[shapes[p]];
  }
  const auto marked =
      static_cast<unsigned>(question.calculator->取神煞柱位(characters, gender, question.name)) &
      0xFu;  // only pillar bits answer
  if (shenshaPillar_ >= 0 && ((marked >> shenshaPillar_) & 1u) == 0) return false;
  return countHolds(wanted_.form, wanted_.n, bitsSet(marked));
}

}  // namespace bazi
