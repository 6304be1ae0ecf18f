#include "conditions/decomposed_chart_reader.h"

#include "conditions/item_texts.h"

namespace bazi {

const std::string DecomposedChartReader::Subject::kNoText;

const char* DecomposedChartReader::joined(Joined which) const {
  rows::JoinedText& text = joined_[which];
  const unsigned bit = 1u << which;
  if ((joinedReady_ & bit) == 0) {
    switch (which) {
      case kStems:
        rows::joinStemTexts(analysis_, Field::Character, text);
        break;
      case kBranches:
        rows::joinBranchTexts(analysis_, Field::Character, text);
        break;
      case kHidden:
        rows::joinHiddenTexts(analysis_, Field::Character, text);
        break;
      case kStemTenGods:
      case kJoinedCount:
        rows::joinStemTexts(analysis_, Field::TenGod, text);
        break;
    }
    joinedReady_ |= bit;
  }
  return text.c_str();
}

int DecomposedChartReader::count(Tally tally, Subject subject) const {
  const std::string& text = subject.text();
  switch (tally) {
    case Tally::StemElements:
      return rows::stemElementCount(analysis_, calculator_, text);
    case Tally::BranchElements:
      return rows::branchElementCount(analysis_, calculator_, text);
    case Tally::HiddenElements:
      return calculator_.取藏干五行数量(rows::hiddenTexts(analysis_, Field::Element), text);
    case Tally::StemCharacters:
      return calculator_.取干支数量(joined(kStems), text);
    case Tally::BranchCharacters:
      return calculator_.取干支数量(joined(kBranches), text);
    case Tally::HiddenCharacters:
      return calculator_.取干支数量(joined(kHidden), text);
    case Tally::StemTenGods:
      return rows::stemTenGodCount(analysis_, calculator_, text);
    case Tally::BranchTenGods:
      return rows::branchTenGodCount(analysis_, calculator_, text);
    case Tally::HiddenTenGods:
      return calculator_.取藏干十神数量(rows::hiddenTexts(analysis_, Field::TenGod), text);
    case Tally::JoinedStemTenGods:
      return calculator_.取干支数量(joined(kStemTenGods), text);
  }
  return 0;
}

PillarSet DecomposedChartReader::pillarsWith(PillarQuestion question, int item) const {
  switch (question) {
    case PillarQuestion::Shensha:
      if (!ShenshaList.contains(item) || item == 0) return {};
      return shenshaPillars(calculator_, analysis_, gender_, subjectItemText(ShenshaList, item));
  }
  return {};
}

DecomposedChartReader::Subject DecomposedChartReader::listItem(const ChoiceList& list, int index) {
  return Subject(subjectItemText(list, index));
}

}  // namespace bazi
