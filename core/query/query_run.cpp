#include "query/query_run.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "query/chart_scan.h"
#include "query/thread_count.h"
#include "records/labels.h"

namespace bazi {

const std::string_view kNotLoadedMessage = "请先载入列表！";
const std::string_view kNoConditionMessage = "未设置条件！";
const std::string_view kNoMatchMessage = "没有找到符合条件的命例或条件冲突！";

namespace {

unsigned threadsFor(size_t charts, const QueryThreading& threading,
                    const PillarCalculator& calculator) {
  const unsigned threads =
      worthwhileThreads(charts, threading.threads, threading.minChartsPerThread);
  // Asked last: the calculator may have to load its library to answer.
  return threads > 1 && calculator.threadSafe() ? threads : 1;
}

bool queryAllowed(const std::string& status) {
  return status == labels::kLoadDone || status == labels::kQueryDone;
}

void findMatches(Workspace& workspace, const ConditionPanel& panel, int conditionCount,
                 ChartAnalysis& analysis, PillarCalculator& calculator, QueryProgress* progress,
                 const QueryThreading& threading) {
  const std::vector<SetRow> rows = setRowsInOrder(panel);
  const InfoFilter info(panel);
  ChartScan scan{workspace.records, workspace.results, rows,     conditionCount,
                 panel.yinYangSwap, calculator,        progress, &info};
  std::optional<IndexedRows> indexed;
  if (threading.chartIndex && !rows.empty()) workspace.index.update(workspace.records);
  // The rows are prepared only when some chart reads them that way.
  if (threading.chartIndex && !rows.empty() && workspace.index.indexedCount() != 0) {
    indexed.emplace(panel, calculator);
    // Every set row and field is one condition; the prepared rows count them so.
    if (indexed->usable() && indexed->rowCount() + info.conditionCount() == conditionCount) {
      scan.index = &workspace.index;
      scan.indexed = &*indexed;
    }
  }
  collectMatches(scan, analysis,
                 threadsFor(workspace.records.recordCount(), threading, calculator));
}

void announceOutcome(int conditionCount, size_t matches, QueryPorts& ports) {
  if (conditionCount == 0) {
    ports.messages.showMessage(kNoConditionMessage, MessageKind::Notice, true);
  } else if (matches != 0) {
    ports.tabs.switchToTab(kResultsTab);
  } else {
    ports.messages.showMessage(kNoMatchMessage, MessageKind::Notice, true);
  }
}

}  // namespace

void runQuery(Workspace& workspace, const ConditionPanel& panel, ChartAnalysis& analysis,
              PillarCalculator& calculator, QueryPorts& ports) {
  runQuery(workspace, panel, analysis, calculator, ports, QueryThreading{});
}

void runQuery(Workspace& workspace, const ConditionPanel& panel, ChartAnalysis& analysis,
              PillarCalculator& calculator, QueryPorts& ports, const QueryThreading& threading) {
  if (!queryAllowed(workspace.statusLabel)) {
    ports.messages.showMessage(kNotLoadedMessage, MessageKind::Notice, false);
    return;
  }
  workspace.statusLabel = labels::kQuerying;
  workspace.results.resetTable();
  workspace.results.writeTitles();
  const int conditionCount = panel.conditionCount();
  if (conditionCount != 0) {
    findMatches(workspace, panel, conditionCount, analysis, calculator, ports.progress, threading);
  }
  workspace.results.applyColumnWidths();
  workspace.statusLabel = labels::kQueryDone;
  const size_t matches = workspace.results.recordCount();
  workspace.countLabel = labels::queryCountText(conditionCount, matches);
  announceOutcome(conditionCount, matches, ports);
}

}  // namespace bazi
