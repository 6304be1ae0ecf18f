#pragma once
// The tests of a condition row, written once over the seam of
// conditions/chart_reader.h from the group's entry in conditions/group_rules.h,
// and so run alike on the decomposed and on the indexed chart.
//
// A row is planned once per query for one kind of reader (its subjects as the
// reader holds texts, its count choice decoded); then, for every chart,
// positionMatches, countMatches and revealMatches run in this order, each
// only after the one before held. countMatches hands the settled subject, the
// first candidate whose count holds, and its count to revealMatches.
//
// A planned row is only read while charts are tested: safe for concurrent
// access, each thread with readers of its own.

#include <optional>
#include <span>
#include <vector>

#include "conditions/chart_reader.h"
#include "conditions/condition_panel.h"
#include "conditions/group_rules.h"

namespace bazi {

enum class SubjectKind { Unset, Any, Named };  // Unset also for an index outside the list

inline constexpr int kAnySubject = 1;  // "不指定"

// A reader may find the first candidate of a list whose count holds faster
// than by trying them one by one. It then prepares the list once per query,
// and answers for a usable preparation:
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

  Group group = Group::A;
  int number = 0;  // within its group, from 1
  ConditionRow row;
  GroupRules rules;
  SubjectKind kind = SubjectKind::Unset;
  Subject subject{};  // a named subject
  Position position{Place::Invalid};
  std::optional<DecodedCount> wanted;  // none: the count lies outside its list
  // The candidates of "不指定" at "不固定": the subject list's items after it,
  // in order; and what the reader prepared of them.
  std::vector<Subject> listed;
  [[no_unique_address]] typename rules_detail::Listed<Reader>::type prepared{};
};

// The subject a count test settled and that subject's count of the group's
// first counted tally (on the stems, for the reveal radios).
template <ChartReader Reader>
struct Settled {
  typename Reader::Subject subject;
  int counted = 0;
};

// `subjectOf(field, list, index)` gives item `index` of the subject list as
// the reader holds texts.
template <ChartReader Reader, class SubjectOf>
PlannedRow<Reader> planRow(Group group, int number, const ConditionRow& row,
                           SubjectOf&& subjectOf) {
  PlannedRow<Reader> planned;
  planned.group = group;
  planned.number = number;
  planned.row = row;
  planned.rules = rulesOf(group);
  const GroupInfo& info = groupInfo(group);
  const TextRules* text = planned.rules.text;
  // Only the text groups' lists have "不指定"; a pillar group's items from 1
  // on each name one subject.
  const int firstNamed = text != nullptr ? kAnySubject + 1 : 1;
  if (row.subject >= 1 && info.subjects.contains(row.subject)) {
    planned.kind = row.subject < firstNamed ? SubjectKind::Any : SubjectKind::Named;
  }
  if (info.counts.contains(row.count)) planned.wanted = decodeCountChoice(info.counts, row.count);
  if (text == nullptr) return planned;
  if (planned.kind == SubjectKind::Named) {
    planned.subject = subjectOf(text->field, info.subjects, row.subject);
  }
  planned.position = positionAt(text->places, row.position);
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

namespace rules_detail {

template <ChartReader Reader>
int countedOf(const TextRules& text, const Reader& chart, typename Reader::Subject subject,
              int& first) {
  first = chart.count(text.counted, subject);
  return text.alsoCounted ? first + chart.count(*text.alsoCounted, subject) : first;
}

// The first of `candidates` whose count holds.
template <ChartReader Reader, class Candidates>
std::optional<Settled<Reader>> firstHolding(const PlannedRow<Reader>& planned, const Reader& chart,
                                            const Candidates& candidates) {
  const TextRules& text = *planned.rules.text;
  for (const auto& candidate : candidates) {
    int first = 0;
    const int count = countedOf(text, chart, candidate, first);
    if (countHolds(planned.wanted->form, planned.wanted->n, count)) {
      return Settled<Reader>{candidate, first};
    }
  }
  return std::nullopt;
}

template <ChartReader Reader>
std::optional<Settled<Reader>> firstListedHolding(const PlannedRow<Reader>& planned,
                                                  const Reader& chart) {
  if constexpr (FindsListedAtOnce<Reader>) {
    if (planned.prepared.usable) {
      const TextRules& text = *planned.rules.text;
      const auto found = chart.firstListedHolding(planned.prepared, text.counted, text.alsoCounted,
                                                  *planned.wanted);
      if (!found) return std::nullopt;
      return Settled<Reader>{*found, chart.count(text.counted, *found)};
    }
  }
  return firstHolding(planned, chart, planned.listed);
}

}  // namespace rules_detail

// A named subject at the row's position; true for "不指定".
template <ChartReader Reader>
bool positionMatches(const PlannedRow<Reader>& planned, const Reader& chart) {
  if (planned.kind != SubjectKind::Named) return planned.kind == SubjectKind::Any;
  const TextRules& text = *planned.rules.text;
  const Position position = planned.position;
  switch (position.place) {
    case Place::Anywhere:
      return true;
    case Place::Slot:
      return chart.pillarText(text.field, position.index) == planned.subject;
    case Place::Stems:
      return text.onStems && chart.count(*text.onStems, planned.subject) != 0;
    case Place::Branches:
      return text.onBranches && chart.count(*text.onBranches, planned.subject) != 0;
    case Place::Pillar:
      for (int k = 0; k < 3; ++k) {
        if (chart.hiddenText(text.field, 3 * position.index + k) == planned.subject) return true;
      }
      return false;
    case Place::Invalid:
      break;
  }
  return false;
}

// The row's candidates in order, until one's count holds: that one is settled.
template <ChartReader Reader>
std::optional<Settled<Reader>> countMatches(const PlannedRow<Reader>& planned,
                                            const Reader& chart) {
  using rules_detail::firstHolding;
  if (planned.kind == SubjectKind::Unset || !planned.wanted) return std::nullopt;
  if (planned.kind == SubjectKind::Named) {
    return firstHolding(planned, chart, std::array{planned.subject});
  }
  const TextRules& text = *planned.rules.text;
  const Field field = text.field;
  const auto slots = [&](auto... slot) { return std::array{chart.pillarText(field, slot)...}; };
  const int p = planned.position.index;
  switch (planned.position.place) {
    case Place::Anywhere:
      return rules_detail::firstListedHolding(planned, chart);
    case Place::Slot:
      return firstHolding(planned, chart, slots(p));
    case Place::Stems:
      return firstHolding(planned, chart, slots(kYearStem, kMonthStem, kDayStem, kHourStem));
    case Place::Branches:
      return firstHolding(planned, chart,
                          slots(kYearBranch, kMonthBranch, kDayBranch, kHourBranch));
    case Place::Pillar:
      if (text.pillarCandidates == PillarCandidates::Stem) {
        return firstHolding(planned, chart, slots(2 * p));
      }
      return firstHolding(
          planned, chart,
          std::array{chart.hiddenText(field, 3 * p), chart.hiddenText(field, 3 * p + 1),
                     chart.hiddenText(field, 3 * p + 2)});
    case Place::Invalid:
      break;
  }
  return std::nullopt;
}

bool revealHolds(RevealOption option, int onStems, int amongHidden);

template <ChartReader Reader>
bool revealMatches(const PlannedRow<Reader>& planned, const Reader& chart,
                   const Settled<Reader>& settled) {
  const RevealRule& reveal = planned.rules.text->reveal;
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

// A pillar row: the pillars the reader names for the subject, the position
// among them, and their number against the count choice.
template <ChartReader Reader>
bool pillarRowHolds(const PlannedRow<Reader>& planned, const Reader& chart) {
  if (planned.kind != SubjectKind::Named || !planned.wanted) return false;
  const GroupInfo& info = groupInfo(planned.group);
  const int position = planned.row.position;
  if (!info.positions.contains(position)) return false;
  const PillarSet carriers =
      chart.pillarsWith(planned.rules.pillars->question, planned.row.subject);
  if (position != 0 && !carriers.test(static_cast<size_t>(position - 1))) return false;
  return countHolds(planned.wanted->form, planned.wanted->n, static_cast<int>(carriers.count()));
}

// How a row's tests went on one chart.
template <ChartReader Reader>
struct RowVerdict {
  bool satisfied = false;
  std::optional<Settled<Reader>> settled;  // what the count test settled, if it did
};

template <ChartReader Reader>
RowVerdict<Reader> judgeRow(const PlannedRow<Reader>& planned, const Reader& chart) {
  RowVerdict<Reader> verdict;
  if (planned.rules.pillars != nullptr) {
    verdict.satisfied = pillarRowHolds(planned, chart);
    return verdict;
  }
  if (planned.rules.text == nullptr || !positionMatches(planned, chart)) return verdict;
  verdict.settled = countMatches(planned, chart);
  verdict.satisfied = verdict.settled && revealMatches(planned, chart, *verdict.settled);
  return verdict;
}

template <ChartReader Reader>
bool rowHolds(const PlannedRow<Reader>& planned, const Reader& chart) {
  return judgeRow(planned, chart).satisfied;
}

}  // namespace bazi
