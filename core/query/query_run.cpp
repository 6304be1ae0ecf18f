#include "query/query_run.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "conditions/info_fields.h"
#include "query/chart_rows.h"
#include "records/labels.h"
#include "walk/chart_walk.h"

namespace bazi {

const std::string_view kNotLoadedMessage = "请先载入列表！";
const std::string_view kNoConditionMessage = "未设置条件！";
const std::string_view kNoMatchMessage = "没有找到符合条件的命例或条件冲突！";

namespace {

bool queryAllowed(const std::string& status) {
  return status == labels::kLoadDone || status == labels::kQueryDone;
}

bool anyRowSet(const ConditionPanel& panel) {
  return panel.conditionCount() > setInfoFieldCount(panel);
}

// One thread's share of the walk: the charts of a chunk that meet every
// condition. The rows the index answers by look-ups come first, over the
// whole chunk; then the information fields, which read the record alone, so
// that a chart that fails them is never read; then the other rows. Every
// condition must hold either way, so the matches are the same.
class MatchFinder {
 public:
  MatchFinder(const RecordTable& records, const InfoFilter& info, const ChartRows& rows)
      : records_(records), info_(info), rows_(rows) {}

  std::vector<size_t> examine(size_t first, size_t end) {
    std::vector<size_t> matches;
    const bool settled = rows_.candidates(first, end, candidates_);
    if (settled && info_.conditionCount() == 0) return candidates_;
    for (size_t r : candidates_) {
      const RecordView record = records_.recordAt(r);
      if (info_.matches(record) && rows_.othersHold(r, record, work_)) matches.push_back(r);
    }
    return matches;
  }

 private:
  const RecordTable& records_;
  const InfoFilter& info_;
  const ChartRows& rows_;
  ChartWork work_;
  std::vector<size_t> candidates_;
};

// Appends the records that meet `panel` to `results`, in their order; false
// when `stop` came first.
template <class Report>
bool appendMatches(const RecordTable& records, const ChartIndex* index, const ConditionPanel& panel,
                   PillarCalculator& calculator, const QueryThreading& threading,
                   const std::stop_token& stop, ResultTable& results, Report report) {
  const size_t charts = records.recordCount();
  const InfoFilter info(panel);
  const ChartRows rows(panel, records, index, calculator);
  return walkCharts(
      charts, walkThreads(charts, threading.threads, threading.minChartsPerThread, calculator),
      stop, [&] { return MatchFinder(records, info, rows); },
      [&](const std::vector<size_t>& matches, size_t done) {
        results.appendShared(records, matches);
        report(done);
      });
}

void findMatches(Workspace& workspace, const ConditionPanel& panel, PillarCalculator& calculator,
                 QueryProgress* progress, const QueryThreading& threading) {
  const RecordTable& records = workspace.records;
  const size_t charts = records.recordCount();
  if (charts == 0) return;
  const bool readIndex = threading.chartIndex && anyRowSet(panel);
  if (readIndex) workspace.index.update(records);
  const auto report = [progress, charts](size_t done) {
    if (progress != nullptr) progress->progress(done, charts);
  };
  report(0);
  appendMatches(records, readIndex ? &workspace.index : nullptr, panel, calculator, threading,
                std::stop_token(), workspace.results, report);
  report(charts);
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

void runQuery(Workspace& workspace, const ConditionPanel& panel, PillarCalculator& calculator,
              QueryPorts& ports) {
  runQuery(workspace, panel, calculator, ports, QueryThreading{});
}

void runQuery(Workspace& workspace, const ConditionPanel& panel, PillarCalculator& calculator,
              QueryPorts& ports, const QueryThreading& threading) {
  if (!queryAllowed(workspace.statusLabel)) {
    ports.messages.showMessage(kNotLoadedMessage, MessageKind::Notice, false);
    return;
  }
  workspace.statusLabel = labels::kQuerying;
  workspace.results.resetTable();
  workspace.results.writeTitles();
  const int conditionCount = panel.conditionCount();
  if (conditionCount != 0) findMatches(workspace, panel, calculator, ports.progress, threading);
  workspace.results.applyColumnWidths();
  workspace.statusLabel = labels::kQueryDone;
  const size_t matches = workspace.results.recordCount();
  workspace.countLabel = labels::queryCountText(conditionCount, matches);
  announceOutcome(conditionCount, matches, ports);
}

std::optional<ResultTable> matchingRecords(const RecordTable& records, const ConditionPanel& panel,
                                           PillarCalculator& calculator,
                                           const std::stop_token& stop) {
  ResultTable results;
  results.writeTitles();
  if (panel.conditionCount() != 0 &&
      !appendMatches(records, nullptr, panel, calculator, QueryThreading{}, stop, results,
                     [](size_t) {})) {
    return std::nullopt;
  }
  return results;
}

}  // namespace bazi
