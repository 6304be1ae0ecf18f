#include "query/query_run.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "conditions/detail_choices.h"
#include "conditions/info_fields.h"
#include "query/chart_rows.h"
#include "walk/chart_walk.h"

namespace bazi {

const std::string_view kNotLoadedMessage = "请先载入列表！";
const std::string_view kNoConditionMessage = "未设置条件！";
const std::string_view kNoMatchMessage = "没有找到符合条件的命例或条件冲突！";

namespace {

// Whether record r meets the panel's 时间精度 and 资料来源; empty when the
// panel sets neither.
using DetailsOf = std::function<bool(size_t)>;

bool anyRowSet(const ConditionPanel& panel) {
  const int details = (panel.precision != 0 ? 1 : 0) + (panel.grade != 0 ? 1 : 0);
  return panel.conditionCount() > setInfoFieldCount(panel) + details;
}

// One thread's share of the walk: the charts of a chunk that meet every
// condition. The rows the index answers by look-ups come first, over the
// whole chunk; then the information fields, which read the record alone, so
// that a chart that fails them is never read; then the other rows. Every
// condition must hold either way, so the matches are the same. The birth
// details (`details`, when the panel reads them) count as information fields.
class MatchFinder {
 public:
  MatchFinder(const RecordTable& records, const InfoFilter& info, const ChartRows& rows,
              const DetailsOf& details)
      : records_(records), info_(info), rows_(rows), details_(details) {}

  std::vector<size_t> examine(size_t first, size_t end) {
    std::vector<size_t> matches;
    const bool settled = rows_.candidates(first, end, candidates_);
    if (settled && info_.conditionCount() == 0 && !details_) return candidates_;
    for (size_t r : candidates_) {
      if (details_ && !details_(r)) continue;
      const RecordView record = records_.recordAt(r);
      if (info_.matches(record) && rows_.othersHold(r, record, work_)) matches.push_back(r);
    }
    return matches;
  }

 private:
  const RecordTable& records_;
  const InfoFilter& info_;
  const ChartRows& rows_;
  const DetailsOf& details_;
  ChartWork work_;
  std::vector<size_t> candidates_;
};

// Walks the charts of `records` and hands each chunk's matches of `panel`
// to `take`, in table order; false when `stop` came first.
template <class Take>
bool walkMatches(const RecordTable& records, const Collection* collection, const ChartIndex* index,
                 const ConditionPanel& panel, PillarCalculator& calculator,
                 const QueryThreading& threading, const std::stop_token& stop, Take take) {
  const size_t charts = records.recordCount();
  const InfoFilter info(panel);
  const ChartRows rows(panel, records, index, calculator);
  DetailsOf details;
  if (readsDetails(panel)) {
    details = [&panel, collection](size_t r) {
      return detailsHold(panel, collection != nullptr ? collection->detailsOf(r) : nullptr);
    };
  }
  return walkCharts(
      charts, walkThreads(charts, threading.threads, threading.minChartsPerThread, calculator),
      stop, [&] { return MatchFinder(records, info, rows, details); }, take);
}

}  // namespace

std::optional<std::vector<uint32_t>> matchRecords(Workspace& workspace, const ConditionPanel& panel,
                                                  PillarCalculator& calculator,
                                                  QueryProgress* progress,
                                                  const QueryThreading& threading,
                                                  const std::stop_token& stop) {
  const RecordTable& records = workspace.records;
  const size_t charts = records.recordCount();
  std::vector<uint32_t> found;
  if (charts == 0 || panel.conditionCount() == 0) return found;
  const bool readIndex = threading.chartIndex && anyRowSet(panel);
  if (readIndex) workspace.index.update(records);
  const auto report = [progress, charts](size_t done) {
    if (progress != nullptr) progress->progress(done, charts);
  };
  report(0);
  const bool finished = walkMatches(
      records, &workspace.collection, readIndex ? &workspace.index : nullptr, panel, calculator,
      threading, stop, [&](const std::vector<size_t>& matches, size_t done) {
        found.insert(found.end(), matches.begin(), matches.end());
        report(done);
      });
  if (!finished) return std::nullopt;
  report(charts);
  return found;
}

void announceQueryOutcome(const QueryOutcome& outcome, MessagePort& messages, TabSwitcher& tabs) {
  if (outcome.conditionCount == 0) {
    messages.showMessage(kNoConditionMessage, MessageKind::Notice, true);
  } else if (outcome.matches != 0) {
    tabs.switchToTab(kResultsTab);
  } else {
    messages.showMessage(kNoMatchMessage, MessageKind::Notice, true);
  }
}

QueryOutcome runQuery(Workspace& workspace, const ConditionPanel& panel,
                      PillarCalculator& calculator, QueryPorts& ports) {
  return runQuery(workspace, panel, calculator, ports, QueryThreading{});
}

QueryOutcome runQuery(Workspace& workspace, const ConditionPanel& panel,
                      PillarCalculator& calculator, QueryPorts& ports,
                      const QueryThreading& threading) {
  workspace.results.resetTable();
  workspace.results.writeTitles();
  const std::vector<uint32_t> found =
      *matchRecords(workspace, panel, calculator, ports.progress, threading);
  const std::vector<size_t> numbers(found.begin(), found.end());
  workspace.results.appendShared(workspace.records, numbers);
  workspace.results.applyColumnWidths();
  const QueryOutcome outcome{panel.conditionCount(), workspace.results.recordCount()};
  announceQueryOutcome(outcome, ports.messages, ports.tabs);
  return outcome;
}

std::optional<ResultTable> matchingRecords(const RecordTable& records, const ConditionPanel& panel,
                                           PillarCalculator& calculator,
                                           const std::stop_token& stop,
                                           const Collection* collection) {
  ResultTable results;
  results.writeTitles();
  if (panel.conditionCount() != 0 &&
      !walkMatches(records, collection, nullptr, panel, calculator, QueryThreading{}, stop,
                   [&](const std::vector<size_t>& matches, size_t) {
                     results.appendShared(records, matches);
                   })) {
    return std::nullopt;
  }
  return results;
}

}  // namespace bazi
