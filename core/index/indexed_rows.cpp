#include "index/indexed_rows.h"

#include <algorithm>
#include <bit>
#include <span>

#include "analysis/shensha_pillars.h"
#include "conditions/row_shape.h"
#include "conditions/shensha_rows.h"
#include "index/pillar_shapes.h"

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
  // The words of a chart's counts that the ids fill.
  uint8_t wordsUsed() const { return static_cast<uint8_t>((texts_.size() + 7) / 8); }

 private:
  std::vector<std::string> texts_;
  bool overflowed_ = false;
};

// How often each text of a domain occurs in some places of a chart, one byte
// per text (a chart has at most twelve places of a kind), eight to a word so
// that the counts of four pillars add up in a few additions. Left
// uninitialised unless asked for with {}: a chart's counts are written whole
// before they are read.
struct Counts {
  std::array<uint64_t, kDomainSize / 8> words;

  int at(uint8_t text) const {
    return static_cast<int>((words[text / 8] >> (text % 8 * 8)) & 0xFF);
  }
  void countOne(uint8_t text) { words[text / 8] += uint64_t{1} << (text % 8 * 8); }
};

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

// The text of each place of a pillar shape, as a number of its domain.
struct ShapeIds {
  uint8_t stem = 0;
  uint8_t branch = 0;
  std::array<uint8_t, 3> hidden{};
};

struct ShapeCounts {
  Counts stem{};
  Counts branch{};
  Counts hidden{};
};

// The counts a group's count test adds up: one kind, or two (`second` is then
// not kKinds). Groups C, D and E count over the calculator's joined texts, in
// which the empty text never occurs.
struct CountSource {
  Kind first;
  Kind second = kKinds;
  bool emptyNeverOccurs = false;
};

CountSource countSourceOf(Group group) {
  switch (group) {
    case Group::A:
      return {StemElements, BranchElements};
    case Group::B:
      return {HiddenElements};
    case Group::C:
      return {StemCharacters, kKinds, true};
    case Group::D:
      return {BranchCharacters, kKinds, true};
    case Group::E:
      return {HiddenCharacters, kKinds, true};
    case Group::F:
      return {StemTenGods3, BranchTenGods};
    case Group::G:
    case Group::H:
      break;
  }
  return {HiddenTenGods};
}

ShapeCounts countsOf(const ShapeIds& texts) {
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
  std::array<ShapeIds, kPillarShapes> elementTexts, characterTexts;
  std::array<std::array<ShapeIds, kPillarShapes>, kIndexStems> tenGodTexts;  // [day stem]
  std::array<ShapeCounts, kPillarShapes> elementCounts, characterCounts;
  std::array<std::array<ShapeCounts, kPillarShapes>, kIndexStems> tenGodCounts;

  bool overflowed() const {
    return elements.overflowed() || characters.overflowed() || tenGods.overflowed();
  }
  Domain& domainOf(Field field) {
    return field == Field::Element ? elements : field == Field::TenGod ? tenGods : characters;
  }

  // How many words of each kind's counts a chart sums: those its domain's ids
  // fill, so that no word is added that no row reads.
  std::array<uint8_t, kKinds> wordsSummed{};
  void takeWordsSummed() {
    for (unsigned kind = 0; kind < kKinds; ++kind) {
      const Domain& domain = kind <= HiddenElements     ? elements
                             : kind <= HiddenCharacters ? characters
                                                        : tenGods;
      wordsSummed[kind] = domain.wordsUsed();
    }
  }
};

namespace {

// The texts of every shape as numbers of `domain`. The stem's text of a shape
// is that of its stem alone, the others those of its branch, so each is
// looked up once per character.
template <class TextsOf>
void takeIds(Domain& domain, TextsOf textsOf, std::array<ShapeIds, kPillarShapes>& ids,
             std::array<ShapeCounts, kPillarShapes>& counts) {
  std::array<uint8_t, kIndexStems> stems{};
  std::array<ShapeIds, kIndexBranches> branches{};
  for (int s = 0; s < kIndexStems; ++s) stems[s] = domain.idOf(textsOf(s * kIndexBranches).stem);
  for (int b = 0; b < kIndexBranches; ++b) {
    const ShapeTexts& texts = textsOf(b);
    branches[b].branch = domain.idOf(texts.branch);
    for (size_t k = 0; k < 3; ++k) branches[b].hidden[k] = domain.idOf(texts.hidden[k]);
  }
  for (int q = 0; q < kPillarShapes; ++q) {
    ids[q] = branches[q % kIndexBranches];
    ids[q].stem = stems[q / kIndexBranches];
    counts[q] = countsOf(ids[q]);
  }
}

// The calculator's texts of every pillar shape as the numbers the rows compare.
void takeShapes(PillarFacts& facts, const PillarShapes& shapes) {
  takeIds(
      facts.characters, [&](int q) -> const ShapeTexts& { return shapes.characters(q); },
      facts.characterTexts, facts.characterCounts);
  takeIds(
      facts.elements, [&](int q) -> const ShapeTexts& { return shapes.elements(q); },
      facts.elementTexts, facts.elementCounts);
  for (int d = 0; d < kIndexStems; ++d) {
    takeIds(
        facts.tenGods, [&](int q) -> const ShapeTexts& { return shapes.tenGods(d, q); },
        facts.tenGodTexts[d], facts.tenGodCounts[d]);
  }
}

// One chart as the rows read it: its pillars, and the counts the rows ask
// for, each summed over the four pillars when first asked (a chart usually
// fails a row long before every count is read).
struct ChartFacts {
  ChartFacts(const PillarFacts& pillarFacts, const std::array<uint8_t, 4>& pillars)
      : facts(pillarFacts), shapes(pillars), dayStem(pillars[2] / kIndexBranches) {}

  const PillarFacts& facts;
  std::array<uint8_t, 4> shapes;
  int dayStem;
  mutable unsigned ready = 0;
  mutable std::array<Counts, kKinds> counts;  // those in `ready` summed

  const ShapeIds& textsOf(Field field, size_t pillar) const {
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
    const ShapeIds& texts = textsOf(field, static_cast<size_t>(slot / 2));
    return slot % 2 == 0 ? texts.stem : texts.branch;
  }
  int count(Kind kind, uint8_t text) const { return total(kind).at(text); }
  const Counts& total(Kind kind) const {
    if ((ready & bit(kind)) == 0) sum(kind);
    return counts[kind];
  }
  // A count the calculator takes over joined texts: the empty text never occurs.
  int occurrences(Kind kind, uint8_t text) const { return text == 0 ? 0 : count(kind, text); }

 private:
  const ShapeCounts& tenGods(size_t k) const {
    return facts.tenGodCounts[static_cast<size_t>(dayStem)][shapes[k]];
  }
  const Counts& pillarCounts(Kind kind, size_t k) const {
    static const Counts none{};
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
    uint64_t* total = counts[kind].words.data();
    const uint64_t* p0 = pillarCounts(kind, 0).words.data();
    const uint64_t* p1 = pillarCounts(kind, 1).words.data();
    const uint64_t* p2 = pillarCounts(kind, 2).words.data();
    const uint64_t* p3 = pillarCounts(kind, 3).words.data();
    for (size_t w = 0; w < facts.wordsSummed[kind]; ++w) total[w] = p0[w] + p1[w] + p2[w] + p3[w];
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
  CountSource source{HiddenTenGods};
  std::vector<uint8_t> everySubject;  // the candidates of "不指定" at "不固定"
  // The same candidates as the high bit of their byte in a chart's counts,
  // when their ids rise in list order: the first whose count holds is then the
  // lowest id found in a few word operations.
  bool candidatesByBytes = false;
  std::array<uint64_t, kDomainSize / 8> candidateBytes{};
  std::string shensha;  // group H: the subject as the calculator takes it
  int shenshaItem = 0;  // and as its ShenshaList item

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
    if (source.emptyNeverOccurs && text == 0) return 0;
    const int n = c.count(source.first, text);
    return source.second == kKinds ? n : n + c.count(source.second, text);
  }

  // countHeld for the eight counts of a word at once, as the high bit of each
  // byte. Counts and the wanted number stay below 128, so no byte borrows.
  uint64_t heldBytes(uint64_t counts) const {
    constexpr uint64_t kHigh = 0x8080808080808080u;
    const uint64_t n = 0x0101010101010101u * static_cast<uint64_t>(wanted.n);
    const uint64_t atLeast = ((counts | kHigh) - n) & kHigh;
    const uint64_t atMost = ((n | kHigh) - counts) & kHigh;
    switch (wanted.form) {
      case CountForm::Exactly:
        return atLeast & atMost;
      case CountForm::NotEqual:
        return kHigh & ~(atLeast & atMost);
      case CountForm::AtLeast:
        return atLeast;
      case CountForm::AtMost:
        return atMost;
    }
    return 0;
  }

  bool firstCandidateByBytesSettles(const ChartFacts& c) const {
    const Counts& first = c.total(source.first);
    const Counts* second = source.second == kKinds ? nullptr : &c.total(source.second);
    for (size_t w = 0; w < candidateBytes.size(); ++w) {
      if (candidateBytes[w] == 0) continue;
      const uint64_t counts = first.words[w] + (second != nullptr ? second->words[w] : 0);
      const uint64_t held = heldBytes(counts) & candidateBytes[w];
      if (held != 0)
        return revealHolds(c, static_cast<uint8_t>(w * 8 + std::countr_zero(held) / 8));
    }
    return false;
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
        if (candidatesByBytes) return firstCandidateByBytesSettles(c);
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

// Candidates can be searched by bytes when their ids rise in list order (so
// the lowest id is the first candidate), none is the empty text, and the
// wanted count is one a byte compares.
void markCandidateBytes(CompiledRow& compiled) {
  const std::vector<uint8_t>& ids = compiled.everySubject;
  if (ids.empty() || ids.front() == 0 || !std::is_sorted(ids.begin(), ids.end())) return;
  if (compiled.wanted.n < 0 || compiled.wanted.n > 127) return;
  for (uint8_t id : ids) compiled.candidateBytes[id / 8] |= uint64_t{0x80} << (id % 8 * 8);
  compiled.candidatesByBytes = true;
}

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
  compiled.source = countSourceOf(group);
  markCandidateBytes(compiled);
  return compiled;
}

// The shensha of one chart as its shensha rows ask for them. With one
// shensha row in the panel that row asks for its own shensha alone; with
// several, the first row the chart reaches asks for all of them in one call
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

// The subjects of every group with a set row take their ids in list order,
// so that the candidates of "不指定" rise with their ids.
void numberSubjectsInListOrder(const ConditionPanel& panel, PillarFacts& facts) {
  for (Group group : kEvaluatedGroups) {
    if (group == Group::H) continue;
    const GroupInfo& info = groupInfo(group);
    for (int k = 1; k <= info.rowCount; ++k) {
      if (panel.row(group, k).subject == 0) continue;
      Domain& domain = facts.domainOf(shapeOf(group).field);
      for (std::string_view item : info.subjects.items.subspan(2)) domain.idOf(item);
      break;
    }
  }
}

}  // namespace

IndexedRows::IndexedRows(const ConditionPanel& panel, PillarCalculator& calculator)
    : facts_(std::make_unique<PillarFacts>()) {
  numberSubjectsInListOrder(panel, *facts_);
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
  // Too large for the stack of a counting thread.
  const auto shapes = std::make_unique<const PillarShapes>(calculator, panel.yinYangSwap);
  takeShapes(*facts_, *shapes);
  facts_->takeWordsSummed();
  usable_ = !facts_->overflowed();
}

IndexedRows::~IndexedRows() = default;

bool IndexedRows::allHold(const IndexedChart& chart, const std::string& gender,
                          PillarCalculator& calculator) const {
  const ChartFacts facts(*facts_, chart.pillars);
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
  const ChartFacts facts(*facts_, chart.pillars);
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
