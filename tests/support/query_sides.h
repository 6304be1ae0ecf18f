#pragma once
// What tests comparing two ways of running the query share: a window that
// notes how each run ended, one side of the comparison, the check that both
// readers find the same charts, and random condition rows.

#include <gtest/gtest.h>

#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "conditions/condition_panel.h"
#include "query/query_run.h"
#include "result_names.h"

namespace bazi::testing {

// Notes the messages and tab switches that end a run, in order.
class QuietWindow : public MessagePort, public TabSwitcher {
 public:
  void showMessage(std::string_view text, MessageKind, bool) override {
    endings.emplace_back(text);
  }
  void switchToTab(int index) override { endings.push_back("tab " + std::to_string(index)); }

  std::vector<std::string> endings;
};

// One side of a comparison: a workspace loaded with the given records, its
// results carried from run to run.
struct Side {
  explicit Side(const std::vector<ChartRecord>& records) {
    for (const ChartRecord& record : records) workspace.records.appendRecord(record);
  }
  void run(const ConditionPanel& panel, PillarCalculator& calculator,
           const QueryThreading& threading) {
    QueryPorts ports{window, window};
    outcome = runQuery(workspace, panel, calculator, ports, threading);
  }

  Workspace workspace;
  QueryOutcome outcome;
  QuietWindow window;
};

// Runs `panel` by decomposing on `decomposed` and through the index on
// `indexed`, and expects each to find `matches`, by name and in order.
inline void expectBothReadersFind(Side& decomposed, Side& indexed, const ConditionPanel& panel,
                                  PillarCalculator& calculator,
                                  const std::vector<std::string>& matches) {
  decomposed.run(panel, calculator, {1, 4096, false});
  indexed.run(panel, calculator, {1, 4096, true});
  EXPECT_EQ(resultNames(decomposed.workspace), matches);
  EXPECT_EQ(resultNames(indexed.workspace), matches);
}

// The filter the tests of the information choices run beside theirs: 子 on
// any pillar, when asked, and a 性别 text ("" for any).
inline void addZiAnywhereAndSex(ConditionPanel& panel, bool branchZi, const char* sex) {
  if (branchZi) {
    setRowChoice(panel, Group::Branches, 1, RowField::Subject, "子");
    setRowChoice(panel, Group::Branches, 1, RowField::Position, "不固定");
    setRowChoice(panel, Group::Branches, 1, RowField::Count, "非0");
  }
  panel.infoTexts[static_cast<size_t>(InfoField::Gender)] = sex;
}

// An index of the list most of the time, now and then one outside it.
inline int randomChoice(const ChoiceList& list, std::mt19937& random) {
  if (random() % 25 == 0) return random() % 2 ? -1 : list.size();
  return static_cast<int>(random() % static_cast<unsigned>(list.size()));
}

// Half the time one of the "非", ">=" and "<=" items, which many charts
// satisfy, so that most condition sets find some charts.
inline int randomCount(const ChoiceList& counts, std::mt19937& random) {
  if (random() % 2 == 0) return randomChoice(counts, random);
  const int loose = counts.size() / 3;
  return counts.size() - 1 - static_cast<int>(random() % static_cast<unsigned>(2 * loose));
}

// One to four rows of random choices, in groups drawn from `groups`.
inline void addRandomRows(ConditionPanel& panel, std::span<const Group> groups,
                          std::mt19937& random) {
  const int rows = 1 + static_cast<int>(random() % 4);
  for (int n = 0; n < rows; ++n) {
    const Group group = groups[random() % groups.size()];
    const GroupInfo& info = groupInfo(group);
    ConditionRow& row = panel.row(group, 1 + static_cast<int>(random() % info.rowCount));
    row.subject = random() % 3 == 0 ? 1 : randomChoice(info.subjects, random);
    row.position = randomChoice(info.positions, random);
    row.count = randomCount(info.counts, random);
    row.reveal = static_cast<RevealOption>(random() % 6);
    row.notRevealed = random() % 3 == 0;
    row.noHiddenStem = random() % 3 == 0;
    // Choices a panel keeps apart are drawn together too: such rows hold for
    // no chart.
    if (info.extraChoices != nullptr) {
      const int extra = random() % 2 == 0 ? 0 : randomChoice(*info.extraChoices, random);
      (info.extra == RowExtra::Element ? row.element : row.reference) = extra;
    }
  }
}

}  // namespace bazi::testing
