#include "query/live_count.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <string>
#include <utility>

#include "conditions/detail_choices.h"
#include "conditions/info_fields.h"
#include "query/chart_rows.h"
#include "walk/chart_walk.h"

namespace bazi {
namespace {

// What the walk tests: the set rows, read through the index where the query
// would read them so, and one filter per set information field.
struct CountPlan {
  std::unique_ptr<const ChartRows> rows;
  std::vector<InfoField> fields;
  std::vector<InfoFilter> filters;  // one per entry of `fields`
  // The fields 时间精度 and 资料来源, read from the records' birth details.
  ConditionPanel detailChoices;
  const Collection* collection = nullptr;

  // The rows and the fields; the fields 时辰, 时间精度 and 资料来源 are
  // conditions of the total alone, and of no count of their own.
  size_t conditionCount() const { return rows->size() + fields.size(); }
  bool readsDetails() const { return bazi::readsDetails(detailChoices); }
  bool anyCondition() const { return conditionCount() != 0 || rows->readsHour() || readsDetails(); }
  bool detailsHold(size_t r) const {
    return !readsDetails() || bazi::detailsHold(detailChoices, collection->detailsOf(r));
  }
};

// The filter of one information field: the panel with that field alone set.
InfoFilter filterOf(const ConditionPanel& panel, InfoField field) {
  ConditionPanel alone;
  alone.infoTexts[static_cast<size_t>(field)] = panel.infoTexts[static_cast<size_t>(field)];
  return InfoFilter(alone);
}

CountPlan planOf(const Workspace& workspace, const ConditionPanel& panel,
                 PillarCalculator& calculator) {
  CountPlan plan;
  plan.detailChoices.precision = panel.precision;
  plan.detailChoices.grade = panel.grade;
  plan.collection = &workspace.collection;
  plan.rows =
      std::make_unique<const ChartRows>(panel, workspace.records, &workspace.index, calculator);
  for (int f = 0; f < kInfoFieldCount; ++f) {
    if (!infoFieldSet(panel.infoTexts[static_cast<size_t>(f)])) continue;
    const auto field = static_cast<InfoField>(f);
    plan.fields.push_back(field);
    plan.filters.push_back(filterOf(panel, field));
  }
  return plan;
}

// AllAtOnce counts the charts that meet every condition, each chart read only
// as far as its first failing condition; EachCondition tests every condition
// of every chart and counts them one by one.
enum class Reading { AllAtOnce, EachCondition };

struct Tally {
  size_t matches = 0;
  std::vector<size_t> alone;
  std::vector<size_t> without;

  void add(const Tally& part) {
    matches += part.matches;
    for (size_t i = 0; i < part.alone.size(); ++i) {
      alone[i] += part.alone[i];
      without[i] += part.without[i];
    }
  }
};

// One thread's share of a walk.
class Counter {
 public:
  Counter(const RecordTable& records, const CountPlan& plan, Reading reading)
      : records_(records), plan_(plan), reading_(reading) {}

  // Records [first, end), 1-based.
  Tally examine(size_t first, size_t end) {
    Tally tally;
    const size_t n = plan_.conditionCount();
    if (reading_ == Reading::AllAtOnce) {
      const bool settled = plan_.rows->candidates(first, end, candidates_);
      if (settled && plan_.filters.empty() && !plan_.readsDetails()) {
        tally.matches = candidates_.size();
        return tally;
      }
      for (size_t r : candidates_) tally.matches += allHold(r) ? 1 : 0;
      return tally;
    }
    tally.alone.assign(n, 0);
    tally.without.assign(n, 0);
    const size_t rows = plan_.rows->size();
    RowBits allRows;
    for (size_t i = 0; i < rows; ++i) allRows.set(i);
    const Holding all{allRows, bitsBelow(plan_.filters.size())};
    for (size_t r = first; r < end; ++r) {
      const Holding holding = holdingConditions(r);
      countEach(holding.rows, tally.alone);
      countEach(holding.fields, rows, tally.alone);
      // A chart that fails 时辰 or the details matches with no removal of another condition.
      if (!plan_.detailsHold(r) || !plan_.rows->hourHolds(r, records_.recordAt(r), work_)) {
        continue;
      }
      if (holding.rows == all.rows && holding.fields == all.fields) ++tally.matches;
      const Holding failing{all.rows & ~holding.rows, all.fields & ~holding.fields};
      if (failing.rows.count() + static_cast<size_t>(std::popcount(failing.fields)) == 1) {
        countEach(failing.rows, tally.without);
        countEach(failing.fields, rows, tally.without);
      }
    }
    return tally;
  }

 private:
  // A candidate (ChartRows::candidates): the information fields first, as the
  // query tests them, since they read the record alone; then the other rows.
  bool allHold(size_t r) {
    if (!plan_.detailsHold(r)) return false;
    const RecordView record = records_.recordAt(r);
    for (const InfoFilter& filter : plan_.filters) {
      if (!filter.matches(record)) return false;
    }
    return plan_.rows->othersHold(r, record, work_);
  }

  // The conditions of one chart, as bits: the set rows and the set fields.
  struct Holding {
    RowBits rows;
    uint64_t fields;
  };
  static uint64_t bitsBelow(size_t n) { return n >= 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1; }
  // Adds 1 to counts[first + i] for every bit i of `bits`.
  static void countEach(uint64_t bits, size_t first, std::vector<size_t>& counts) {
    for (; bits != 0; bits &= bits - 1)
      ++counts[first + static_cast<size_t>(std::countr_zero(bits))];
  }
  // Adds 1 to counts[i] for every row i of `rows`.
  void countEach(const RowBits& rows, std::vector<size_t>& counts) const {
    for (size_t i = 0; i < plan_.rows->size(); ++i) counts[i] += rows[i] ? 1 : 0;
  }

  // Bit i of `rows`: the i-th set row holds; bit j of `fields`: the j-th set
  // field holds.
  Holding holdingConditions(size_t r) {
    const RecordView record = records_.recordAt(r);
    Holding holding{plan_.rows->holding(r, record, work_), 0};
    for (size_t j = 0; j < plan_.filters.size(); ++j) {
      if (plan_.filters[j].matches(record)) holding.fields |= uint64_t{1} << j;
    }
    return holding;
  }

  const RecordTable& records_;
  const CountPlan& plan_;
  Reading reading_;
  ChartWork work_;  // the thread's own, for the charts the index does not hold
  std::vector<size_t> candidates_;
};

// The tally of every chart, or nothing when the walk was stopped.
std::optional<Tally> walkAll(const RecordTable& records, const CountPlan& plan,
                             PillarCalculator& calculator, Reading reading,
                             const std::stop_token& stop, unsigned threads) {
  Tally sum;
  sum.alone.assign(plan.conditionCount(), 0);
  sum.without.assign(plan.conditionCount(), 0);
  const size_t charts = records.recordCount();
  const bool finished = walkCharts(
      charts, walkThreads(charts, threads, 1, calculator), stop,
      [&] { return Counter(records, plan, reading); },
      [&sum](const Tally& part, size_t) { sum.add(part); });
  if (!finished) return std::nullopt;
  return sum;
}

std::vector<CountedCondition> conditionsOf(const CountPlan& plan) {
  std::vector<CountedCondition> conditions;
  for (size_t i = 0; i < plan.rows->size(); ++i) {
    conditions.push_back(
        {true, plan.rows->groupOf(i), plan.rows->numberOf(i), InfoField::Gender, 0, 0});
  }
  for (InfoField field : plan.fields) {
    conditions.push_back({false, Group::ChartElements, 0, field, 0, 0});
  }
  return conditions;
}

// The panel with only condition `c` of `panel` set.
ConditionPanel withOnly(const ConditionPanel& panel, const CountedCondition& c) {
  ConditionPanel alone;
  alone.yinYangSwap = panel.yinYangSwap;
  if (c.isRow) {
    alone.row(c.group, c.k) = panel.row(c.group, c.k);
  } else {
    alone.infoTexts[static_cast<size_t>(c.field)] = panel.infoTexts[static_cast<size_t>(c.field)];
  }
  return alone;
}

// What a condition's own count depends on: the row, its group and the swap
// box, or the field and its text.
std::string conditionKey(const ConditionPanel& panel, const CountedCondition& c) {
  if (!c.isRow) {
    return "field " + std::to_string(static_cast<int>(c.field)) + ' ' +
           panel.infoTexts[static_cast<size_t>(c.field)];
  }
  const ConditionRow& row = panel.row(c.group, c.k);
  std::string key = "row ";
  for (int part : {static_cast<int>(c.group), row.subject, row.position, row.count,
                   static_cast<int>(row.reveal), int{row.notRevealed}, int{row.noHiddenStem},
                   row.element, row.reference, row.item, int{panel.yinYangSwap}}) {
    key += std::to_string(part);
    key += ',';
  }
  if (c.group == Group::Timing) key += row.event;
  return key;
}

std::optional<size_t> bestRemovalOf(const LiveCount& count) {
  if (count.matches != 0 || count.conditions.size() < 2) return std::nullopt;
  std::optional<size_t> best;
  for (size_t i = 0; i < count.conditions.size(); ++i) {
    const size_t without = count.conditions[i].without;
    if (without != 0 && (!best || without > count.conditions[*best].without)) best = i;
  }
  return best;
}

// Nothing to walk: no condition (the query then lists nothing) or no chart.
bool nothingToCount(const Workspace& workspace, const CountPlan& plan) {
  return !plan.anyCondition() || workspace.records.recordCount() == 0;
}

}  // namespace

std::optional<size_t> countTotal(const Workspace& workspace, const ConditionPanel& panel,
                                 PillarCalculator& calculator, const std::stop_token& stop,
                                 unsigned threads) {
  const CountPlan plan = planOf(workspace, panel, calculator);
  if (nothingToCount(workspace, plan)) return size_t{0};
  const std::optional<Tally> all =
      walkAll(workspace.records, plan, calculator, Reading::AllAtOnce, stop, threads);
  if (!all) return std::nullopt;
  return all->matches;
}

std::optional<LiveCount> countConditions(const Workspace& workspace, const ConditionPanel& panel,
                                         PillarCalculator& calculator, const std::stop_token& stop,
                                         size_t matches, unsigned threads, RowCountCache* cache) {
  LiveCount count;
  count.matches = matches;
  const CountPlan plan = planOf(workspace, panel, calculator);
  if (nothingToCount(workspace, plan)) return count;
  const auto walk = [&](const CountPlan& p, Reading reading) {
    return walkAll(workspace.records, p, calculator, reading, stop, threads);
  };
  count.conditions = conditionsOf(plan);
  for (CountedCondition& c : count.conditions) {
    const std::string key = conditionKey(panel, c);
    if (const size_t* known = cache != nullptr ? cache->find(key) : nullptr) {
      c.alone = *known;
      continue;
    }
    const std::optional<Tally> alone =
        walk(planOf(workspace, withOnly(panel, c), calculator), Reading::AllAtOnce);
    if (!alone) return std::nullopt;
    c.alone = alone->matches;
    if (cache != nullptr) cache->keep(key, c.alone);
  }
  if (count.matches == 0 && count.conditions.size() >= 2) {
    const std::optional<Tally> each = walk(plan, Reading::EachCondition);
    if (!each) return std::nullopt;
    for (size_t i = 0; i < count.conditions.size(); ++i) {
      count.conditions[i].without = each->without[i];
    }
    count.bestRemoval = bestRemovalOf(count);
  }
  if (stop.stop_requested()) return std::nullopt;
  return count;
}

std::optional<LiveCount> liveCountOf(const Workspace& workspace, const ConditionPanel& panel,
                                     PillarCalculator& calculator, const std::stop_token& stop,
                                     unsigned threads, RowCountCache* cache) {
  const std::optional<size_t> total = countTotal(workspace, panel, calculator, stop, threads);
  if (!total) return std::nullopt;
  return countConditions(workspace, panel, calculator, stop, *total, threads, cache);
}

bool followCharts(LiveCount& count, const LiveCount& leaving, const LiveCount& arriving) {
  const size_t conditions = count.conditions.size();
  // A count over no charts lists no conditions: it counts none of them.
  const auto fits = [conditions](const LiveCount& part) {
    return part.conditions.size() == conditions || (part.conditions.empty() && part.matches == 0);
  };
  if (!fits(leaving) || !fits(arriving) || leaving.matches > count.matches) return false;
  const size_t matches = count.matches - leaving.matches + arriving.matches;
  if (matches == 0 && count.matches != 0 && conditions >= 2) return false;
  const auto part = [](const LiveCount& of, size_t i) {
    return i < of.conditions.size() ? of.conditions[i] : CountedCondition{};
  };
  for (size_t i = 0; i < conditions; ++i) {
    CountedCondition& c = count.conditions[i];
    c.alone = c.alone - part(leaving, i).alone + part(arriving, i).alone;
    c.without = matches == 0 ? c.without - part(leaving, i).without + part(arriving, i).without : 0;
  }
  count.matches = matches;
  count.bestRemoval = bestRemovalOf(count);
  return true;
}

const size_t* RowCountCache::find(const std::string& key) const {
  const auto found = counts_.find(key);
  return found == counts_.end() ? nullptr : &found->second;
}

void RowCountCache::keep(const std::string& key, size_t count) { counts_[key] = count; }

}  // namespace bazi
