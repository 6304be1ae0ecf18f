#include "index/indexed_rows.h"

#include <span>

#include "analysis/shensha_pillars.h"
#include "conditions/row_shape.h"
#include "conditions/shensha_rows.h"

namespace bazi {
namespace {

using rows::Field;
using rows::PillarCandidates;
using rows::Place;
using rows::Position;
using rows::SubjectKind;

// Room for the texts of one kind: the counts of a chart are one byte per text.
constexpr size_t kDomainSize = 32;

// The distinct texts of one kind (elements, characters or ten gods) as small
// numbers; 0 is the empty text.
class Domain {
 public:
  Domain() { texts_.emplace_back(); }
  uint8_t idOf(std::string_view text) {
    for (size_t k = 0; k < texts_.size(); ++k) {
      if (texts_[k] == text) return static_cast<uint8_t>(k);
    }
    if (texts_.size() == kDomainSize) {
      overflowed_ = true;
      return 0;
    }
    texts_.emplace_back(text);
    return static_cast<uint8_t>(texts_.size() - 1);
  }
  bool overflowed() const { return overflowed_; }

 private:
  std::vector<std::string> texts_;
  bool overflowed_ = false;
};

// How often each text of a domain occurs in some places of a chart, one byte
// per text (a chart has at most twelve places of a kind), eight to a word so
// that the counts of four pillars add up in a few additions.
struct Counts {
  std::array<uint64_t, kDomainSize / 8> words{};

  int at(uint8_t text) const {
    return static_cast<int>((words[text / 8] >> (text % 8 * 8)) & 0xFF);
  }
  void countOne(uint8_t text) { words[text / 8] += uint64_t{1} << (text % 8 * 8); }
};

void add(Counts& to, const Counts& from) {
  for (size_t i = 0; i < to.words.size(); ++i) to.words[i] += from.words[i];
}

// The counts the rows read. The ten gods of the stems come over the three
// stems beside the day stem and over all four.
enum Kind : unsigned {
  StemElements,
  BranchElements,
  HiddenElements,
  StemCharacters,
  BranchCharacters,
  HiddenCharacters,
  StemTenGods3,
  StemTenGods4,
  BranchTenGods,
  HiddenTenGods,
  kKinds
};
constexpr unsigned bit(Kind kind) { return 1u << kind; }

// One text of each place of a pillar shape.
struct ShapeTexts {
  uint8_t stem = 0;
  uint8_t branch = 0;
  std::array<uint8_t, 3> hidden{};
};

struct ShapeCounts {
  Counts stem{};
  Counts branch{};
  Counts hidden{};
};

ShapeCounts countsOf(const ShapeTexts& texts) {
  ShapeCounts counts;
  counts.stem.countOne(texts.stem);
  counts.branch.countOne(texts.branch);
  for (uint8_t id : texts.hidden) counts.hidden.countOne(id);
  return counts;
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

// What the calculator says of every pillar shape, for one state of the swap box.
struct PillarFacts {
  Domain elements, characters, tenGods;
  std::array<ShapeTexts, kPillarShapes> elementTexts, characterTexts;
  std::array<std::array<ShapeTexts, kPillarShapes>, kIndexStems> tenGodTexts;  // [day stem]
  std::array<ShapeCounts, kPillarShapes> elementCounts, characterCounts;
  std::array<std::array<ShapeCounts, kPillarShapes>, kIndexStems> tenGodCounts;

  bool overflowed() const {
    return elements.overflowed() || characters.overflowed() || tenGods.overflowed();
  }
  Domain& domainOf(Field field) {
    return field == Field::Element ? elements : field == Field::TenGod ? tenGods : characters;
  }
};

namespace {

// The hidden stems of a branch as the decomposition splits them: two bytes
// each, and all three empty for a text of any other length.
std::array<std::string, 3> hiddenStemsOf(PillarCalculator& calculator, const std::string& branch) {
  std::string stems;
  calculator.取地支藏干(branch, stems);
  const size_t count =
      stems.size() == 2 || stems.size() == 4 || stems.size() == 6 ? stems.size() / 2 : 0;
  std::array<std::string, 3> split;
  for (size_t k = 0; k < count; ++k) split[k] = stems.substr(2 * k, 2);
  return split;
}

void askCalculator(PillarFacts& facts, PillarCalculator& calculator, bool yinYangSwap) {
  const int swapFlag = yinYangSwap ? 0 : 1;
  std::string text;
  const auto element = [&](const std::string& character) {
    calculator.取干支五行(character, text);
    return facts.elements.idOf(text);
  };
  std::array<std::array<std::string, 3>, kPillarShapes> hidden;
  for (int q = 0; q < kPillarShapes; ++q) {
    const std::string& stem = ChartIndex::stemOf(q);
    const std::string& branch = ChartIndex::branchOf(q);
    hidden[q] = hiddenStemsOf(calculator, branch);
    ShapeTexts& characters = facts.characterTexts[q];
    ShapeTexts& elements = facts.elementTexts[q];
    characters.stem = facts.characters.idOf(stem);
    characters.branch = facts.characters.idOf(branch);
    elements.stem = element(stem);
    elements.branch = element(branch);
    for (size_t j = 0; j < 3; ++j) {
      characters.hidden[j] = facts.characters.idOf(hidden[q][j]);
      elements.hidden[j] = element(hidden[q][j]);
    }
    facts.characterCounts[q] = countsOf(characters);
    facts.elementCounts[q] = countsOf(elements);
  }
  for (int d = 0; d < kIndexStems; ++d) {
    const std::string& dayStem = ChartIndex::stemOf(d * kIndexBranches);
    const auto tenGod = [&](const std::string& character) {
      calculator.取十神关系(dayStem, character, swapFlag, text);
      return facts.tenGods.idOf(text);
    };
    for (int q = 0; q < kPillarShapes; ++q) {
      ShapeTexts& tenGods = facts.tenGodTexts[d][q];
      tenGods.stem = tenGod(ChartIndex::stemOf(q));
      tenGods.branch = tenGod(ChartIndex::branchOf(q));
      for (size_t j = 0; j < 3; ++j) tenGods.hidden[j] = tenGod(hidden[q][j]);
      facts.tenGodCounts[d][q] = countsOf(tenGods);
    }
  }
}

// One chart as the rows read it: its pillars, and the counts the rows ask
// for, each summed over the four pillars when first asked (a chart usually
// fails a row long before every count is read).
struct ChartFacts {
  const PillarFacts& facts;
  std::array<uint8_t, 4> shapes;
  int dayStem;
  mutable unsigned ready = 0;
  mutable std::array<Counts, kKinds> counts;

  const ShapeTexts& textsOf(Field field, size_t pillar) const {
    const uint8_t q = shapes[pillar];
    switch (field) {
      case Field::Element:
        return facts.elementTexts[q];
      case Field::Character:
        return facts.characterTexts[q];
      case Field::TenGod:
        break;
    }
    return facts.tenGodTexts[static_cast<size_t>(dayStem)][q];
  }
  // Slot i in chart order: year stem, year branch, … hour branch.
  uint8_t slotText(Field field, int slot) const {
    const ShapeTexts& texts = textsOf(field, static_cast<size_t>(slot / 2));
    return slot % 2 == 0 ? texts.stem : texts.branch;
  }
  int count(Kind kind, uint8_t text) const {
    if ((ready & bit(kind)) == 0) sum(kind);
    return counts[kind].at(text);
  }
  // A count the calculator takes over joined texts: the empty text never occurs.
  int occurrences(Kind kind, uint8_t text) const { return text == 0 ? 0 : count(kind, text); }

 private:
  const ShapeCounts& tenGods(size_t k) const {
    return facts.tenGodCounts[static_cast<size_t>(dayStem)][shapes[k]];
  }
  const Counts& pillarCounts(Kind kind, size_t k) const {
    static const Counts none;
    switch (kind) {
      case StemElements:
        return facts.elementCounts[shapes[k]].stem;
      case BranchElements:
        return facts.elementCounts[shapes[k]].branch;
      case HiddenElements:
        return facts.elementCounts[shapes[k]].hidden;
      case StemCharacters:
        return facts.characterCounts[shapes[k]].stem;
      case BranchCharacters:
        return facts.characterCounts[shapes[k]].branch;
      case HiddenCharacters:
        return facts.characterCounts[shapes[k]].hidden;
      case StemTenGods3:
        return k == 2 ? none : tenGods(k).stem;  // never the day stem itself
      case StemTenGods4:
        return tenGods(k).stem;
      case BranchTenGods:
        return tenGods(k).branch;
      case HiddenTenGods:
      case kKinds:
        break;
    }
    return tenGods(k).hidden;
  }
  void sum(Kind kind) const {
    Counts& total = counts[kind];
    total = pillarCounts(kind, 0);
    for (size_t k = 1; k < 4; ++k) add(total, pillarCounts(kind, k));
    ready |= bit(kind);
  }
};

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
  std::vector<uint8_t> everySubject;  // the candidates of "不指定" at "不固定"
  std::string shensha;                // group H: the subject as the calculator takes it
  int shenshaItem = 0;                // and as its ShenshaList item

  bool holds(const ChartFacts& c) const {
    if (kind == SubjectKind::Unset) return false;
    if (kind == SubjectKind::Named && !positionHolds(c)) return false;
    if (!countValid) return false;
    return kind == SubjectKind::Named ? settles(c, subject) : anyCandidateSettles(c);
  }

 private:
  // countHolds, where the compiler sees it.
  bool countHeld(int count) const {
    switch (wanted.form) {
      case CountForm::Exactly:
        return count == wanted.n;
      case CountForm::NotEqual:
        return count != wanted.n;
      case CountForm::AtLeast:
        return count >= wanted.n;
      case CountForm::AtMost:
        return count <= wanted.n;
    }
    return false;
  }

  // The count the group's count test compares with the count choice.
  int countOf(const ChartFacts& c, uint8_t text) const {
    switch (group) {
      case Group::A:
        return c.count(StemElements, text) + c.count(BranchElements, text);
      case Group::B:
        return c.count(HiddenElements, text);
      case Group::C:
        return c.occurrences(StemCharacters, text);
      case Group::D:
        return c.occurrences(BranchCharacters, text);
      case Group::E:
        return c.occurrences(HiddenCharacters, text);
      case Group::F:
        return c.count(StemTenGods3, text) + c.count(BranchTenGods, text);
      case Group::G:
        return c.count(HiddenTenGods, text);
      case Group::H:
        break;
    }
    return -1;
  }

  bool revealHolds(const ChartFacts& c, uint8_t text) const {
    switch (group) {
      case Group::A:
        return rows::revealHolds(row.reveal, c.count(StemElements, text),
                                 c.count(HiddenElements, text));
      case Group::B:
        return !row.notRevealed || c.count(StemElements, text) == 0;
      case Group::C:
        return !row.noHiddenStem || c.occurrences(HiddenCharacters, text) == 0;
      case Group::D:
        return true;
      case Group::E:
        return !row.notRevealed || c.occurrences(StemCharacters, text) == 0;
      case Group::F:
        return rows::revealHolds(row.reveal, c.count(StemTenGods3, text),
                                 c.count(HiddenTenGods, text));
      case Group::G:
        return !row.notRevealed || c.occurrences(StemTenGods4, text) == 0;
      case Group::H:
        break;
    }
    return false;
  }

  bool settles(const ChartFacts& c, uint8_t text) const {
    return countHeld(countOf(c, text)) && revealHolds(c, text);
  }

  // The first candidate whose count holds is the settled one; its reveal decides.
  bool anyCandidateSettles(const ChartFacts& c) const {
    const auto first = [&](auto texts) {
      for (uint8_t text : texts) {
        if (countHeld(countOf(c, text))) return revealHolds(c, text);
      }
      return false;
    };
    const Field field = shape.field;
    switch (position.place) {
      case Place::Anywhere:
        return first(std::span<const uint8_t>(everySubject));
      case Place::Slot:
        return first(std::array{c.slotText(field, position.index)});
      case Place::Stems:
        return first(std::array{c.slotText(field, 0), c.slotText(field, 2), c.slotText(field, 4),
                                c.slotText(field, 6)});
      case Place::Branches:
        return first(std::array{c.slotText(field, 1), c.slotText(field, 3), c.slotText(field, 5),
                                c.slotText(field, 7)});
      case Place::Pillar:
        if (shape.pillarCandidates == PillarCandidates::Stem) {
          return first(std::array{c.slotText(field, 2 * position.index)});
        }
        return first(c.textsOf(field, static_cast<size_t>(position.index)).hidden);
      case Place::Invalid:
        break;
    }
    return false;
  }

  bool positionHolds(const ChartFacts& c) const {
    switch (position.place) {
      case Place::Anywhere:
        return true;
      case Place::Slot:
        return c.slotText(shape.field, position.index) == subject;
      case Place::Stems:
        if (group == Group::A) return c.count(StemElements, subject) != 0;
        return group == Group::F && c.count(StemTenGods3, subject) != 0;
      case Place::Branches:
        if (group == Group::A) return c.count(BranchElements, subject) != 0;
        return group == Group::F && c.count(BranchTenGods, subject) != 0;
      case Place::Pillar:
        for (uint8_t text : c.textsOf(shape.field, static_cast<size_t>(position.index)).hidden) {
          if (text == subject) return true;
        }
        return false;
      case Place::Invalid:
        break;
    }
    return false;
  }
};

namespace {

CompiledRow compile(Group group, const ConditionRow& row, PillarFacts& facts) {
  CompiledRow compiled;
  compiled.group = group;
  compiled.row = row;
  compiled.shape = shapeOf(group);
  const GroupInfo& info = groupInfo(group);
  if (group == Group::H) {
    if (row.subject >= 1 && row.subject <= ChartShensha::kCount) {
      compiled.shensha = std::string(ShenshaList.items[static_cast<size_t>(row.subject)]);
      compiled.shenshaItem = row.subject;
    }
    return compiled;
  }
  Domain& domain = facts.domainOf(compiled.shape.field);
  if (row.subject >= 1 && info.subjects.contains(row.subject)) {
    compiled.kind = row.subject == 1 ? SubjectKind::Any : SubjectKind::Named;
    compiled.subject = domain.idOf(info.subjects.items[static_cast<size_t>(row.subject)]);
  }
  compiled.position = rows::positionAt(compiled.shape.places, row.position);
  compiled.countValid = info.counts.contains(row.count);
  if (compiled.countValid) compiled.wanted = decodeCountChoice(info.counts, row.count);
  for (std::string_view item : info.subjects.items.subspan(2)) {
    compiled.everySubject.push_back(domain.idOf(item));
  }
  return compiled;
}

// The shensha of one chart as its shensha rows ask for them. With one
// shensha row in the panel that row asks for its own shensha alone; with
// several, the first row the chart reaches asks for all thirteen in one call
// and the chart's other rows read that answer.
class ShenshaAnswers {
 public:
  ShenshaAnswers(const IndexedChart& chart, const std::string& gender, PillarCalculator& calculator,
                 bool severalRows)
      : chart_(chart), gender_(gender), calculator_(calculator), severalRows_(severalRows) {}

  PillarSet of(const CompiledRow& row) {
    if (!severalRows_) {
      const int pillars = calculator_.取神煞柱位(characters(), gender_, row.shensha);
      return PillarSet(static_cast<unsigned>(pillars) & 0xFu);  // only pillar bits answer
    }
    if (!asked_) {
      all_ = allShenshaPillars(calculator_, characters(), gender_);
      asked_ = true;
    }
    return all_.of(row.shenshaItem);
  }

 private:
  std::array<const std::string*, 8> characters() const {
    std::array<const std::string*, 8> characters{};
    for (size_t k = 0; k < 4; ++k) {
      characters[2 * k] = &ChartIndex::stemOf(chart_.pillars[k]);
      characters[2 * k + 1] = &ChartIndex::branchOf(chart_.pillars[k]);
    }
    return characters;
  }

  const IndexedChart& chart_;
  const std::string& gender_;
  PillarCalculator& calculator_;
  bool severalRows_;
  bool asked_ = false;
  ChartShensha all_;
};

bool shenshaHolds(const CompiledRow& compiled, ShenshaAnswers& shensha) {
  if (compiled.shensha.empty()) return false;
  const PillarSet carriers = shensha.of(compiled);
  return shensha_rows::positionMatches(compiled.row, carriers) &&
         shensha_rows::countMatches(compiled.row, carriers);
}

}  // namespace

IndexedRows::IndexedRows(const ConditionPanel& panel, PillarCalculator& calculator)
    : facts_(std::make_unique<PillarFacts>()) {
  std::vector<CompiledRow> shensha;
  for (Group group : kEvaluatedGroups) {
    for (int k = 1; k <= groupInfo(group).rowCount; ++k) {
      const ConditionRow& row = panel.row(group, k);
      if (row.subject == 0) continue;
      (group == Group::H ? shensha : rows_).push_back(compile(group, row, *facts_));
    }
  }
  for (const CompiledRow& row : shensha) shenshaRows_ += row.shensha.empty() ? 0 : 1;
  for (CompiledRow& row : shensha) rows_.push_back(std::move(row));
  rowCount_ = static_cast<int>(rows_.size());
  if (rows_.empty()) return;
  askCalculator(*facts_, calculator, panel.yinYangSwap);
  usable_ = !facts_->overflowed();
}

IndexedRows::~IndexedRows() = default;

bool IndexedRows::allHold(const IndexedChart& chart, const std::string& gender,
                          PillarCalculator& calculator) const {
  const ChartFacts facts{*facts_, chart.pillars, chart.pillars[2] / kIndexBranches, 0, {}};
  ShenshaAnswers shensha(chart, gender, calculator, shenshaRows_ > 1);
  for (const CompiledRow& row : rows_) {
    if (row.group == Group::H ? !shenshaHolds(row, shensha) : !row.holds(facts)) {
      return false;
    }
  }
  return true;
}

uint64_t IndexedRows::holdingRows(const IndexedChart& chart, const std::string& gender,
                                  PillarCalculator& calculator) const {
  const ChartFacts facts{*facts_, chart.pillars, chart.pillars[2] / kIndexBranches, 0, {}};
  ShenshaAnswers shensha(chart, gender, calculator, shenshaRows_ > 1);
  uint64_t holding = 0;
  for (size_t i = 0; i < rows_.size(); ++i) {
    const CompiledRow& row = rows_[i];
    if (row.group == Group::H ? shenshaHolds(row, shensha) : row.holds(facts)) {
      holding |= uint64_t{1} << i;
    }
  }
  return holding;
}

}  // namespace bazi
