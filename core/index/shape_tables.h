#pragma once
// What the calculator says of every pillar shape, as the indexed chart reads
// it: each distinct text of a field (elements, characters, ten gods) as a
// small number, the number of the text in each place of each shape, and how
// often each text occurs in a shape's stem, branch and hidden stems, packed
// one byte per text so that the counts of a chart's four shapes add up in a
// few additions. The ten gods are kept against every day stem.
//
// Made once per query from PillarShapes; afterwards only read, so safe for
// concurrent access.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "conditions/chart_reader.h"
#include "index/chart_index.h"
#include "index/pillar_shapes.h"

namespace bazi {

// Room for the texts of one field: a chart's counts are one byte per text.
inline constexpr size_t kTextsPerField = 32;

// How often each text of a field occurs in some places, one byte per text (a
// chart has at most twelve places of a kind), eight to a word.
struct PackedCounts {
  std::array<uint64_t, kTextsPerField / 8> words;

  int at(uint8_t text) const {
    return static_cast<int>((words[text / 8] >> (text % 8 * 8)) & 0xFF);
  }
  void countOne(uint8_t text) { words[text / 8] += uint64_t{1} << (text % 8 * 8); }
};

// The text of each place of a shape, as a number of its field; 0 is the
// empty text.
struct ShapeTextIds {
  uint8_t stem = 0;
  uint8_t branch = 0;
  std::array<uint8_t, 3> hidden{};
};

struct ShapeCounts {
  PackedCounts stem{};
  PackedCounts branch{};
  PackedCounts hidden{};
};

// Texts to number before those of any shape, in this order.
struct FieldTexts {
  Field field;
  std::span<const std::string_view> texts;
};

class ShapeTables {
 public:
  // Numbers `numberedFirst`, then the texts of every shape of `shapes`. A
  // list's items numbered first take rising numbers in list order.
  ShapeTables(const PillarShapes& shapes, std::span<const FieldTexts> numberedFirst);
  ~ShapeTables();
  ShapeTables(const ShapeTables&) = delete;
  ShapeTables& operator=(const ShapeTables&) = delete;

  // False when some field has more distinct texts than the tables hold; the
  // tables must then not be read.
  bool usable() const { return usable_; }
  // The number of a text, or kNotNumbered for one the tables do not hold,
  // which is no place's text and no number to count. The texts numbered
  // first are always held.
  static constexpr uint8_t kNotNumbered = 0xFF;
  uint8_t idOf(Field field, std::string_view text) const;
  const std::string& textOf(Field field, uint8_t id) const;
  // How many texts of `field` are numbered (the empty text included): every
  // number is below it.
  size_t textCount(Field field) const { return texts_[static_cast<size_t>(field)].size(); }

  // The texts of every shape's places, and their packed counts, by shape
  // (kUnknownPillar included); the ten gods against day stem `dayStem`.
  const ShapeTextIds* textIds(Field field, int dayStem) const {
    if (field == Field::TenGod) return tenGodIds_[static_cast<size_t>(dayStem)].data();
    return field == Field::Element ? elementIds_.data() : characterIds_.data();
  }
  const ShapeCounts* counts(Field field, int dayStem) const {
    if (field == Field::TenGod) return tenGodCounts_[static_cast<size_t>(dayStem)].data();
    return field == Field::Element ? elementCounts_.data() : characterCounts_.data();
  }

 private:
  class Numbering;

  std::array<std::vector<std::string>, 3> texts_;  // by Field, then by number
  bool usable_ = true;
  // By shape, kUnknownPillar last: the empty text everywhere, no count.
  static constexpr size_t kShapes = kPillarShapes + 1;
  std::array<ShapeTextIds, kShapes> elementIds_, characterIds_;
  std::array<std::array<ShapeTextIds, kShapes>, kIndexStems> tenGodIds_;
  std::array<ShapeCounts, kShapes> elementCounts_, characterCounts_;
  std::array<std::array<ShapeCounts, kShapes>, kIndexStems> tenGodCounts_;
};

// The tables the condition rows read: the subjects of every text group
// numbered first, in list order, so that the candidates of "不指定" rise with
// their numbers. Null when they are not usable.
std::unique_ptr<const ShapeTables> conditionShapeTables(const PillarShapes& shapes);

}  // namespace bazi
