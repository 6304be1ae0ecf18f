#pragma once
// The query of the button 按钮_查询: the records that meet every condition
// of the panel, by number (matchRecords, which the window's workbench runs
// as a job), and the whole command as the command line runs it (runQuery:
// the matches copied into the results table, the outcome told).
//
// Both are called from one thread and end every thread they start before they return.

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string_view>
#include <vector>

#include "analysis/pillar_calculator.h"
#include "conditions/condition_panel.h"
#include "query/query_ports.h"
#include "workspace/workspace.h"

namespace bazi {

inline constexpr int kResultsTab = 8;  // "查询结果"
// GBK texts, defined out of line so every includer sees the same bytes.
extern const std::string_view kNotLoadedMessage;    // "请先载入列表！"
extern const std::string_view kNoConditionMessage;  // "未设置条件！"
extern const std::string_view kNoMatchMessage;  // "没有找到符合条件的命例或条件冲突！"

// How a run may spread the charts over threads. The results and their order
// are those of one thread walking every chart; threads are used only when the
// calculator says it may be called from several.
struct QueryThreading {
  unsigned threads = 0;              // the caller's thread included; 0: one per core
  size_t minChartsPerThread = 4096;  // fewer charts than this do not pay for a thread
  bool chartIndex = true;            // false: every chart is decomposed, as for comparison
};

// What a query found: the condition count and the number of matches.
struct QueryOutcome {
  int conditionCount = 0;
  size_t matches = 0;
};

// The numbers (1-based, in table order) of the records of `workspace.records`
// that meet every condition of `panel`; none when no condition is set.
// Brings the chart index up to date first, so nothing else may read the
// workspace meanwhile. Nothing when a stop was requested through `stop`
// before the walk ended. Each thread of the walk decomposes charts into an
// analysis of its own.
std::optional<std::vector<uint32_t>> matchRecords(Workspace& workspace, const ConditionPanel& panel,
                                                  PillarCalculator& calculator,
                                                  QueryProgress* progress,
                                                  const QueryThreading& threading,
                                                  const std::stop_token& stop = {});

// The whole command over the loaded records: the results table refilled with
// the matches, in table order, and the outcome told (a message, or the tab
// of the results).
QueryOutcome runQuery(Workspace& workspace, const ConditionPanel& panel,
                      PillarCalculator& calculator, QueryPorts& ports);
QueryOutcome runQuery(Workspace& workspace, const ConditionPanel& panel,
                      PillarCalculator& calculator, QueryPorts& ports,
                      const QueryThreading& threading);

// What the user is told when a query ends: no condition, or no match, in a
// message box; otherwise the tab of the results comes to the front.
void announceQueryOutcome(const QueryOutcome& outcome, MessagePort& messages, TabSwitcher& tabs);

// The records that meet `panel`, in their order, every chart decomposed (no
// index): a second condition set's matches beside the window's query. May
// run on any thread while nothing changes `records`; nothing when `stop` is
// requested before the end. No condition set: no record. The birth details
// are those of `collection` (the records' own); without it no record meets a
// 时间精度 or 资料来源 chosen.
std::optional<ResultTable> matchingRecords(const RecordTable& records, const ConditionPanel& panel,
                                           PillarCalculator& calculator,
                                           const std::stop_token& stop = {},
                                           const Collection* collection = nullptr);

}  // namespace bazi
