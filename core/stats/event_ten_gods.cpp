/*
 * Counts, over chosen records, the dated events that hold a keyword by the ten god that each
 * event's 流年 stem, and where known its 大运 stem, bears against the chart's day stem, then sets a
 * query's counts against the collection's as feature rows. countEventTenGods drives one
 * EventCounter over the chosen record numbers. The counter builds its pair of event questions once
 * and reuses its own timing reader and buffer for records the index does not hold.
 * compareEventTenGods turns two sets of counts into at most twenty rows through featureStatOf and
 * ranks them together with rankByQ.
 */
#include "stats/event_ten_gods.h"

#include "conditions/info_fields.h"
#include "conditions/record_events.h"
#include "timing/cycle.h"

namespace bazi {
namespace {

// Ten gods come from stemTenGod as 1 to 10; slot i of each count array holds god i + 1.
constexpr int kTenGods = 10;

// count writes facts_ and uses reader_, so one counter serves one caller at a time.
class EventCounter {
 public:
  EventCounter(const RecordTable& records, const ChartIndex* index, const EventTables& tables,
               const std::string& keyword)
      : records_(records), index_(index), tables_(tables) {
    yearQuestion_.keyword = keyword;
    // Both questions carry the same keyword; luckQuestion_ differs only in ofLuck.
    luckQuestion_.keyword = keyword;
    luckQuestion_.ofLuck = true;
  }

  // The events dated, holding the keyword and with their pillar known, as
  // the rows of group L take them.
  void count(size_t r, EventTenGodCounts& counts) {
    const RecordView record = records_.recordAt(r);
    const ChartText chart = readChartText(record.field(kChartField));
    if (!chart.isChart()) return;  // the day pillar is all the ten gods need
    // shapes[2] is the day pillar's index; its quotient and remainder by kIndexBranches give the
    // stem and branch.
    const int dayShape = chart.shapes[2];
    const calendar::Pillar day{dayShape / kIndexBranches, dayShape % kIndexBranches};
    // A record whose day pillar is not of the cycle adds to neither total.
    if (!timing::isCyclePillar(day)) return;
    const RecordEvents events = recordEventsOf(record, factsOf(r, record));
    // Event slots are 1-based and each slot is asked twice, independently: an event with a year
    // pillar but no luck pillar adds to yearEvents only.
    for (int k = 1; k <= kDatedEvents; ++k) {
      if (const auto year = eventPillar(yearQuestion_, events, k)) {
        add(tables_.stemTenGod(day.stem, year->stem), counts.yearEvents, counts.yearTenGods);
      }
      if (const auto luck = eventPillar(luckQuestion_, events, k)) {
        add(tables_.stemTenGod(day.stem, luck->stem), counts.luckEvents, counts.luckTenGods);
      }
    }
  }

 private:
  // Uses the index's stored timing only when the index has an entry for record r of this very
  // table; otherwise it reads afresh into facts_, so the returned reference holds only until the
  // next call.
  const timing::RecordTiming& factsOf(size_t r, RecordView record) {
    if (index_ != nullptr && index_->entryOf(records_, r) != nullptr) return index_->timingAt(r);
    facts_ = reader_.read(ChartIndex::timingInputOf(record));
    return facts_;
  }
  // The total rises even for a tenGod outside 1 to 10, so it can exceed the sum of the slots.
  static void add(int tenGod, uint64_t& events, std::array<uint64_t, kTenGods>& byTenGod) {
    ++events;
    if (tenGod >= 1 && tenGod <= kTenGods) ++byTenGod[static_cast<size_t>(tenGod - 1)];
  }

  const RecordTable& records_;
  const ChartIndex* index_;
  const EventTables& tables_;
  EventQuestion yearQuestion_;
  EventQuestion luckQuestion_;
  timing::TimingReader reader_;
  timing::RecordTiming facts_;
};

}  // namespace

EventTenGodCounts countEventTenGods(const RecordTable& records, const std::vector<size_t>& numbers,
                                    bool all, const ChartIndex* index, const EventTables& tables,
                                    const std::string& gbkKeyword) {
  // An unset keyword becomes empty; a set one is passed through trimBlanks before the questions
  // are built.
  const std::string keyword(infoFieldSet(gbkKeyword) ? trimBlanks(gbkKeyword) : "");
  EventCounter counter(records, index, tables, keyword);
  EventTenGodCounts counts;
  // When all is set, numbers is ignored and records 1 to recordCount inclusive are walked;
  // otherwise numbers is taken as given, so a repeated number is counted twice.
  if (all) {
    for (size_t r = 1; r <= records.recordCount(); ++r) counter.count(r, counts);
  } else {
    for (size_t r : numbers) counter.count(r, counts);
  }
  return counts;
}

std::vector<FeatureStat> compareEventTenGods(const EventTenGodCounts& matches,
                                             const EventTenGodCounts& collection) {
  std::vector<FeatureStat> rows;
  const auto addRows = [&](const char* prefix, uint64_t n, const auto& k, uint64_t N,
                           const auto& K) {
    if (n == 0) return;
    for (int g = 0; g < kTenGods; ++g) {
      const auto i = static_cast<size_t>(g);
      // A ten god none of the collection's events has makes no row, so featureStatOf never sees K
      // of 0 here.
      if (K[i] == 0) continue;
      // List item i + 1 names slot i, matching add's tenGod − 1.
      rows.push_back(
          featureStatOf(prefix + std::string(TimingTenGodList.items[i + 1]), k[i], n, K[i], N));
    }
  };
  addRows("流年:", matches.yearEvents, matches.yearTenGods, collection.yearEvents,
          collection.yearTenGods);
  addRows("大运:", matches.luckEvents, matches.luckTenGods, collection.luckEvents,
          collection.luckTenGods);
  // q is computed over the 流年 and 大运 rows together.
  rankByQ(rows);
  return rows;
}

}  // namespace bazi
