#pragma once
// The query command of the button 按钮_查询.
//
// runQuery is called from one thread and ends every thread it starts before it returns.

#include <optional>
#include <stop_token>
#include <string_view>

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

// Each thread of the run decomposes charts into an analysis of its own.
void runQuery(Workspace& workspace, const ConditionPanel& panel, PillarCalculator& calculator,
              QueryPorts& ports);
void runQuery(Workspace& workspace, const ConditionPanel& panel, PillarCalculator& calculator,
              QueryPorts& ports, const QueryThreading& threading);

// The records that meet `panel`, in their order, every chart decomposed (no
// index): a second condition set's matches beside the window's query. May
// run on any thread while nothing changes `records`; nothing when `stop` is
// requested before the end. No condition set: no record.
std::optional<ResultTable> matchingRecords(const RecordTable& records, const ConditionPanel& panel,
                                           PillarCalculator& calculator,
                                           const std::stop_token& stop = {});

}  // namespace bazi
