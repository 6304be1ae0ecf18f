#pragma once
// The application layer of the window. The workbench owns the workspace (the
// records, the files they came from, the chart index), the condition panel,
// the last results as record numbers with the stamp of the table they were
// found in, the find, the history of changes and one explicit state, and
// offers every command of the window as a function. The window binds its
// controls to these functions and shows what its observers are told.
//
// Its rules: a command refuses, and changes nothing, in a state that does
// not allow it (a running command allows none); a command the user cancels
// changes nothing. Before the records change, every job that reads them is
// stopped and what it had sent is dropped; after, the find, the results and
// the counts follow the change, and the observers hear of it. A load
// replaces the collection: the results, the find and the history go. After
// an edit the results stay, follow the records they name, and say they are
// stale (staleness()).
//
// Used from the window's thread only. The query, the import, the live count
// and the statistics run as jobs (job_runner.h) and answer on that thread.
//
// Usage:
//   Workbench bench(calculator, editor, delivery);
//   const Observation watching(bench, window);  // window: a WorkbenchObserver
//   bench.load(loadPorts);                      // asks for files; cancel changes nothing
//   setRowChoice(bench.panel(), Group::Stems, 1, RowField::Subject, "甲");
//   bench.panelChanged();                       // the live count follows
//   bench.startQuery(progress, [&](const QueryEnd& end) { announce(end.outcome); });

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/pillar_calculator.h"
#include "conditions/condition_panel.h"
#include "query/query_run.h"
#include "records/edit_ports.h"
#include "records/load.h"
#include "records/row_hand_off.h"
#include "workbench/edit_history.h"
#include "workbench/job_runner.h"
#include "workbench/live_counter.h"
#include "workbench/match_statistics.h"
#include "workbench/record_subset.h"
#include "workbench/workbench_state.h"
#include "workspace/record_find.h"
#include "workspace/workspace.h"

namespace bazi {

// What the window hears, on its thread. Each names what changed; the
// workbench's getters then say how it stands.
class WorkbenchObserver {
 public:
  virtual ~WorkbenchObserver() = default;
  virtual void stateChanged() {}
  // A load replaces the records (the table is refilled in between).
  virtual void loadBegun() {}
  virtual void loadEnded() {}
  // One change of the records table, around it (collection_edits.h).
  virtual void recordsChanging(const RecordsChange& /*change*/) {}
  virtual void recordsChanged(const RecordsChange& /*change*/) {}
  // A collection file joined the loaded ones (a new collection, an import's).
  virtual void fileAdded(uint32_t /*file*/) {}
  // New results, or none (a query ended, a load replaced the records).
  virtual void resultsReplaced() {}
  // The same results, now stale, or their staleness told again.
  virtual void resultsChanged() {}
  virtual void findChanged() {}
  virtual void historyChanged() {}
  // The panel changed (once the changes of one event are all in it).
  virtual void conditionsChanged() {}
  virtual void liveCountChanged() {}
  virtual void statisticsChanged() {}
  virtual void eventStatisticsChanged() {}
};

// The matches of the last query: record numbers of the records table (they
// follow its edits), the stamp of the table the query ran on, and the
// conditions it ran with.
struct Results {
  RecordSubset matches;
  TableStamp stamp;
  ConditionPanel panel;
  int conditionCount = 0;
};

// Why the results shown may no longer be what a query would find now.
struct Staleness {
  bool conditions = false;  // the panel changed since
  bool records = false;     // the records changed since
  bool any() const { return conditions || records; }
};

// A record of the table as the window opens, edits and prints it.
struct RecordShown {
  ChartRecord record;
  std::optional<RecordOrigin> origin;   // where it is stored, when it may be written
  const IndexedChart* entry = nullptr;  // its index entry, when the index holds it
  BirthDetails details;                 // empty when it has none
};

// The rows of a spreadsheet as an import reads them: 26 UTF-8 texts a row.
class SheetRows {
 public:
  virtual ~SheetRows() = default;
  // Hands every row to `put`. Runs on a thread of the import's own. Throws
  // std::exception for a sheet that cannot be read.
  virtual void readRows(const RowPut& put) = 0;
  // Once readRows is done: the birth details (GBK) of the rows that have
  // some, each with the row's place among those handed over (1-based).
  virtual std::vector<std::pair<size_t, BirthDetails>> rowDetails() const { return {}; }
};

// Where an import goes: a loaded file, or a new collection at `newPath`.
struct ImportTarget {
  std::optional<uint32_t> file;
  std::string newPath;  // native
};

struct ImportOutcome {
  bool landed = false;
  size_t records = 0;                // rows written
  uint32_t file = 0;                 // where they went, when landed
  std::optional<EditError> refusal;  // the file refused (nothing changed)
  std::string failure;               // the sheet could not be read (nothing changed), UTF-8
  bool outOfMemory = false;          // the import ran out of memory (nothing changed)
};

enum class QueryStart { Started, NotLoaded, Busy };

// How a query ended: its counts, or why it failed (nothing changed then).
struct QueryEnd {
  QueryOutcome outcome;
  std::string failure;  // the engine's words; empty when the query ran
  bool failed() const { return !failure.empty(); }
};

class Workbench : private RecordsWatcher, private RecordWriter {
 public:
  // `delivery` runs the jobs' answers on the window's thread.
  Workbench(PillarCalculator& calculator, ChartFileEditor& editor, DeliveryPort& delivery);
  ~Workbench() override;
  Workbench(const Workbench&) = delete;
  Workbench& operator=(const Workbench&) = delete;

  void addObserver(WorkbenchObserver& observer);
  void removeObserver(WorkbenchObserver& observer);
  // What an Observation holds: gone with the workbench.
  std::weak_ptr<Workbench*> handle() const { return handle_; }

  WorkbenchState state() const { return state_.state(); }
  const Workspace& workspace() const { return workspace_; }

  // 载入数据库: asks for files through ports.chooser; when some are chosen,
  // reads them in place of the collection (the results, the find and the
  // history go) and the state is Loaded. A cancelled dialog changes nothing.
  // Refused (nothing asked) while a command runs.
  LoadSummary load(LoadPorts& ports);

  // The panel the controls show; tell panelChanged after writing it.
  ConditionPanel& panel() { return panel_; }
  const ConditionPanel& panel() const { return panel_; }
  // The panel changed: the live count follows once the events now pending
  // are handled, and results of other conditions are stale.
  void panelChanged();
  void setPanel(const ConditionPanel& panel);

  // 查询: starts the query of the panel as it is now on a job; while it runs
  // the state is Querying and `progress(done, total)` hears how far it came.
  // When it ends, on the window's thread, the matches are the results, the
  // state is Queried, the observers hear of it, then `done` with the counts.
  // NotLoaded and Busy change nothing.
  QueryStart startQuery(std::function<void(size_t done, size_t total)> progress,
                        const std::function<void(const QueryEnd&)>& done);
  bool hasResults() const { return results_.has_value(); }
  const Results* results() const { return results_ ? &*results_ : nullptr; }
  Staleness staleness() const;
  // The matches' records, titled and sized as a filled results table, in
  // table order, sharing the records' storage (for an export).
  ChartTable resultsTable() const;

  // The record numbered `number` in the records table, or nothing.
  std::optional<RecordShown> recordAt(size_t number) const;
  // The files a record may be written to.
  std::vector<uint32_t> writableFiles() const;

  // The changes of the collection. Each writes its files first, one
  // transaction a file, and throws EditError when a file refuses: what did
  // not land changed nothing. Each is refused (false or nothing, no change)
  // while a command runs. Each can be undone.
  // A record's birth details go with it; an edit without them keeps those
  // the record has.
  std::optional<RecordOrigin> add(uint32_t file, const ChartRecord& record,
                                  const BirthDetails& details = {});
  bool edit(const RecordOrigin& origin, const ChartRecord& record,
            const std::optional<BirthDetails>& details = std::nullopt);
  // Removes every record named, as one step (Delete on the selected rows).
  bool remove(const std::vector<RecordOrigin>& origins);
  bool undo();
  bool redo();
  const EditHistory& history() const { return history_; }
  // Makes an empty collection file at `path` (native) and lists it among the
  // loaded files; with nothing loaded, the state becomes Loaded. Throws
  // EditError; refused (nothing) while a command runs.
  std::optional<uint32_t> newCollection(const std::string& path);

  // 导入表格: writes the rows `sheet` gives into `target` as one change, on a
  // job; `progress(rows)` hears how many rows are written. While it runs the
  // state is Importing. When it ends, on the window's thread, the rows join
  // the records (when the change landed), then `done` says what happened. A
  // sheet that cannot be read or a file that refuses changes nothing.
  // Refused (false) while a command runs.
  bool startImport(std::shared_ptr<SheetRows> sheet, const ImportTarget& target,
                   std::function<void(size_t rows)> progress,
                   const std::function<void(const ImportOutcome&)>& done);

  // 查找: the records holding `text` (GBK) as whole characters; a blank text
  // ends the find. The found records follow every change. Not while a load
  // runs (which ends the find).
  void find(std::string_view text, FindScope scope);
  bool findActive() const { return !findText_.empty(); }
  const RecordSubset& found() const { return found_; }

  const LiveCountShown& liveCount() const { return liveCounter_.shown(); }
  const StatisticsShown& statistics() const { return featureStats_.shown(); }
  const StatisticsChoices& statisticsChoices() const { return featureStats_.choices(); }
  // The page 统计's choices: the statistics of the results shown run again
  // with them; while a command runs, the next statistics take them.
  void setStatisticsChoices(StatisticsChoices choices);
  // 取消 on the page 统计: the running statistics stop and say so.
  void stopStatistics() { featureStats_.stopByUser(); }
  const EventStatisticsShown& eventStatistics() const { return eventStats_.shown(); }
  // The events the event statistics count: those holding `keyword` (GBK).
  void setEventKeyword(std::string keyword);

  // For tests: the live count holds after its total (LiveCounter), and the
  // waits for the jobs' work to end (their answers are then on their way).
  LiveCounter& liveCounter() { return liveCounter_; }
  void waitForJobs() { runner_.waitAll(); }

 private:
  struct ChangeBatch;
  struct ImportAnswer;
  void tell(void (WorkbenchObserver::*event)());
  void apply(StateEvent event);
  void endLoad();
  void recount();
  void startStatistics();
  size_t numberOf(const RecordOrigin& origin) const;
  // The birth details of record `number`, empty when it has none.
  BirthDetails detailsAt(size_t number) const;
  // Runs `run`, which changes the records through the history or the
  // collection's edits, as one batch; false when a command runs.
  template <class Change>
  bool change(Change&& run);
  void finishChanges(ChangeBatch& batch);
  ImportAnswer writeSheet(SheetRows& sheet, const ImportTarget& target,
                          const std::function<void(size_t)>& progress);
  void finishImport(const ImportTarget& target, ImportAnswer& answer,
                    const std::function<void(const ImportOutcome&)>& done);

  // RecordsWatcher: a change of the records table, around it.
  void beforeChange(const RecordsChange& change) override;
  void afterChange(const RecordsChange& change) override;
  // RecordWriter: the history's steps write through these.
  std::vector<RecordOrigin> writeAdded(uint32_t file,
                                       const std::vector<PlacedRecord>& records) override;
  void writeReplaced(const RecordOrigin& origin, const ChartRecord& record,
                     const BirthDetails& details) override;
  std::vector<size_t> writeRemoved(uint32_t file,
                                   const std::vector<RecordOrigin>& origins) override;

  PillarCalculator& calculator_;
  ChartFileEditor& editor_;
  JobRunner runner_;
  Workspace workspace_;
  ConditionPanel panel_;
  StateMachine state_;
  std::optional<Results> results_;
  RecordSubset found_;
  std::string findText_;  // trimmed, GBK
  FindScope findScope_ = FindScope::Name;
  EditHistory history_;
  LiveCounter liveCounter_;
  FeatureStatistics featureStats_;
  EventStatistics eventStats_;
  JobLane queryLane_;
  JobLane importLane_;
  std::vector<WorkbenchObserver*> observers_;
  ChangeBatch* batch_ = nullptr;  // the change under way, if any
  bool recountDue_ = false;
  std::shared_ptr<Workbench*> handle_ = std::make_shared<Workbench*>(this);
};

// An observer registered for as long as this lives; it leaves the workbench
// when it goes, unless the workbench went first.
class Observation {
 public:
  Observation(Workbench& bench, WorkbenchObserver& observer)
      : bench_(bench.handle()), observer_(observer) {
    bench.addObserver(observer);
  }
  ~Observation() {
    if (const std::shared_ptr<Workbench*> bench = bench_.lock())
      (*bench)->removeObserver(observer_);
  }
  Observation(const Observation&) = delete;
  Observation& operator=(const Observation&) = delete;

 private:
  std::weak_ptr<Workbench*> bench_;
  WorkbenchObserver& observer_;
};

}  // namespace bazi
