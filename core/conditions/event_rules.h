#pragma once
// The rule of group L: how many of a record's events (流年事件1–5 and
// 结婚时间, conditions/record_events.h) have a 流年 or 大运 that shows the
// row's subject. An event counts when it contains the row's
// keyword (whole characters, as the information fields match; no keyword:
// every event), is dated, has the pillar the row's item looks at known (the
// 流年 of its year always; the 大运 in force that year only when the record's
// luck start is known for it), and that pillar shows the subject:
// - 天干十神 / 地支十神: the ten god of its stem or branch against the day
//   stem, as the calculator gives it for the chart (a branch's as group F
//   takes it, with the box 亥子巳午阴阳置换);
// - 天干 / 地支: its stem or branch;
// - 与日支 / 与日干: a relation of its branch with the day branch, or of its
//   stem with the day stem (the tables of the sixty pillars);
// - 日主于…支: the day stem's growth stage on its branch.
// Whatever needs the day pillar holds for no event of a chart that is not
// four pillars of the cycle.
//
// The tables are made once per query and then only read: safe for concurrent
// access.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/pillar_calculator.h"
#include "analysis/pillar_relations.h"
#include "calendar/four_pillars.h"
#include "conditions/condition_panel.h"
#include "conditions/record_events.h"

namespace bazi {

// What the calculator says for group L, asked once per query: the ten gods
// of every stem and branch against every day stem, in one state of the swap
// box, and the relations and stages of the sixty pillars.
class EventTables {
 public:
  EventTables(PillarCalculator& calculator, bool yinYangSwap);

  // The TimingTenGodList item of stem `stem` (0–9) or branch `branch` (0–11)
  // against day stem `dayStem`; 0 when the calculator names none of the list.
  int stemTenGod(int dayStem, int stem) const { return tenGods_[idx(dayStem)][idx(stem)]; }
  int branchTenGod(int dayStem, int branch) const {
    return tenGods_[idx(dayStem)][idx(kStems + branch)];
  }
  const PillarRelations& relations() const { return relations_; }

 private:
  static constexpr int kStems = 10;
  static size_t idx(int i) { return static_cast<size_t>(i); }
  const PillarRelations& relations_;
  std::array<std::array<uint8_t, kStems + 12>, kStems> tenGods_{};
};

// What one row asks of each event, planned once per query.
struct EventQuestion {
  const EventTables* tables = nullptr;
  std::string keyword;  // trimmed, GBK; empty: every event
  bool ofLuck = false;  // the 大运 in force (otherwise the 流年)
  enum class Aspect : uint8_t {
    StemTenGod,
    BranchTenGod,
    Stem,
    Branch,
    WithDayBranch,
    WithDayStem,
    DayStemStage
  };
  Aspect aspect = Aspect::StemTenGod;
  int subject = 0;       // the item's subject, an index of its list
  int relationKind = 0;  // of WithDayBranch and WithDayStem: the RelationList item

  // Whether the aspect reads the chart's day pillar.
  bool needsDayPillar() const { return aspect != Aspect::Stem && aspect != Aspect::Branch; }
};

// The question of a row of group L: its item, subject and keyword; the
// tables are set by the caller.
EventQuestion eventQuestionOf(const ConditionRow& row);

// The pillar event `k` (1 to kDatedEvents) of the record looks at, when the
// event counts so far: dated, with the keyword, the pillar known. Event
// kMarriageEvent is the text "结婚" of the year 结婚时间 names, unless one of
// 流年事件1–5 already holds 结婚 in that year: a marriage counts once.
std::optional<calendar::Pillar> eventPillar(const EventQuestion& question,
                                            const RecordEvents& events, int k);

// The year of 结婚时间 as an event counts it: read as an event's year is; 0
// when it names none, or when one of 流年事件1–5 already holds 结婚 in that
// year (events.timing must be set).
int marriageYear(const RecordEvents& events);

// Whether the pillar `pillar` shows the question's subject for a chart whose
// day pillar is `dayPillar` (a number of the cycle, -1: none).
bool pillarShows(const EventQuestion& question, calendar::Pillar pillar, int dayPillar);

}  // namespace bazi
