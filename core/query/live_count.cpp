#include "query/live_count.h"

#include <algorithm>
#include <bit>
#include <future>
#include <string>
#include <system_error>
#include <utility>

#include "conditions/info_fields.h"
#include "conditions/scratch_fields.h"
#include "index/indexed_rows.h"
#include "query/chart_scan.h"
#include "query/thread_count.h"

namespace bazi {
namespace {

// How many charts a walk reads between two looks at the cancel flag.
constexpr size_t kChartsBetweenLooks = 1024;

// What the walk tests: the set rows, prepared for indexed charts when the
// query would read them that way, and one filter per set information field.
struct CountPlan {
  std::vector<SetRow> rows;
  std::vector<InfoField> fields;
  std::vector<InfoFilter> filters;  // one per entry of `fields`
  std::optional<IndexedRows> indexed;
  const ChartIndex* index = nullptr;
  bool yinYangSwap = false;

  size_t conditionCount() const { return rows.size() + fields.size(); }
};

// The filter of one information field: the panel with that field alone set.
InfoFilter filterOf(const ConditionPanel& panel, InfoField field) {
  ConditionPanel alone;
  alone.infoTexts[static_cast<size_t>(field)] = panel.infoTexts[static_cast<size_t>(field)];
  return InfoFilter(alone);
}

void planRows(const ConditionPanel& panel, CountPlan& plan) {
  plan.rows = setRowsInOrder(panel);
  plan.yinYangSwap = panel.yinYangSwap;
}

void planInfoFields(const ConditionPanel& panel, CountPlan& plan) {
  for (int f = 0; f < kInfoFieldCount; ++f) {
    if (!infoFieldSet(panel.infoTexts[static_cast<size_t>(f)])) continue;
    const auto field = static_cast<InfoField>(f);
    plan.fields.push_back(field);
    plan.filters.push_back(filterOf(panel, field));
  }
}

// The index is used under the same conditions as the query uses it.
void planIndex(const Workspace& workspace, const ConditionPanel& panel,
               PillarCalculator& calculator, CountPlan& plan) {
  if (plan.rows.empty() || workspace.index.indexedCount() == 0) return;
  plan.indexed.emplace(panel, calculator);
  if (plan.indexed->usable() && static_cast<size_t>(plan.indexed->rowCount()) == plan.rows.size()) {
    plan.index = &workspace.index;
  } else {
    plan.indexed.reset();
  }
}

// AllAtOnce counts the charts that meet every condition, each chart read only
// as far as its first failing condition; EachCondition tests every condition
// of every chart and counts them one by one.
enum class Reading { AllAtOnce, EachCondition };

struct Tally {
  size_t matches = 0;
  std::vector<size_t> alone;
  std::vector<size_t> without;
  bool cancelled = false;
};

class Walk {
 public:
  Walk(const RecordTable& records, const CountPlan& plan, PillarCalculator& calculator)
      : records_(records), plan_(plan), calculator_(calculator) {}

  // Records [first, end), 1-based.
  Tally run(size_t first, size_t end, Reading reading, const std::atomic<bool>& cancel) {
    Tally tally;
    const size_t n = plan_.conditionCount();
    tally.alone.assign(n, 0);
    tally.without.assign(n, 0);
    const uint64_t all = n == 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1;
    for (size_t r = first; r < end; ++r) {
      if ((r - first) % kChartsBetweenLooks == 0 && cancel.load(std::memory_order_relaxed)) {
        tally.cancelled = true;
        return tally;
      }
      if (reading == Reading::AllAtOnce) {
        if (allHold(r)) ++tally.matches;
        continue;
      }
      const uint64_t holding = holdingConditions(r);
      if (holding == all) ++tally.matches;
      for (uint64_t bits = holding; bits != 0; bits &= bits - 1) {
        ++tally.alone[static_cast<size_t>(std::countr_zero(bits))];
      }
      const uint64_t failing = all & ~holding;
      if (std::has_single_bit(failing)) {
        ++tally.without[static_cast<size_t>(std::countr_zero(failing))];
      }
    }
    return tally;
  }

 private:
  // The information fields first, as the query tests them: they read the
  // record alone.
  bool allHold(size_t r) {
    const RecordView record = records_.recordAt(r);
    for (const InfoFilter& filter : plan_.filters) {
      if (!filter.matches(record)) return false;
    }
    if (plan_.rows.empty()) return true;
    if (indexed(r)) {
      const IndexedChart& chart = plan_.index->chartAt(r);
      return plan_.indexed->allHold(chart, plan_.index->genderOf(chart, record, gender_),
                                    calculator_);
    }
    const size_t rows = plan_.rows.size();
    return holdingRows(r, record) == (uint64_t{1} << rows) - 1;
  }

  bool indexed(size_t r) const {
    return plan_.index != nullptr && r <= plan_.index->chartCount() &&
           plan_.index->chartAt(r).indexed != 0;
  }

  // Bit i: the i-th set row holds; bit rows + j: the j-th set field holds.
  uint64_t holdingConditions(size_t r) {
    const RecordView record = records_.recordAt(r);
    uint64_t holding = holdingRows(r, record);
    const size_t rows = plan_.rows.size();
    for (size_t j = 0; j < plan_.filters.size(); ++j) {
      if (plan_.filters[j].matches(record)) holding |= uint64_t{1} << (rows + j);
    }
    return holding;
  }

  uint64_t holdingRows(size_t r, const RecordView& record) {
    if (plan_.rows.empty()) return 0;
    if (indexed(r)) {
      const IndexedChart& chart = plan_.index->chartAt(r);
      return plan_.indexed->holdingRows(chart, plan_.index->genderOf(chart, record, gender_),
                                        calculator_);
    }
    // As the query does: every row in turn on the one decomposed chart.
    ScratchFields written = 0;  // the walk's own analysis: nobody reads them
    return decomposedRowsHolding(plan_.rows, record, plan_.yinYangSwap, analysis_, calculator_,
                                 gender_, written);
  }

  const RecordTable& records_;
  const CountPlan& plan_;
  PillarCalculator& calculator_;
  ChartAnalysis analysis_;  // the walk's own, for the charts the index does not hold
  std::string gender_;
};

void add(Tally& sum, const Tally& part) {
  sum.matches += part.matches;
  sum.cancelled = sum.cancelled || part.cancelled;
  for (size_t i = 0; i < sum.alone.size(); ++i) {
    sum.alone[i] += part.alone[i];
    sum.without[i] += part.without[i];
  }
}

unsigned threadsFor(size_t charts, unsigned wanted, const PillarCalculator& calculator) {
  const unsigned threads = worthwhileThreads(charts, wanted, 1);
  return threads > 1 && calculator.threadSafe() ? threads : 1;
}

// The records cut into one range per thread; the caller's thread takes the last.
Tally walkAll(const RecordTable& records, const CountPlan& plan, PillarCalculator& calculator,
              Reading reading, const std::atomic<bool>& cancel, unsigned threads) {
  const size_t n = records.recordCount();
  const size_t size = (n + threads - 1) / threads;
  std::vector<std::future<Tally>> parts;
  size_t first = 1;
  for (unsigned t = 0; t + 1 < threads && first + size <= n; ++t, first += size) {
    try {
      parts.push_back(std::async(std::launch::async, [&, first, size] {
        return Walk(records, plan, calculator).run(first, first + size, reading, cancel);
      }));
    } catch (const std::system_error&) {
      break;  // no more threads to be had: the caller's thread walks the rest
    }
  }
  Tally sum = Walk(records, plan, calculator).run(first, n + 1, reading, cancel);
  for (auto& part : parts) add(sum, part.get());
  return sum;
}

std::vector<CountedCondition> conditionsOf(const CountPlan& plan) {
  std::vector<CountedCondition> conditions;
  for (const SetRow& set : plan.rows) {
    conditions.push_back({true, set.group, set.number, InfoField::Gender, 0, 0});
  }
  for (InfoField field : plan.fields) {
    conditions.push_back({false, Group::A, 0, field, 0, 0});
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
                   int{panel.yinYangSwap}}) {
    key += std::to_string(part);
    key += ',';
  }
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

// The plan of the panel's conditions, with the index where the query would
// use it; the threads the walks take.
struct Counting {
  CountPlan plan;
  unsigned threads = 1;
};

// False when there is nothing to walk: no condition (the query then lists
// nothing) or no chart.
bool planCounting(const Workspace& workspace, const ConditionPanel& panel,
                  PillarCalculator& calculator, unsigned threads, Counting& counting) {
  planRows(panel, counting.plan);
  planInfoFields(panel, counting.plan);
  if (counting.plan.conditionCount() == 0 || workspace.records.recordCount() == 0) {
    return false;
  }
  planIndex(workspace, panel, calculator, counting.plan);
  counting.threads = threadsFor(workspace.records.recordCount(), threads, calculator);
  return true;
}

}  // namespace

std::optional<size_t> countTotal(const Workspace& workspace, const ConditionPanel& panel,
                                 PillarCalculator& calculator, const std::atomic<bool>& cancel,
                                 unsigned threads) {
  Counting counting;
  if (!planCounting(workspace, panel, calculator, threads, counting)) return size_t{0};
  const Tally all = walkAll(workspace.records, counting.plan, calculator, Reading::AllAtOnce,
                            cancel, counting.threads);
  if (all.cancelled) return std::nullopt;
  return all.matches;
}

std::optional<LiveCount> countConditions(const Workspace& workspace, const ConditionPanel& panel,
                                         PillarCalculator& calculator,
                                         const std::atomic<bool>& cancel, size_t matches,
                                         unsigned threads, RowCountCache* cache) {
  LiveCount count;
  count.matches = matches;
  Counting counting;
  if (!planCounting(workspace, panel, calculator, threads, counting)) return count;
  const auto walk = [&](const CountPlan& p, Reading reading) {
    return walkAll(workspace.records, p, calculator, reading, cancel, counting.threads);
  };
  count.conditions = conditionsOf(counting.plan);
  for (CountedCondition& c : count.conditions) {
    const std::string key = conditionKey(panel, c);
    if (const size_t* known = cache != nullptr ? cache->find(key) : nullptr) {
      c.alone = *known;
      continue;
    }
    const ConditionPanel alonePanel = withOnly(panel, c);
    CountPlan alone;
    planRows(alonePanel, alone);
    planInfoFields(alonePanel, alone);
    planIndex(workspace, alonePanel, calculator, alone);
    const Tally tally = walk(alone, Reading::AllAtOnce);
    if (tally.cancelled) return std::nullopt;
    c.alone = tally.matches;
    if (cache != nullptr) cache->keep(key, c.alone);
  }
  if (count.matches == 0 && count.conditions.size() >= 2) {
    const Tally each = walk(counting.plan, Reading::EachCondition);
    if (each.cancelled) return std::nullopt;
    for (size_t i = 0; i < count.conditions.size(); ++i) {
      count.conditions[i].without = each.without[i];
    }
    count.bestRemoval = bestRemovalOf(count);
  }
  if (cancel.load()) return std::nullopt;
  return count;
}

std::optional<LiveCount> countMatches(const Workspace& workspace, const ConditionPanel& panel,
                                      PillarCalculator& calculator, const std::atomic<bool>& cancel,
                                      unsigned threads, RowCountCache* cache) {
  const std::optional<size_t> total = countTotal(workspace, panel, calculator, cancel, threads);
  if (!total) return std::nullopt;
  return countConditions(workspace, panel, calculator, cancel, *total, threads, cache);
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
