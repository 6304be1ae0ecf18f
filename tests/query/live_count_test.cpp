// The live count: the number the query would list, each condition's own
// count, the best removal when nothing matches, and the cancel of either step.

#include "query/live_count.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "query/query_run.h"
#include "random_panels.h"
#include "tarnel_calculator.h"

namespace bazi {
namespace {

// Stands in for both ports that runQuery needs and drops every message and tab switch, so a query
// can be run for its matches alone, with no window behind it.
class SilentWindow : public MessagePort, public TabSwitcher {
 public:
  void showMessage(std::string_view, MessageKind, bool) override {}
  void switchToTab(int) override {}
};

// Appends every record before building the index once over all of them. queryMatches then runs the
// real query and returns how many records it listed, which is the number each live count is held
// against; each call replaces workspace.results.
struct Loaded {
  explicit Loaded(const std::vector<ChartRecord>& charts) {
    for (const ChartRecord& record : charts) workspace.records.appendRecord(record);
    workspace.index.build(workspace.records);
  }
  size_t queryMatches(const ConditionPanel& panel, PillarCalculator& calculator) {
    SilentWindow window;
    QueryPorts ports{window, window};
    runQuery(workspace, panel, calculator, ports);
    return workspace.results.recordCount();
  }
  Workspace workspace;
};

// Never asked to stop.
const std::stop_token kGoOn;

// kGoOn is never asked to stop, so an empty optional here can only mean the walk gave up on its
// own. It throws so the test fails, rather than going on with a count that was never made.
LiveCount counted(const Workspace& workspace, const ConditionPanel& panel,
                  PillarCalculator& calculator, unsigned threads) {
  const std::optional<LiveCount> count = liveCountOf(workspace, panel, calculator, kGoOn, threads);
  if (!count) throw std::runtime_error("cancelled without being asked to");
  return *count;
}

// The panel with only the given condition of `full` set.
ConditionPanel onlyCondition(const ConditionPanel& full, const CountedCondition& c) {
  // yinYangSwap is copied along with the one condition, so the condition is judged under the same
  // swap as in the full panel. Without it, `alone` and the query run here could disagree on rows
  // the swap affects.
  ConditionPanel alone;
  alone.yinYangSwap = full.yinYangSwap;
  if (c.isRow) {
    alone.row(c.group, c.k) = full.row(c.group, c.k);
  } else {
    alone.infoTexts[static_cast<size_t>(c.field)] = full.infoTexts[static_cast<size_t>(c.field)];
  }
  return alone;
}

// Mirrors onlyCondition: the whole panel is kept and only the one condition is reset, a row to a
// default ConditionRow and a field to "-". This is the panel whose query each `without` count must
// equal.
ConditionPanel withoutCondition(const ConditionPanel& full, const CountedCondition& c) {
  ConditionPanel rest = full;
  if (c.isRow) {
    rest.row(c.group, c.k) = ConditionRow{};
  } else {
    rest.infoTexts[static_cast<size_t>(c.field)] = "-";
  }
  return rest;
}

struct Walks {
  const char* what;
  unsigned threads;
  int trials;
};

const Walks kWalks[] = {
    {"one thread", 1, 150},
    {"three threads", 3, 60},
};

// The count, each condition alone and each removal against the query itself.
TEST(LiveCount, EqualsTheQueryOnRandomPanels) {
  TarnelCalculator library;
  for (const Walks& w : kWalks) {
    std::mt19937 random(1217);
    Loaded loaded(randomRecords(1500, random));
    size_t matched = 0;
    size_t removals = 0;
    for (int trial = 0; trial < w.trials; ++trial) {
      const ConditionPanel panel = randomPanel(random);
      SCOPED_TRACE(std::string(w.what) + ", trial " + std::to_string(trial));
      const LiveCount count = counted(loaded.workspace, panel, library, w.threads);
      // The count must agree both with the real query and with countTotal, the step that counts
      // matches alone.
      ASSERT_EQ(count.matches, loaded.queryMatches(panel, library));
      ASSERT_EQ(countTotal(loaded.workspace, panel, library, kGoOn, w.threads), count.matches);
      ASSERT_EQ(static_cast<int>(count.conditions.size()), panel.conditionCount());
      for (const CountedCondition& c : count.conditions) {
        ASSERT_EQ(c.alone, loaded.queryMatches(onlyCondition(panel, c), library));
        // `without` is compared only when nothing matches and at least two conditions are set,
        // because only then is it checked against the query.
        if (count.matches == 0 && count.conditions.size() >= 2) {
          ASSERT_EQ(c.without, loaded.queryMatches(withoutCondition(panel, c), library));
          ++removals;
        }
      }
      matched += count.matches;
    }
    // Guards that the random panels reached both branches: some panels matched charts, and some
    // removals were checked.
    EXPECT_GT(matched, 0u) << w.what;
    EXPECT_GT(removals, 0u) << w.what;
  }
}

// Every row of every group and every information field set at once: more
// conditions than one word has bits. Every row holds for every chart; the
// 学历 no record has makes every chart fail that field alone.
TEST(LiveCount, CountsSeventyThreeConditions) {
  TarnelCalculator library;
  std::mt19937 random(73);
  Loaded loaded(randomRecords(1500, random));
  ConditionPanel panel;
  for (Group group : kAllGroups) {
    const GroupInfo& info = groupInfo(group);
    for (int k = 1; k <= info.rowCount; ++k) {
      ConditionRow& row = panel.row(group, k);
      row.subject = 1;
      // findItem gives a negative index when the item is absent, so a group whose count list has
      // no ">=0" falls back to "<=7". The test's header says either choice holds for every chart.
      const int atLeastNone = findItem(info.counts, ">=0");
      row.count = atLeastNone >= 0 ? atLeastNone : findItem(info.counts, "<=7");
    }
  }
  const auto field = [&panel](InfoField f) -> std::string& {
    return panel.infoTexts[static_cast<size_t>(f)];
  };
  field(InfoField::Gender) = "女";
  field(InfoField::Education) = "无此学历";
  for (InfoField f : {InfoField::Occupation1, InfoField::Occupation2, InfoField::Occupation3}) {
    field(f) = "医";
  }
  for (InfoField f : {InfoField::Event1, InfoField::Event2, InfoField::Event3, InfoField::Event4,
                      InfoField::Event5}) {
    field(f) = "出国";
  }
  // One condition per row of every group and one per information field, so the count must handle
  // more conditions than fit in one word of bits.
  ASSERT_EQ(panel.conditionCount(), kRowCount + kInfoFieldCount);
  const LiveCount count = counted(loaded.workspace, panel, library, 2);
  ASSERT_EQ(count.matches, 0u);
  ASSERT_EQ(static_cast<int>(count.conditions.size()), kRowCount + kInfoFieldCount);
  for (const CountedCondition& c : count.conditions) {
    SCOPED_TRACE(c.isRow ? std::string(1, groupInfo(c.group).letter) + std::to_string(c.k)
                         : "field " + std::to_string(static_cast<int>(c.field)));
    ASSERT_EQ(c.alone, loaded.queryMatches(onlyCondition(panel, c), library));
    ASSERT_EQ(c.without, loaded.queryMatches(withoutCondition(panel, c), library));
  }
  const CountedCondition& education = count.conditions[kRowCount + 1];
  EXPECT_EQ(education.field, InfoField::Education);
  EXPECT_GT(education.without, 0u);
  ASSERT_TRUE(count.bestRemoval);
  EXPECT_EQ(*count.bestRemoval, static_cast<size_t>(kRowCount + 1));
}

// A count follows a chart removed, replaced or added by counting just those
// charts, and then equals the count of the edited collection, every
// condition's own count and each removal included; or says it cannot.
TEST(LiveCount, FollowsEditedChartsAsACountAfreshGivesIt) {
  TarnelCalculator library;
  std::mt19937 random(77);
  std::vector<ChartRecord> records = randomRecords(400, random);
  const std::vector<ChartRecord> newcomers = randomRecords(100, random);
  // Each collection gets a fresh workspace and a one-thread count, so `fresh` and the counts of
  // the leaving and arriving charts are all made from scratch.
  const auto countOf = [&](const std::vector<ChartRecord>& charts, const ConditionPanel& panel) {
    Loaded few(charts);
    return counted(few.workspace, panel, library, 1);
  };
  size_t followed = 0;
  for (int trial = 0; trial < 100; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    const ConditionPanel panel = randomPanel(random);
    LiveCount count = countOf(records, panel);
    std::vector<ChartRecord> leaving;
    std::vector<ChartRecord> arriving;
    // Cases 1 and 2 take newcomers[trial]. trial stays below 100, which is the size of newcomers.
    // A removed chart has no arriving list, and an added chart has no leaving list.
    const size_t at = random() % records.size();
    switch (trial % 3) {
      case 0:  // removed
        leaving = {records[at]};
        records.erase(records.begin() + static_cast<std::ptrdiff_t>(at));
        break;
      case 1:  // replaced
        leaving = {records[at]};
        records[at] = newcomers[static_cast<size_t>(trial)];
        arriving = {records[at]};
        break;
      default:  // added
        records.push_back(newcomers[static_cast<size_t>(trial)]);
        arriving = {records.back()};
        break;
    }
    const LiveCount fresh = countOf(records, panel);
    // followCharts updates `count` in place from the counts of the charts that left and arrived. A
    // false result is accepted only when the edited collection matches nothing.
    if (!followCharts(count, countOf(leaving, panel), countOf(arriving, panel))) {
      EXPECT_EQ(fresh.matches, 0u) << "it follows unless the matches drop to none";
      continue;
    }
    ++followed;
    ASSERT_EQ(count.matches, fresh.matches);
    ASSERT_EQ(count.bestRemoval, fresh.bestRemoval);
    ASSERT_EQ(count.conditions.size(), fresh.conditions.size());
    for (size_t i = 0; i < fresh.conditions.size(); ++i) {
      EXPECT_EQ(count.conditions[i].alone, fresh.conditions[i].alone) << i;
      EXPECT_EQ(count.conditions[i].without, fresh.conditions[i].without) << i;
    }
  }
  // At least 80 of the 100 trials must have been followed, so the false branch cannot carry the
  // whole test.
  EXPECT_GT(followed, 80u);
}

// Own counts kept from an earlier count are read back, not walked again.
TEST(LiveCount, ReadsKeptRowCountsBack) {
  TarnelCalculator library;
  std::mt19937 random(5);
  Loaded loaded(randomRecords(500, random));
  ConditionPanel panel;
  setRowChoice(panel, Group::Stems, 1, RowField::Subject, "甲");
  setRowChoice(panel, Group::Stems, 1, RowField::Count, ">=1");
  RowCountCache cache;
  // This first call fills the cache with the row's count over 500 charts.
  const size_t alone =
      liveCountOf(loaded.workspace, panel, library, kGoOn, 1, &cache)->conditions.front().alone;
  Loaded other(randomRecords(10, random));  // the same row over other charts
  const std::optional<LiveCount> kept =
      liveCountOf(other.workspace, panel, library, kGoOn, 1, &cache);
  // The same count comes back over 10 different charts, which shows it was read from the cache and
  // not walked again.
  EXPECT_EQ(kept->conditions.front().alone, alone);
  cache.clear();
  const std::optional<LiveCount> fresh =
      liveCountOf(other.workspace, panel, library, kGoOn, 1, &cache);
  // After clear the row is walked again. With a single condition, its own count must equal the
  // matches.
  EXPECT_EQ(fresh->conditions.front().alone, fresh->matches);
}

// A kept count belongs to the whole row: its element and reference too.
TEST(LiveCount, KeepsACountPerElementAndReference) {
  TarnelCalculator library;
  std::vector<ChartRecord> charts(2);
  charts[0][kChartField] = "甲子 丙寅 戊午 庚申";  // 日主 戊: no 沐浴; 本柱 甲子 沐浴
  charts[1][kChartField] = "甲申 甲子 甲辰 丁卯";  // 三合 水; 日主 甲 and 本柱 甲子 沐浴
  Loaded loaded(charts);
  RowCountCache cache;
  const auto alone = [&](const ConditionPanel& panel) {
    return liveCountOf(loaded.workspace, panel, library, kGoOn, 1, &cache)->conditions[0].alone;
  };
  // 三合 with a non-zero count holds only for the second chart (三合 水), giving 1. Adding element 金
  // must not reuse that kept count, and it gives 0.
  ConditionPanel harmony;
  setRowChoice(harmony, Group::Relations, 1, RowField::Subject, "三合");
  setRowChoice(harmony, Group::Relations, 1, RowField::Count, "非0");
  EXPECT_EQ(alone(harmony), 1u);
  setRowChoice(harmony, Group::Relations, 1, RowField::Element, "金");
  EXPECT_EQ(alone(harmony), 0u);
  // 沐浴 as the panel first reads it holds for one chart. With reference 本柱 it holds for both,
  // giving 2. A cache keyed on the subject alone would return 1 here.
  ConditionPanel bath;
  setRowChoice(bath, Group::Stages, 1, RowField::Subject, "沐浴");
  setRowChoice(bath, Group::Stages, 1, RowField::Count, "非0");
  EXPECT_EQ(alone(bath), 1u);
  setRowChoice(bath, Group::Stages, 1, RowField::Reference, "本柱");
  EXPECT_EQ(alone(bath), 2u);
}

// 甲 stands in charts 0, 1 and 3 and 庚 only in chart 2; genders alternate 男, 女; only chart 2 has
// the occupation 医生. The fourth chart has three pillars.
std::vector<ChartRecord> fourCharts() {
  const char* charts[] = {"甲子乙丑丙寅丁卯", "甲子甲子甲子甲子", "庚申辛酉壬戌癸亥",
                          "甲子乙丑丙寅"};
  std::vector<ChartRecord> records(4);
  for (size_t k = 0; k < records.size(); ++k) {
    records[k][kChartField] = charts[k];
    records[k][kGenderField] = k % 2 == 0 ? "男" : "女";
  }
  records[2][15] = "医生";  // 职业1
  return records;
}

void setRow(ConditionPanel& panel, Group group, int k, const char* subject, const char* count) {
  setRowChoice(panel, group, k, RowField::Subject, subject);
  setRowChoice(panel, group, k, RowField::Count, count);
}

// `best` is the expected index of the condition to remove, and `bestGives` is the expected
// `without` count at that index.
struct RemovalCase {
  const char* what;
  void (*fill)(ConditionPanel&);
  size_t matches;
  std::optional<size_t> best;
  size_t bestGives;
};

// Case 3 traced: dropping the 甲 row leaves the 庚 row, which holds for 1 chart. Dropping the 庚 row
// leaves the 甲 row, which holds for 3. The best removal is therefore index 1, giving 3. In the
// last case no chart has two 癸 or two 庚, so every removal gives 0 and none is named.
const RemovalCase kRemovalCases[] = {
    {"one condition matching nothing has no removal",
     [](ConditionPanel& p) { setRow(p, Group::Stems, 1, "癸", ">=2"); }, 0, std::nullopt, 0},
    {"a match needs no removal",
     [](ConditionPanel& p) {
       setRow(p, Group::Stems, 1, "甲", "4");
       p.infoTexts[static_cast<size_t>(InfoField::Gender)] = "女";
     },
     1, std::nullopt, 0},
    {"the conflicting row with the larger rest is named",
     [](ConditionPanel& p) {
       setRow(p, Group::Stems, 1, "甲", ">=1");  // three charts
       setRow(p, Group::Stems, 2, "庚", ">=1");  // one chart
     },
     0, 1, 3},
    {"an information field can be the one to go",
     [](ConditionPanel& p) {
       setRow(p, Group::Stems, 1, "甲", ">=1");                          // three charts
       p.infoTexts[static_cast<size_t>(InfoField::Occupation1)] = "医";  // one chart
     },
     0, 1, 3},
    {"no removal that gives anything names none",
     [](ConditionPanel& p) {
       setRow(p, Group::Stems, 1, "癸", ">=2");
       setRow(p, Group::Stems, 2, "庚", ">=2");
       setRow(p, Group::Stems, 3, "甲", "4");
     },
     0, std::nullopt, 0},
};

TEST(LiveCount, NamesTheConditionWhoseRemovalGivesMost) {
  TarnelCalculator library;
  Loaded loaded(fourCharts());
  for (const RemovalCase& c : kRemovalCases) {
    ConditionPanel panel;
    c.fill(panel);
    const LiveCount count = counted(loaded.workspace, panel, library, 1);
    EXPECT_EQ(count.matches, c.matches) << c.what;
    EXPECT_EQ(count.bestRemoval, c.best) << c.what;
    if (c.best && count.bestRemoval) {
      EXPECT_EQ(count.conditions[*count.bestRemoval].without, c.bestGives) << c.what;
    }
  }
}

TEST(LiveCount, NoConditionCountsNothingAsTheQueryListsNothing) {
  TarnelCalculator library;
  Loaded loaded(fourCharts());
  // An empty panel lists nothing, just as runQuery lists nothing for it, and it yields no
  // conditions.
  const LiveCount count = counted(loaded.workspace, ConditionPanel{}, library, 1);
  EXPECT_EQ(count.matches, 0u);
  EXPECT_TRUE(count.conditions.empty());
}

TEST(LiveCount, ACancelledWalkGivesNoCount) {
  TarnelCalculator library;
  std::mt19937 random(3);
  Loaded loaded(randomRecords(3000, random));
  ConditionPanel panel;
  setRow(panel, Group::Stems, 1, "甲", ">=1");
  std::stop_source source;
  // The stop is asked before any call, so all three entry points must return an empty optional for
  // one and for two threads alike.
  source.request_stop();
  const std::stop_token cancelled = source.get_token();
  for (unsigned threads : {1u, 2u}) {
    EXPECT_FALSE(liveCountOf(loaded.workspace, panel, library, cancelled, threads).has_value())
        << threads << " threads";
    EXPECT_FALSE(countTotal(loaded.workspace, panel, library, cancelled, threads).has_value())
        << threads << " threads";
    EXPECT_FALSE(
        countConditions(loaded.workspace, panel, library, cancelled, 0, threads).has_value())
        << threads << " threads";
  }
}

}  // namespace
}  // namespace bazi
