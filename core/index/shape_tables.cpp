/*
 * Turns the calculator's per-shape texts into small numbers and packed counts. The constructor
 * numbers the given lists first, then walks characters, elements and each day stem's ten gods
 * through one Numbering per field, filling every shape's ids and counts. If any field runs past
 * kTextsPerField texts, the tables become unusable, and conditionShapeTables then returns null.
 */
#include "index/shape_tables.h"

#include "conditions/group_rules.h"

namespace bazi {

// Gives the texts of one field their numbers, in the order they are first met.
class ShapeTables::Numbering {
 public:
  // Number 0 goes to the empty text before anything else, so an empty place and an overflowing
  // text both read as 0.
  explicit Numbering(std::vector<std::string>& texts) : texts_(texts) { texts_.emplace_back(); }
  uint8_t idOf(std::string_view text) {
    for (size_t k = 0; k < texts_.size(); ++k) {
      if (texts_[k] == text) return static_cast<uint8_t>(k);
    }
    // A new text past the last slot is not stored: the field is flagged and the text gets 0, which
    // the constructor turns into usable() false.
    if (texts_.size() == kTextsPerField) {
      overflowed = true;
      return 0;
    }
    texts_.emplace_back(text);
    return static_cast<uint8_t>(texts_.size() - 1);
  }
  bool overflowed = false;

 private:
  std::vector<std::string>& texts_;
};

namespace {

ShapeCounts countsOf(const ShapeTextIds& ids) {
  ShapeCounts counts;
  counts.stem.countOne(ids.stem);
  counts.branch.countOne(ids.branch);
  // All three hidden places are counted, so an empty one adds to byte 0 like any other text.
  for (uint8_t id : ids.hidden) counts.hidden.countOne(id);
  return counts;
}

// The texts of every shape as numbers. The stem's text of a shape is that of
// its stem alone, the others those of its branch, so each is looked up once
// per character.
template <class Numbering, class TextsOf, class Ids, class Counts>
void takeIds(Numbering& numbering, TextsOf textsOf, Ids& ids, Counts& counts) {
  std::array<uint8_t, kIndexStems> stems{};
  std::array<ShapeTextIds, kIndexBranches> branches{};
  // Shape q has stem q / kIndexBranches and branch q % kIndexBranches, so shape s * kIndexBranches
  // carries stem s and textsOf(b) carries branch b; each stem or branch text is thus looked up
  // once.
  for (int s = 0; s < kIndexStems; ++s) stems[s] = numbering.idOf(textsOf(s * kIndexBranches).stem);
  for (int b = 0; b < kIndexBranches; ++b) {
    const ShapeTexts& texts = textsOf(b);
    branches[b].branch = numbering.idOf(texts.branch);
    for (size_t k = 0; k < 3; ++k) branches[b].hidden[k] = numbering.idOf(texts.hidden[k]);
  }
  // Only shapes below kPillarShapes are written; the kUnknownPillar entry keeps its zero ids and
  // zero counts.
  for (int q = 0; q < kPillarShapes; ++q) {
    ids[q] = branches[q % kIndexBranches];
    ids[q].stem = stems[q / kIndexBranches];
    counts[q] = countsOf(ids[q]);
  }
}

}  // namespace

ShapeTables::ShapeTables(const PillarShapes& shapes, std::span<const FieldTexts> numberedFirst) {
  Numbering elements(texts_[static_cast<size_t>(Field::Element)]);
  Numbering characters(texts_[static_cast<size_t>(Field::Character)]);
  Numbering tenGods(texts_[static_cast<size_t>(Field::TenGod)]);
  const auto numberingOf = [&](Field field) -> Numbering& {
    return field == Field::Element ? elements : field == Field::TenGod ? tenGods : characters;
  };
  // Texts in these lists take numbers from 1 in order; a text met again, in a later list or in a
  // shape, keeps the number it first got.
  for (const FieldTexts& first : numberedFirst) {
    for (std::string_view text : first.texts) numberingOf(first.field).idOf(text);
  }
  takeIds(
      characters, [&](int q) -> const ShapeTexts& { return shapes.characters(q); }, characterIds_,
      characterCounts_);
  takeIds(
      elements, [&](int q) -> const ShapeTexts& { return shapes.elements(q); }, elementIds_,
      elementCounts_);
  // One Numbering serves every day stem, so a ten god has the same number whichever day stem it is
  // read against.
  for (int d = 0; d < kIndexStems; ++d) {
    takeIds(
        tenGods, [&](int q) -> const ShapeTexts& { return shapes.tenGods(d, q); }, tenGodIds_[d],
        tenGodCounts_[d]);
  }
  usable_ = !elements.overflowed && !characters.overflowed && !tenGods.overflowed;
}

ShapeTables::~ShapeTables() = default;

uint8_t ShapeTables::idOf(Field field, std::string_view text) const {
  const std::vector<std::string>& texts = texts_[static_cast<size_t>(field)];
  for (size_t k = 0; k < texts.size(); ++k) {
    if (texts[k] == text) return static_cast<uint8_t>(k);
  }
  return kNotNumbered;
}

const std::string& ShapeTables::textOf(Field field, uint8_t id) const {
  // The vector is indexed directly, so `id` must be below textCount(field).
  return texts_[static_cast<size_t>(field)][id];
}

std::unique_ptr<const ShapeTables> conditionShapeTables(const PillarShapes& shapes) {
  std::vector<FieldTexts> subjects;
  for (Group group : kEvaluatedGroups) {
    const GroupRules& rules = rulesOf(group);
    if (rules.form == RuleForm::Text) {
      // subspan(2) drops the first two items of each subject list, so only the items after them
      // are numbered first.
      subjects.push_back({rules.text.field, groupInfo(group).subjects.items.subspan(2)});
    }
  }
  auto tables = std::make_unique<const ShapeTables>(shapes, subjects);
  if (!tables->usable()) return nullptr;
  return tables;
}

}  // namespace bazi
