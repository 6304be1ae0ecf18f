/*
 * Builds a person's luck reading for one chart record: the state of its luck and a note on it, the
 * sequence of luck pillars with start years, ages and ten gods, the span and moment of the first
 * handover, and the years of the current luck pillar. The record is placed in a one-record table,
 * so the timing input and the record events are read exactly as the chart index reads them.
 * `DayPillar` holds the day stem and day pillar, and gives every pillar it is handed its ten gods
 * and its relations with the day branch. `readEvent` applies it to a flowing year and to that
 * year's luck pillar.
 */
#include "reading/luck_reading.h"

#include <cstdio>

#include "analysis/pillar_relations.h"
#include "calendar/birth_text.h"
#include "conditions/event_rules.h"
#include "conditions/info_fields.h"
#include "conditions/record_events.h"
#include "index/chart_index.h"
#include "lists/choice_lists.h"
#include "records/record_table.h"
#include "timing/cycle.h"

namespace bazi {
namespace {

using timing::LuckState;

// Gives an empty note only for a known start. A date-only birth whose midnight and 23:59 starts
// fall in the same year gets the one-year text; otherwise the range is shown and the years between
// are unclear. A state the switch does not return on falls through to the no-chart text.
std::string noteOf(const timing::RecordTiming& facts) {
  switch (facts.state()) {
    case LuckState::Known:
      return {};
    case LuckState::DateOnly:
      if (facts.firstStartYear() == facts.lastStartYear()) {
        return "阳历生日无时间：当日任何时刻都在 " + std::to_string(facts.firstStartYear()) +
               " 年交运";
      }
      return "阳历生日无时间：按当日 00:00 与 23:59 分别于 " +
             std::to_string(facts.firstStartYear()) + " 年与 " +
             std::to_string(facts.lastStartYear()) + " 年交运，其间各年大运不明";
    case LuckState::UnreadableDate:
      return "起运时间不明：阳历生日不是可读的日期";
    case LuckState::ChartMismatch:
      return "起运时间不明：八字与出生时间不符";
    case LuckState::NoSex:
      return "无大运：性别不是“男”或“女”";
    case LuckState::NoChart:
      break;
  }
  return "无大运：八字不是四柱干支";
}

// Pads to two digits for the handover text, so 5 becomes "05".
std::string twoDigits(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

// Reads what the chart gives the events: ten gods against its day stem and
// relations with its day branch.
class DayPillar {
 public:
  // The day stays unknown (day_ -1) when there is no chart or its day is no pillar of the cycle.
  // The ten gods are then empty and no relations are listed. tables_ is set only in the known
  // case, and withDayBranch checks known() before reading it.
  DayPillar(const timing::TimingInput& input, PillarCalculator& calculator, bool yinYangSwap)
      : calculator_(calculator), swapFlag_(yinYangSwap ? 0 : 1) {
    if (!input.chart) return;
    const calendar::Pillar day = input.chart->day;
    if (!timing::isCyclePillar(day)) return;
    day_ = timing::cycleNumber(day);
    // Stem and branch numbers index the choice list from item 2, past its first two items.
    dayStem_ = std::string(StemList.items[2 + static_cast<size_t>(day.stem)]);
    tables_ = &pillarRelationsOf(calculator);
  }

  bool known() const { return day_ >= 0; }
  std::string stemTenGod(calendar::Pillar p) const {
    return tenGod(StemList.items[2 + static_cast<size_t>(p.stem)]);
  }
  std::string branchTenGod(calendar::Pillar p) const {
    return tenGod(BranchList.items[2 + static_cast<size_t>(p.branch)]);
  }
  std::vector<std::string> withDayBranch(calendar::Pillar p) const {
    std::vector<std::string> kinds;
    if (!known()) return kinds;
    // One table look-up for the pair gives every relation the two pillars form. Only the kinds of
    // TimingBranchRelationList are kept, each found by its position in RelationList.
    const RelationAnswer& answer = tables_->pair(timing::cycleNumber(p), day_);
    for (int i = 1; i < TimingBranchRelationList.size(); ++i) {
      const std::string_view kind = TimingBranchRelationList.items[static_cast<size_t>(i)];
      if (answer.forms(findItem(RelationList, kind))) kinds.emplace_back(kind);
    }
    return kinds;
  }

 private:
  std::string tenGod(std::string_view character) const {
    if (!known()) return {};
    return calculator_.取十神关系(dayStem_, std::string(character), swapFlag_);
  }

  PillarCalculator& calculator_;
  int swapFlag_;
  int day_ = -1;
  std::string dayStem_;
  const PillarRelations* tables_ = nullptr;
};

EventReading readEvent(std::string_view text, int year, const timing::RecordTiming& facts,
                       const DayPillar& day) {
  EventReading event;
  event.text = std::string(trimBlanks(text));
  event.year = year;
  // Year 0 means the event has no readable year, so only its text is filled.
  if (year == 0) return event;
  const calendar::Pillar flowing = timing::yearPillar(year);
  event.yearPillar = calendar::pillarText(flowing);
  event.yearStemTenGod = day.stemTenGod(flowing);
  event.yearBranchTenGod = day.branchTenGod(flowing);
  event.yearWithDayBranch = day.withDayBranch(flowing);
  const timing::YearLuck luck = facts.luckIn(year);
  switch (luck.knowledge) {
    case timing::YearLuck::Knowledge::Pillar:
      event.luckPillar = calendar::pillarText(luck.pillar);
      event.luckWithDayBranch = day.withDayBranch(luck.pillar);
      break;
    case timing::YearLuck::Knowledge::BeforeStart:
      event.luckNote = "起运前";
      break;
    case timing::YearLuck::Knowledge::Unknown:
      event.luckNote = "大运不明";
      break;
  }
  return event;
}

}  // namespace

LuckReading readLuck(const ChartRecord& record, PillarCalculator& calculator, bool yinYangSwap,
                     int currentYear) {
  RecordTable table;
  table.appendRecord(record);
  // Records are numbered from 1, so the lone record is recordAt(1).
  const timing::TimingInput input = ChartIndex::timingInputOf(table.recordAt(1));
  timing::TimingReader reader;
  const timing::RecordTiming facts = reader.read(input);
  const DayPillar day(input, calculator, yinYangSwap);

  LuckReading luck;
  luck.state = facts.state();
  luck.note = noteOf(facts);
  if (facts.hasSequence()) {
    luck.forward = facts.forward();
    const int birthYear = calendar::readBirthText(input.birth).moment.year;
    const int currentStep = facts.luckIn(currentYear).step;
    for (int step = 1; step <= timing::kLuckPillars; ++step) {
      LuckPillarReading pillar;
      const calendar::Pillar p = facts.luckPillar(step);
      pillar.step = step;
      pillar.pillar = calendar::pillarText(p);
      pillar.stemTenGod = day.stemTenGod(p);
      pillar.branchTenGod = day.branchTenGod(p);
      if (facts.hasStart()) {
        // The first and last possible starts advance together by one pillar's years per step.
        // startAge counts the birth year as 1, so a birth in 1985 with a start in 1990 gives age
        // 6.
        pillar.startYear = facts.firstStartYear() + timing::kYearsPerLuckPillar * (step - 1);
        pillar.lastStartYear = facts.lastStartYear() + timing::kYearsPerLuckPillar * (step - 1);
        pillar.startAge = pillar.startYear - birthYear + 1;
        pillar.current = step == currentStep;
      }
      luck.pillars.push_back(pillar);
    }
  }
  if (const std::optional<timing::Luck> timed = reader.timedLuck(input)) {
    const timing::LuckSpan& span = timed->span;
    // The span reads as, for example, "3年2个月10天起运". The hours are added only when nonzero.
    luck.span = std::to_string(span.years) + "年" + std::to_string(span.months) + "个月" +
                std::to_string(span.days) + "天";
    if (span.hours != 0) luck.span += std::to_string(span.hours) + "小时";
    luck.span += "起运";
    const calendar::CivilDateTime& at = timed->handover;
    luck.handover = std::to_string(at.year) + "-" + twoDigits(at.month) + "-" + twoDigits(at.day) +
                    " " + twoDigits(at.hour) + ":" + twoDigits(at.minute);
  }
  if (const timing::YearLuck now = facts.luckIn(currentYear);
      now.knowledge == timing::YearLuck::Knowledge::Pillar) {
    const LuckPillarReading& pillar = luck.pillars[static_cast<size_t>(now.step - 1)];
    // The scan runs from the pillar's earliest possible start to the end of its latest possible
    // span. It keeps only the years the facts place in the current step.
    for (int year = pillar.startYear; year < pillar.lastStartYear + timing::kYearsPerLuckPillar;
         ++year) {
      if (facts.luckIn(year).step == now.step)
        luck.years.push_back(readEvent({}, year, facts, day));
    }
  }
  // Blank event fields are skipped. Each remaining event takes its year from the facts, by field
  // number.
  for (int k = 1; k <= timing::kEventFields; ++k) {
    const std::string_view text = input.events[static_cast<size_t>(k - 1)];
    if (trimBlanks(text).empty()) continue;
    luck.events.push_back(readEvent(text, facts.eventYear(k), facts, day));
  }
  // 结婚时间, the event 结婚 of its year, unless an event above already is.
  const RecordEvents events = recordEventsOf(table.recordAt(1), facts);
  if (const int year = marriageYear(events); year != 0) {
    luck.events.push_back(readEvent(
        "结婚（结婚时间 " + std::string(trimBlanks(events.marriage)) + "）", year, facts, day));
  }
  return luck;
}

}  // namespace bazi
