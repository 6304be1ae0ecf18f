/*
 * Answers a row's counting and pillar questions about one analysed chart by handing the chart's
 * texts to the pillar calculator. count asks the calculator, then takes back what it counted in
 * the hour's places when the hour is unknown. The joined texts that character and joined ten-god
 * tallies need are built on first use and kept in joined_, with one bit of joinedReady_ per kind
 * marking it filled. The pillar relations for 纳音 questions are likewise built once, in relations_.
 */
#include "conditions/decomposed_chart_reader.h"

#include "conditions/item_texts.h"

namespace bazi {
namespace {

// Slots of the four stems and four branches, year to hour; joinPillarTexts divides a slot by 2 to
// get the pillar it asks the chart about.
constexpr std::array<int, 4> kStemSlots = {kYearStem, kMonthStem, kDayStem, kHourStem};
constexpr std::array<int, 4> kBranchSlots = {kYearBranch, kMonthBranch, kDayBranch, kHourBranch};

// The places of the pillars the chart gives only: those of an unknown hour
// hold the calculator's answers for the empty text, which count nothing.
void joinPillarTexts(const ChartAnalysis& a, const std::array<int, 4>& slots, Field field,
                     JoinedText& text) {
  for (int slot : slots) {
    if (a.chart.knows(slot / 2)) text.append(slotText(a.pillars[static_cast<size_t>(slot)], field));
  }
}

void joinHiddenTexts(const ChartAnalysis& a, Field field, JoinedText& text) {
  // Three hidden stems per pillar, so i / 3 is the pillar and slots 9 to 11 are the hour's, left
  // out when the hour is unknown.
  for (size_t i = 0; i < a.hiddenStems.size(); ++i) {
    if (a.chart.knows(static_cast<int>(i / 3))) text.append(slotText(a.hiddenStems[i], field));
  }
}

// How often `text` stands in the places of the hour, for a chart whose hour
// is unknown: the calculator counted them, and they are taken back out.
int onUnknownHour(const ChartAnalysis& a, Tally tally, const std::string& text) {
  // With the hour known nothing is taken back. Example: hour unknown, StemElements, and the hour
  // stem's element text equals the subject; the calculator counted it once, so 1 is returned and
  // count subtracts it.
  if (a.chart.knows(3)) return 0;
  const Field field = fieldOf(tally);
  const auto equal = [&](const auto& slot) { return slotText(slot, field) == text ? 1 : 0; };
  switch (tally) {
    case Tally::StemElements:
    case Tally::StemTenGods:
      return equal(a.pillars[kHourStem]);
    case Tally::BranchElements:
    case Tally::BranchTenGods:
      return equal(a.pillars[kHourBranch]);
    case Tally::HiddenElements:
    case Tally::HiddenTenGods:
      return equal(a.hiddenStems[9]) + equal(a.hiddenStems[10]) + equal(a.hiddenStems[11]);
    default:  // joined: the hour's places were left out
      return 0;
  }
}

// The texts of the twelve hidden stems in slot order, as the calculator
// counts them.
std::array<const std::string*, 12> hiddenTexts(const ChartAnalysis& a, Field field) {
  // Pointers into the analysis, so the array is used only while the analysis lives; the hour's
  // three stems are included even when unknown, which onUnknownHour corrects.
  std::array<const std::string*, 12> texts{};
  for (size_t i = 0; i < texts.size(); ++i) texts[i] = &slotText(a.hiddenStems[i], field);
  return texts;
}

}  // namespace

const std::string DecomposedChartReader::Subject::kNoText;

const char* DecomposedChartReader::joined(Joined which) const {
  JoinedText& text = joined_[which];
  // The bit of `which` in joinedReady_ marks joined_[which] as filled; later calls return the same
  // buffer without joining again.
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
  // Not a chart: every tally is 0, without asking the calculator.
  if (!analysis_.chart.isChart()) return 0;
  const std::string& text = subject.text();
  // Tallies that hand the calculator all four pillars count the unknown hour's places too; those
  // are subtracted here, while joined tallies already left them out.
  return calculatorCount(tally, text) - onUnknownHour(analysis_, tally, text);
}

int DecomposedChartReader::calculatorCount(Tally tally, const std::string& text) const {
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
      // Item 0 is the not-set entry and an index outside ShenshaList names no shensha; both give
      // an empty set. gender_ is passed on because 元辰 depends on it.
      if (!ShenshaList.contains(item) || item == 0) return {};
      return shenshaPillars(calculator_, analysis_, gender_, subjectItemText(ShenshaList, item));
    case PillarQuestion::NaYin:
      return relations().naYinPillars(item);
  }
  return {};
}

const ChartRelations& DecomposedChartReader::relations() const {
  // Built on first call only, from the calculator's pillar relations and the chart's pillars.
  if (!relations_) {
    relations_.emplace(pillarRelationsOf(calculator_), sixtyPillarsOf(analysis_.chart));
  }
  return *relations_;
}

DecomposedChartReader::Subject DecomposedChartReader::listItem(const ChoiceList& list, int index) {
  // Wraps the item's text as a subject for count.
  return Subject(subjectItemText(list, index));
}

}  // namespace bazi
