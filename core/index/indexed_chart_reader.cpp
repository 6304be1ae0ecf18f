#include "index/indexed_chart_reader.h"

#include <algorithm>

#include "conditions/item_texts.h"

namespace bazi {
namespace {

// The field a tally counts and the places of a shape it counts in.
enum class Places { Stem, StemBesideDay, Branch, Hidden };
struct TallyPlaces {
  Field field;
  Places places;
};

constexpr TallyPlaces placesOf(Tally tally) {
  switch (tally) {
    case Tally::StemElements:
      return {Field::Element, Places::Stem};
    case Tally::BranchElements:
      return {Field::Element, Places::Branch};
    case Tally::HiddenElements:
      return {Field::Element, Places::Hidden};
    case Tally::StemCharacters:
      return {Field::Character, Places::Stem};
    case Tally::BranchCharacters:
      return {Field::Character, Places::Branch};
    case Tally::HiddenCharacters:
      return {Field::Character, Places::Hidden};
    case Tally::StemTenGods:
      return {Field::TenGod, Places::StemBesideDay};
    case Tally::BranchTenGods:
      return {Field::TenGod, Places::Branch};
    case Tally::HiddenTenGods:
      break;
    case Tally::JoinedStemTenGods:
      return {Field::TenGod, Places::Stem};
  }
  return {Field::TenGod, Places::Hidden};
}

// countHolds for the eight counts of a word at once, as the high bit of each
// byte. Counts and the wanted number stay below 128, so no byte borrows.
uint64_t heldBytes(uint64_t counts, DecodedCount wanted) {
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

}  // namespace

CandidateBytes candidateBytesOf(std::span<const uint8_t> ids) {
  CandidateBytes bytes;
  if (ids.empty() || ids.front() == 0 || !std::is_sorted(ids.begin(), ids.end())) return bytes;
  if (ids.back() >= kTextsPerField) return bytes;
  for (uint8_t id : ids) bytes.marks[id / 8] |= uint64_t{0x80} << (id % 8 * 8);
  bytes.usable = true;
  return bytes;
}

void IndexedChartReader::sum(Tally tally) const {
  const TallyPlaces places = placesOf(tally);
  static const PackedCounts kNone{};
  const auto pillar = [&](size_t k) -> const PackedCounts& {
    const ShapeCounts& counts = tables_.counts(places.field, dayStem_, shapes_[k]);
    switch (places.places) {
      case Places::Stem:
        return counts.stem;
      case Places::StemBesideDay:
        return k == 2 ? kNone : counts.stem;  // never the day stem itself
      case Places::Branch:
        return counts.branch;
      case Places::Hidden:
        break;
    }
    return counts.hidden;
  };
  uint64_t* total = sums_[static_cast<size_t>(tally)].words.data();
  const uint64_t* p0 = pillar(0).words.data();
  const uint64_t* p1 = pillar(1).words.data();
  const uint64_t* p2 = pillar(2).words.data();
  const uint64_t* p3 = pillar(3).words.data();
  const size_t words = tables_.wordsUsed(places.field);
  for (size_t w = 0; w < words; ++w) total[w] = p0[w] + p1[w] + p2[w] + p3[w];
  summed_ |= 1u << static_cast<unsigned>(tally);
}

CandidateBytes IndexedChartReader::prepareListed(std::span<const Subject> listed,
                                                 DecodedCount wanted) {
  if (wanted.n < 0 || wanted.n > 127) return {};
  return candidateBytesOf(listed);
}

std::optional<IndexedChartReader::Subject> IndexedChartReader::firstListedHolding(
    const CandidateBytes& candidates, Tally tally, std::optional<Tally> alsoOver,
    DecodedCount wanted) const {
  const PackedCounts& first = total(tally);
  const PackedCounts* second = alsoOver ? &total(*alsoOver) : nullptr;
  for (size_t w = 0; w < candidates.marks.size(); ++w) {
    if (candidates.marks[w] == 0) continue;
    const uint64_t counts = first.words[w] + (second != nullptr ? second->words[w] : 0);
    const uint64_t held = heldBytes(counts, wanted) & candidates.marks[w];
    if (held != 0) return static_cast<Subject>(w * 8 + std::countr_zero(held) / 8);
  }
  return std::nullopt;
}

std::array<const std::string*, 8> IndexedChartReader::characters() const {
  std::array<const std::string*, 8> characters{};
  for (size_t k = 0; k < 4; ++k) {
    characters[2 * k] = &ChartIndex::stemOf(shapes_[k]);
    characters[2 * k + 1] = &ChartIndex::branchOf(shapes_[k]);
  }
  return characters;
}

PillarSet IndexedChartReader::pillarsWith(PillarQuestion question, int item) const {
  switch (question) {
    case PillarQuestion::Shensha:
      if (item < 1 || item > ChartShensha::kCount) return {};
      if (!allShenshaAtOnce_) {
        const int pillars =
            calculator_.取神煞柱位(characters(), gender_, subjectItemText(ShenshaList, item));
        return PillarSet(static_cast<unsigned>(pillars) & 0xFu);  // only pillar bits answer
      }
      if (!shensha_) shensha_ = allShenshaPillars(calculator_, characters(), gender_);
      return shensha_->of(item);
  }
  return {};
}

}  // namespace bazi
