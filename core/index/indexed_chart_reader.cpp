#include "index/indexed_chart_reader.h"

#include <algorithm>

#include "conditions/item_texts.h"

namespace bazi {
CandidateBytes candidateBytesOf(std::span<const uint8_t> ids) {
  CandidateBytes bytes;
  if (ids.empty() || ids.front() == 0 || !std::is_sorted(ids.begin(), ids.end())) return bytes;
  if (ids.back() >= kTextsPerField) return bytes;
  for (uint8_t id : ids) bytes.marks[id / 8] |= uint64_t{0x80} << (id % 8 * 8);
  bytes.usable = true;
  return bytes;
}

CandidateBytes IndexedChartReader::prepareListed(std::span<const Subject> listed,
                                                 DecodedCount wanted) {
  if (wanted.n < 0 || wanted.n > 127) return {};
  return candidateBytesOf(listed);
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
    case PillarQuestion::NaYin:
      return relations().naYinPillars(item);
  }
  return {};
}

const ChartRelations& IndexedChartReader::relations() const {
  if (!relations_) {
    relations_.emplace(pillarRelationsOf(calculator_), sixtyPillarsOf(chartOfShapes(shapes_)));
  }
  return *relations_;
}

}  // namespace bazi
