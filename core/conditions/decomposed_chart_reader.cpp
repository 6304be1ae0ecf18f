#include "conditions/decomposed_chart_reader.h"

#include "conditions/item_texts.h"

namespace bazi {
namespace {

constexpr std::array<int, 4> kStemSlots = {kYearStem, kMonthStem, kDayStem, kHourStem};
constexpr std::array<int, 4> kBranchSlots = {kYearBranch, kMonthBranch, kDayBranch, kHourBranch};

void joinPillarTexts(const ChartAnalysis& a, const std::array<int, 4>& slots, Field field,
                     JoinedText& text) {
  for (int slot : slots) text.append(slotText(a.pillars[static_cast<size_t>(slot)], field));
}

void joinHiddenTexts(const ChartAnalysis& a, Field field, JoinedText& text) {
  for (const HiddenStemSlot& slot : a.hiddenStems) text.append(slotText(slot, field));
}

// The texts of the twelve hidden stems in slot order, as the calculator
// counts them.
std::array<const std::string*, 12> hiddenTexts(const ChartAnalysis& a, Field field) {
  std::array<const std::string*, 12> texts{};
  for (size_t i = 0; i < texts.size(); ++i) texts[i] = &slotText(a.hiddenStems[i], field);
  return texts;
}

}  // namespace

const std::string DecomposedChartReader::Subject::kNoText;

const char* DecomposedChartReader::joined(Joined which) const {
  JoinedText& text = joined_[which];
  const unsigned bit = 1u << which;
  if ((joinedReady_ & bit) == 0) {
    switch (which) {
      case kStems:
        joinPillarTexts(analysis_, kStemSlots, Field::Character, text);
        break;
      case kBranches:
        joinPillarTexts(analysis_, kBranchSlots, Field::Character, text);
        break;
      case kHidden:
        joinHiddenTexts(analysis_, Field::Character, text);
        break;
      case kStemTenGods:
      case kJoinedCount:
        joinPillarTexts(analysis_, kStemSlots, Field::TenGod, text);
        break;
    }
    joinedReady_ |= bit;
  }
  return text.c_str();
}

int DecomposedChartReader::count(Tally tally, Subject subject) const {
  const std::string& text = subject.text();
  const auto& p = analysis_.pillars;
  switch (tally) {
    case Tally::StemElements:
      return calculator_.取天干五行数量(p[kYearStem].element, p[kMonthStem].element,
                                        p[kDayStem].element, p[kHourStem].element, text);
    case Tally::BranchElements:
      return calculator_.取地支五行数量(p[kYearBranch].element, p[kMonthBranch].element,
                                        p[kDayBranch].element, p[kHourBranch].element, text);
    case Tally::HiddenElements:
      return calculator_.取藏干五行数量(hiddenTexts(analysis_, Field::Element), text);
    case Tally::StemCharacters:
      return calculator_.取干支数量(joined(kStems), text);
    case Tally::BranchCharacters:
      return calculator_.取干支数量(joined(kBranches), text);
    case Tally::HiddenCharacters:
      return calculator_.取干支数量(joined(kHidden), text);
    case Tally::StemTenGods:  // never the day stem
      return calculator_.取天干十神数量(p[kYearStem].tenGod, p[kMonthStem].tenGod,
                                        p[kHourStem].tenGod, text);
    case Tally::BranchTenGods:
      return calculator_.取地支十神数量(p[kYearBranch].tenGod, p[kMonthBranch].tenGod,
                                        p[kDayBranch].tenGod, p[kHourBranch].tenGod, text);
    case Tally::HiddenTenGods:
      return calculator_.取藏干十神数量(hiddenTexts(analysis_, Field::TenGod), text);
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
    case PillarQuestion::NaYin:
      return relations().naYinPillars(item);
  }
  return {};
}

const ChartRelations& DecomposedChartReader::relations() const {
  if (!relations_) {
    std::array<const std::string*, 8> characters{};
    for (size_t i = 0; i < characters.size(); ++i) {
      characters[i] = &analysis_.pillars[i].character;
    }
    relations_.emplace(pillarRelationsOf(calculator_), sixtyPillarsOf(characters));
  }
  return *relations_;
}

DecomposedChartReader::Subject DecomposedChartReader::listItem(const ChoiceList& list, int index) {
  return Subject(subjectItemText(list, index));
}

}  // namespace bazi
