/*
 * Answers group L's question for each event: the constructor fills a ten-god table once per query,
 * eventQuestionOf turns a row into an EventQuestion, eventPillar finds the 流年 or 大运 an event looks
 * at, and pillarShows compares that pillar with the subject. Only the day-pillar aspects read the
 * tables.
 */
#include "conditions/event_rules.h"

#include "conditions/info_fields.h"
#include "timing/cycle.h"
#include "timing/event_year.h"

namespace bazi {
namespace {

constexpr int kLuckItems = 6;     // TimingItemList items 6 to 11 read the 大运
constexpr int kStageOnYear = 12;  // 日主于流年支
constexpr int kStageOnLuck = 13;  // 日主于大运支

// The calculator's swap argument runs opposite to the box: ticked passes 0, unticked passes 1.
int swapFlagOf(bool yinYangSwap) { return yinYangSwap ? 0 : 1; }

constexpr std::string_view kMarriage = "结婚";

}  // namespace

EventTables::EventTables(PillarCalculator& calculator, bool yinYangSwap)
    : relations_(pillarRelationsOf(calculator)) {
  std::string tenGod;
  const auto text = [](const ChoiceList& list, int item) {
    return std::string(list.items[static_cast<size_t>(item)]);
  };
  // Columns 0–9 are the stems and 10–21 the branches, the layout branchTenGod reads with its
  // kStems offset. The stem and branch lists hold their characters from item 2 on.
  for (int day = 0; day < kStems; ++day) {
    const std::string dayStem = text(StemList, 2 + day);
    for (int c = 0; c < kStems + 12; ++c) {
      const std::string character =
          c < kStems ? text(StemList, 2 + c) : text(BranchList, 2 + c - kStems);
      calculator.取十神关系(dayStem, character, swapFlagOf(yinYangSwap), tenGod);
      const int item = findItem(TimingTenGodList, tenGod);
      // A name that findItem does not find in TimingTenGodList is stored as 0.
      tenGods_[idx(day)][idx(c)] = static_cast<uint8_t>(item > 0 ? item : 0);
    }
  }
}

EventQuestion eventQuestionOf(const ConditionRow& row) {
  EventQuestion question;
  if (infoFieldSet(row.event)) question.keyword = trimBlanks(row.event);
  question.subject = row.subject;
  // The two stage items are handled before the modulo, which would otherwise turn them into the
  // aspects of items 0 and 1.
  if (row.item == kStageOnYear || row.item == kStageOnLuck) {
    question.ofLuck = row.item == kStageOnLuck;
    question.aspect = EventQuestion::Aspect::DayStemStage;
    return question;
  }
  // Items 0–5 and 6–11 share one aspect order, so item 9 reads the 大运 with aspect 9 % 6 = 3,
  // Branch.
  question.ofLuck = row.item >= kLuckItems;
  question.aspect = static_cast<EventQuestion::Aspect>(row.item % kLuckItems);
  if (question.aspect == EventQuestion::Aspect::WithDayBranch ||
      question.aspect == EventQuestion::Aspect::WithDayStem) {
    const ChoiceList& kinds = timingSubjectsOf(row.item);
    if (kinds.contains(row.subject)) {
      // The relation kind is looked up by its text; a subject outside the kinds list leaves it 0,
      // and pillarShows never matches 0.
      question.relationKind = findItem(RelationList, kinds.items[static_cast<size_t>(row.subject)]);
    }
  }
  return question;
}

std::optional<calendar::Pillar> eventPillar(const EventQuestion& question,
                                            const RecordEvents& events, int k) {
  // Without timing data, no event has a year.
  if (events.timing == nullptr) return std::nullopt;
  const bool marriage = k == kMarriageEvent;
  const int year = marriage ? marriageYear(events) : events.timing->eventYear(k);
  // Year 0 means the event is undated, or the marriage was already counted among 流年事件1–5.
  if (year == 0) return std::nullopt;
  const std::string_view text = marriage ? kMarriage : events.texts[static_cast<size_t>(k - 1)];
  // An empty keyword lets every dated event through.
  if (!question.keyword.empty() && !containsCharacters(text, question.keyword)) {
    return std::nullopt;
  }
  if (!question.ofLuck) return timing::yearPillar(year);
  const timing::YearLuck luck = events.timing->luckIn(year);
  // The 大运 is used only when the luck start fixes it for that year; otherwise the event is not
  // counted.
  if (luck.knowledge != timing::YearLuck::Knowledge::Pillar) return std::nullopt;
  return luck.pillar;
}

bool pillarShows(const EventQuestion& question, calendar::Pillar pillar, int dayPillar) {
  using Aspect = EventQuestion::Aspect;
  switch (question.aspect) {
    case Aspect::Stem:
      // Subjects are shifted by one from the pillar's numbers: stem 0 is subject 1.
      return pillar.stem + 1 == question.subject;
    case Aspect::Branch:
      return pillar.branch + 1 == question.subject;
    default:
      break;
  }
  // These aspects need the day pillar and the tables; without either they hold for no event.
  if (dayPillar < 0 || question.tables == nullptr) return false;
  const EventTables& tables = *question.tables;
  const int dayStem = PillarRelations::stemOf(dayPillar);
  switch (question.aspect) {
    case Aspect::StemTenGod:
      return tables.stemTenGod(dayStem, pillar.stem) == question.subject;
    case Aspect::BranchTenGod:
      return tables.branchTenGod(dayStem, pillar.branch) == question.subject;
    case Aspect::WithDayBranch:
    case Aspect::WithDayStem:
      // The pair is the event pillar's cycle number with the day pillar, and it must form the
      // row's kind.
      return question.relationKind > 0 && tables.relations()
                                              .pair(timing::cycleNumber(pillar), dayPillar)
                                              .forms(question.relationKind);
    case Aspect::DayStemStage:
      return tables.relations().stage(dayStem, pillar.branch) == question.subject;
    default:
      break;
  }
  return false;
}

// The marriage year yields 0 when some 流年事件 of the same year already mentions 结婚, so one marriage
// is not counted twice.
int marriageYear(const RecordEvents& events) {
  const int year = timing::eventYear(events.marriage);
  if (year == 0) return 0;
  for (int k = 1; k <= timing::kEventFields; ++k) {
    if (events.timing->eventYear(k) == year &&
        containsCharacters(events.texts[static_cast<size_t>(k - 1)], kMarriage)) {
      return 0;
    }
  }
  return year;
}

}  // namespace bazi
