#pragma once
// The tests of a condition row, written once over the seam of
// conditions/chart_reader.h from the group's entry in conditions/group_rules.h,
// and so run alike on the decomposed and on the indexed chart.
//
// A row is planned once per query for one kind of reader (its subjects as the
// reader holds texts, its position and count choice looked up); then, for
// every chart, positionMatches, countMatches and revealMatches run in this
// order, each only after the one before held. countMatches hands the settled
// subject, the first candidate whose count holds, and its count to
// revealMatches. A pillar group's row asks the reader once for the pillars
// (or pairs and triples of pillars) its subject marks and tests its position
// and count on them.
//
// The tests take the group's entry of the table as an argument; a planned
// row's own test is the compiler's copy of them for its group, with the
// entry's values folded in, since it runs for every row of every chart.
//
// A planned row is only read while charts are tested: safe for concurrent
// access, each thread with readers of its own.

#include <array>
#include <bit>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "conditions/chart_reader.h"
#include "conditions/condition_panel.h"
#include "conditions/event_rules.h"
#include "conditions/group_rules.h"
#include "conditions/panel_rules.h"

namespace bazi {

enum class SubjectKind { Unset, Any, Named };  // Unset also for an index outside the list

inline constexpr int kAnySubject = 1;  // "不指定", in the text groups' lists

// A reader may find the first candidate of a list whose count holds faster
// than by trying them one by one. It then prepares the list once per query,
// and answers for a usable preparation.
template <class Reader>
concept FindsListedAtOnce = ChartReader<Reader> &&
    requires(const Reader& chart, std::span<const typename Reader::Subject> listed,
             const typename Reader::ListedCandidates& prepared, Tally tally,
             std::optional<Tally> alsoOver, DecodedCount wanted) {
  { Reader::prepareListed(listed, wanted) } -> std::same_as<typename Reader::ListedCandidates>;
  { prepared.usable } -> std::convertible_to<bool>;
  {
    chart.firstListedHolding(prepared, tally, alsoOver, wanted)
    } -> std::same_as<std::optional<typename Reader::Subject>>;
};

namespace rules_detail {
struct NothingPrepared {};
template <class Reader>
struct Listed {
  using type = NothingPrepared;
};
template <FindsListedAtOnce Reader>
struct Listed<Reader> {
  using type = typename Reader::ListedCandidates;
};
}  // namespace rules_detail

template <ChartReader Reader>
struct PlannedRow {
  using Subject = typename Reader::Subject;

  Group group = Group::ChartElements;
  int number = 0;  // within its group, from 1
  ConditionRow row;
  SubjectKind kind = SubjectKind::Unset;
  Subject subject{};  // a named subject
  Position position{Place::Invalid};
  std::optional<DecodedCount> wanted;  // none: the count lies outside its list
  // The candidates of "不指定" at "不固定": the subject list's items after it,
  // in order; and what the reader prepared of them.
  std::vector<Subject> listed;
  [[no_unique_address]] typename rules_detail::Listed<Reader>::type prepared{};
  // Of group L: what it asks of each event; its tables are set by whoever
  // plans the rows for a query (without them the row holds for no chart).
  EventQuestion events;
  // The row's tests, as made for its group.
  bool (*holds)(const PlannedRow&, const Reader&) = nullptr;
};

// The subject a count test settled, and that subject's count of the group's
// first counted tally (on the stems, for the reveal radios).
template <ChartReader Reader>
struct Settled {
  typename Reader::Subject subject;
  int counted = 0;
};

// ---- The tests ---------------------------------------------------------------
//
// Run for every row of every chart: inlined into the row's test, where the
// group's entry is folded in and the settled subject passes in registers.

// Whether the chart gives the pillar of a position on one place or one
// pillar; a position over several pillars reads those it gives.
template <ChartReader Reader>
[[gnu::always_inline]] inline bool onKnownPillar(Position position, const Reader& chart) {
  if (position.place == Place::Slot) return position.index / 2 < chart.pillarCount();
  if (position.place == Place::Pillar) return position.index < chart.pillarCount();
  return true;
}

// A named subject at the row's position; true for "不指定". Never on a pillar
// the chart does not give.
template <ChartReader Reader>
[[gnu::always_inline]] inline bool positionMatches(const PlannedRow<Reader>& planned,
                                                   const Reader& chart, const TextRules& text) {
  if (!onKnownPillar(planned.position, chart)) return false;
  if (planned.kind != SubjectKind::Named) return planned.kind == SubjectKind::Any;
  const int index = planned.position.index;
  switch (planned.position.place) {
    case Place::Anywhere:
      return true;
    case Place::Slot:
      return chart.pillarText(text.field, index) == planned.subject;
    case Place::Stems:
      return text.onStems && chart.count(*text.onStems, planned.subject) != 0;
    case Place::Branches:
      return text.onBranches && chart.count(*text.onBranches, planned.subject) != 0;
    case Place::Pillar:
      for (int k = 0; k < 3; ++k) {
        if (chart.hiddenText(text.field, 3 * index + k) == planned.subject) return true;
      }
      return false;
    case Place::Instances:  // relation positions: never of a text rule
    case Place::Invalid:
      break;
  }
  return false;
}

namespace rules_detail {

// The first of `candidates` whose count holds.
template <ChartReader Reader, class Candidates>
[[gnu::always_inline]] inline std::optional<Settled<Reader>> firstHolding(
    const PlannedRow<Reader>& planned, const Reader& chart, const TextRules& text,
    const Candidates& candidates) {
  for (const auto& candidate : candidates) {
    const int first = chart.count(text.counted, candidate);
    const int count = text.alsoCounted ? first + chart.count(*text.alsoCounted, candidate) : first;
    if (countHolds(planned.wanted->form, planned.wanted->n, count)) {
      return Settled<Reader>{candidate, first};
    }
  }
  return std::nullopt;
}

template <ChartReader Reader>
[[gnu::always_inline]] inline std::optional<Settled<Reader>> firstListedHolding(
    const PlannedRow<Reader>& planned, const Reader& chart, const TextRules& text) {
  if constexpr (FindsListedAtOnce<Reader>) {
    if (planned.prepared.usable) {
      const auto found = chart.firstListedHolding(planned.prepared, text.counted, text.alsoCounted,
                                                  *planned.wanted);
      if (!found) return std::nullopt;
      return Settled<Reader>{*found, chart.count(text.counted, *found)};
    }
  }
  return firstHolding(planned, chart, text, planned.listed);
}

}  // namespace rules_detail

// The row's candidates in order, until one's count holds: that one is settled.
// The texts of the pillars a chart does not give are no candidates.
template <ChartReader Reader>
[[gnu::always_inline]] inline std::optional<Settled<Reader>> countMatches(
    const PlannedRow<Reader>& planned, const Reader& chart, const TextRules& text) {
  using rules_detail::firstHolding;
  if (planned.kind == SubjectKind::Unset || !planned.wanted) return std::nullopt;
  if (planned.kind == SubjectKind::Named) {
    return firstHolding(planned, chart, text, std::array{planned.subject});
  }
  const Field field = text.field;
  const auto slots = [&](auto... slot) { return std::array{chart.pillarText(field, slot)...}; };
  const int p = planned.position.index;
  const auto known = static_cast<size_t>(chart.pillarCount());
  switch (planned.position.place) {
    case Place::Anywhere:
      return rules_detail::firstListedHolding(planned, chart, text);
    case Place::Slot:
      return firstHolding(planned, chart, text, slots(p));
    case Place::Stems: {
      const auto stems = slots(kYearStem, kMonthStem, kDayStem, kHourStem);
      return firstHolding(planned, chart, text, std::span(stems.data(), known));
    }
    case Place::Branches: {
      const auto branches = slots(kYearBranch, kMonthBranch, kDayBranch, kHourBranch);
      return firstHolding(planned, chart, text, std::span(branches.data(), known));
    }
    case Place::Pillar:
      if (text.pillarCandidates == PillarCandidates::Stem) {
        return firstHolding(planned, chart, text, slots(2 * p));
      }
      return firstHolding(
          planned, chart, text,
          std::array{chart.hiddenText(field, 3 * p), chart.hiddenText(field, 3 * p + 1),
                     chart.hiddenText(field, 3 * p + 2)});
    case Place::Instances:  // relation positions: never of a text rule
    case Place::Invalid:
      break;
  }
  return std::nullopt;
}

// The reveal radios on the settled subject's count on the stems and among the
// hidden stems.
[[gnu::always_inline]] inline bool revealHolds(RevealOption option, int onStems, int amongHidden) {
  switch (option) {
    case RevealOption::Unrestricted:
      return true;
    case RevealOption::Revealed:
      return onStems != 0;
    case RevealOption::Floating:
      return amongHidden == 0;
    case RevealOption::Rooted:
      return amongHidden != 0;
    case RevealOption::NotRevealed:
      return onStems == 0;
    case RevealOption::None:
      break;
  }
  return false;
}

template <ChartReader Reader>
[[gnu::always_inline]] inline bool revealMatches(const PlannedRow<Reader>& planned,
                                                 const Reader& chart,
                                                 const Settled<Reader>& settled,
                                                 const TextRules& text) {
  const RevealRule& reveal = text.reveal;
  switch (reveal.kind) {
    case RevealKind::None:
      return true;
    case RevealKind::Radios: {
      const RevealOption option = planned.row.reveal;
      const bool readsHidden = option == RevealOption::Floating || option == RevealOption::Rooted;
      return revealHolds(option, settled.counted,
                         readsHidden ? chart.count(reveal.tally, settled.subject) : 0);
    }
    case RevealKind::Absent:
      return !(planned.row.*reveal.flag) || chart.count(reveal.tally, settled.subject) == 0;
  }
  return false;
}

// How many of the low sixteen bits are set. Spelt out, because std::popcount
// is a library call on processors it may not assume the instruction of.
[[gnu::always_inline]] inline int bitsSet(unsigned bits) {
  bits &= 0xFFFFu;
  bits -= (bits >> 1) & 0x5555u;
  bits = (bits & 0x3333u) + ((bits >> 2) & 0x3333u);
  bits = (bits + (bits >> 4)) & 0x0F0Fu;
  return static_cast<int>((bits + (bits >> 8)) & 0x1Fu);
}

// What a pillar row's subject marks on the chart, as bits: pillars, or the
// instance places of a relation.
template <ChartReader Reader>
[[gnu::always_inline]] inline unsigned markedBy(const PlannedRow<Reader>& planned,
                                                const Reader& chart, const PillarRules& rules) {
  const ConditionRow& row = planned.row;
  switch (rules.marked) {
    case Marked::Pillars:
      return static_cast<unsigned>(chart.pillarsWith(rules.question, row.subject).to_ulong());
    case Marked::Stages:
      return static_cast<unsigned>(chart.stagePillars(row.reference, row.subject).to_ulong());
    case Marked::Relations:
      return static_cast<unsigned>(chart.relationPlaces(row.subject, row.element).to_ulong());
  }
  return 0;
}

// A pillar row: what the reader marks for the subject, the position among
// it, and how many it marks against the count choice.
template <ChartReader Reader>
[[gnu::always_inline]] inline bool pillarRowHolds(const PlannedRow<Reader>& planned,
                                                  const Reader& chart, const PillarRules& rules) {
  if (planned.kind != SubjectKind::Named || !planned.wanted) return false;
  const Position position = planned.position;
  if (position.place == Place::Invalid) return false;
  const unsigned marked = markedBy(planned, chart, rules);
  if (position.place == Place::Pillar && ((marked >> position.index) & 1u) == 0) return false;
  if (position.place == Place::Instances && (marked & static_cast<unsigned>(position.index)) == 0) {
    return false;
  }
  return countHolds(planned.wanted->form, planned.wanted->n, bitsSet(marked));
}

// A row of group L: how many of the record's events show its subject,
// against its count choice.
template <ChartReader Reader>
[[gnu::always_inline]] inline bool eventRowHolds(const PlannedRow<Reader>& planned,
                                                 const Reader& chart) {
  if (planned.kind != SubjectKind::Named || !planned.wanted) return false;
  const EventQuestion& question = planned.events;
  const RecordEvents& events = chart.events();
  int count = 0;
  std::optional<int> dayPillar;  // asked once, when an event needs it
  for (int k = 1; k <= timing::kEventFields; ++k) {
    const std::optional<calendar::Pillar> pillar = eventPillar(question, events, k);
    if (!pillar) continue;
    if (question.needsDayPillar() && !dayPillar) dayPillar = chart.dayPillar();
    if (pillarShows(question, *pillar, dayPillar.value_or(-1))) ++count;
  }
  return countHolds(planned.wanted->form, planned.wanted->n, count);
}

// ---- Planning and running rows ---------------------------------------------

namespace rules_detail {

// The row test of the group at `index` of the table, its entry folded in.
template <ChartReader Reader, size_t index>
bool groupRowHolds(const PlannedRow<Reader>& planned, const Reader& chart) {
  if constexpr (kGroupRules[index].form == RuleForm::Pillars) {
    static constexpr PillarRules kPillars = kGroupRules[index].pillars;
    return pillarRowHolds(planned, chart, kPillars);
  } else if constexpr (kGroupRules[index].form == RuleForm::Events) {
    return eventRowHolds(planned, chart);
  } else {
    static constexpr TextRules text = kGroupRules[index].text;
    if (!positionMatches(planned, chart, text)) return false;
    const std::optional<Settled<Reader>> settled = countMatches(planned, chart, text);
    return settled && revealMatches(planned, chart, *settled, text);
  }
}

template <ChartReader Reader, size_t... index>
constexpr auto groupRowTests(std::index_sequence<index...>) {
  return std::array<bool (*)(const PlannedRow<Reader>&, const Reader&), sizeof...(index)>{
      &groupRowHolds<Reader, index>...};
}

// By Group.
template <ChartReader Reader>
inline constexpr auto kGroupRowTests =
    groupRowTests<Reader>(std::make_index_sequence<kGroupRules.size()>());

}  // namespace rules_detail

// The row test of group `group`, its entry folded in: for a caller that tests
// many rows of one group in a loop of its own, where the calls through each
// row's `holds` would cost more than the tests.
template <ChartReader Reader, Group group>
bool groupRowHolds(const PlannedRow<Reader>& planned, const Reader& chart) {
  return rules_detail::groupRowHolds<Reader, static_cast<size_t>(group)>(planned, chart);
}

// `subjectOf(field, list, index)` gives item `index` of the subject list as
// the reader holds texts.
template <ChartReader Reader, class SubjectOf>
PlannedRow<Reader> planRow(Group group, int number, const ConditionRow& row,
                           SubjectOf&& subjectOf) {
  PlannedRow<Reader> planned;
  planned.group = group;
  planned.number = number;
  planned.row = row;
  planned.holds = rules_detail::kGroupRowTests<Reader>[static_cast<size_t>(group)];
  const GroupRules& rules = rulesOf(group);
  const GroupInfo& info = groupInfo(group);
  const TextRules* text = rules.form == RuleForm::Text ? &rules.text : nullptr;
  // Only the text groups' lists have "不指定"; a pillar group's items from 1
  // on each name one subject.
  const int firstNamed = text != nullptr ? kAnySubject + 1 : 1;
  // A row whose choices do not fit each other (a position or an element its
  // kind does not take) holds for no chart.
  if (row.subject >= 1 && subjectsOf(group, row).contains(row.subject) &&
      rowChoicesFit(group, row)) {
    planned.kind = row.subject < firstNamed ? SubjectKind::Any : SubjectKind::Named;
  }
  if (info.counts.contains(row.count)) planned.wanted = decodeCountChoice(info.counts, row.count);
  planned.position =
      positionAt(text != nullptr ? text->places : rules.pillars.places, row.position);
  if (rules.form == RuleForm::Events) planned.events = eventQuestionOf(row);
  if (text == nullptr) return planned;
  if (planned.kind == SubjectKind::Named) {
    planned.subject = subjectOf(text->field, info.subjects, row.subject);
  }
  if (planned.kind == SubjectKind::Any && planned.position.place == Place::Anywhere) {
    for (int item = kAnySubject + 1; item < info.subjects.size(); ++item) {
      planned.listed.push_back(subjectOf(text->field, info.subjects, item));
    }
    if constexpr (FindsListedAtOnce<Reader>) {
      if (planned.wanted) planned.prepared = Reader::prepareListed(planned.listed, *planned.wanted);
    }
  }
  return planned;
}

// Whether the row holds for the chart.
template <ChartReader Reader>
bool rowHolds(const PlannedRow<Reader>& planned, const Reader& chart) {
  return planned.holds(planned, chart);
}

// How a row's tests went on one chart.
template <ChartReader Reader>
struct RowVerdict {
  bool satisfied = false;
  std::optional<Settled<Reader>> settled;  // what the count test settled, if it did
};

// rowHolds, telling also what the count test settled.
template <ChartReader Reader>
RowVerdict<Reader> judgeRow(const PlannedRow<Reader>& planned, const Reader& chart) {
  RowVerdict<Reader> verdict;
  const GroupRules& rules = rulesOf(planned.group);
  if (rules.form == RuleForm::Pillars) {
    verdict.satisfied = pillarRowHolds(planned, chart, rules.pillars);
    return verdict;
  }
  if (rules.form == RuleForm::Events) {
    verdict.satisfied = eventRowHolds(planned, chart);
    return verdict;
  }
  if (!positionMatches(planned, chart, rules.text)) return verdict;
  verdict.settled = countMatches(planned, chart, rules.text);
  verdict.satisfied =
      verdict.settled && revealMatches(planned, chart, *verdict.settled, rules.text);
  return verdict;
}

}  // namespace bazi
