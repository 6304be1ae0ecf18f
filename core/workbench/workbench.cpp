/*
 * Coordinates the window's work on one loaded collection: the load, the live count of the panel's
 * conditions, the query and its statistics, the find, the undoable edits and the import. Long work
 * runs as jobs on the runner's lanes, whose answers come back on the window's thread; the state
 * machine refuses new commands while one is busy, and each command's end recounts and restarts
 * what it stopped. Edits run inside change(), which points batch_ at a ChangeBatch so that
 * beforeChange and afterChange collect the records leaving and arriving; finishChanges then lets
 * the counts, statistics, matches and find follow. Observers hear of each step through tell().
 */
#include "workbench/workbench.h"

#include <algorithm>
#include <new>

#include "conditions/info_fields.h"
#include "text/gbk_codec.h"
#include "workspace/load_command.h"

namespace bazi {
namespace {

// Widens the stored numbers to the size_t numbers appendShared takes.
std::vector<size_t> wide(const std::vector<uint32_t>& numbers) {
  return {numbers.begin(), numbers.end()};
}

// Tells the window's thread how far a query has come.
class QueryProgressRelay : public QueryProgress {
 public:
  QueryProgressRelay(const JobContext& job, std::function<void(size_t, size_t)> progress)
      : job_(job), progress_(std::move(progress)) {}
  void progress(size_t done, size_t total) override {
    // The post carries its own copy of the callback, since the relay lives only for one call of
    // the job.
    if (progress_) job_.post([progress = progress_, done, total] { progress(done, total); });
  }

 private:
  const JobContext& job_;
  std::function<void(size_t, size_t)> progress_;
};

// An imported row as the records table holds it: ASCII is the same in both
// encodings, so most fields (dates, numbers, empty ones) are copied as they stand.
class GbkCopy {
 public:
  const RecordFields& of(const RecordFields& utf8) {
    for (int k = 0; k < kFieldCount; ++k) {
      const std::string_view text = utf8[k];
      // A field with no byte above 0x7F is pure ASCII and taken as it stands, as a date is; any
      // other, such as a Chinese name, is converted from UTF-8 to GBK and held in texts_.
      if (std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; })) {
        fields_[k] = text;
      } else {
        texts_[k] = gbk::fromUtf8(text);
        fields_[k] = texts_[k];
      }
    }
    return fields_;
  }

 private:
  std::array<std::string, kFieldCount> texts_;
  RecordFields fields_{};
};

}  // namespace

// What an import's job hands the window's thread.
struct Workbench::ImportAnswer {
  ChartTable staged;  // the rows as the records table holds them
  std::vector<int64_t> rows;
  std::vector<std::pair<size_t, BirthDetails>> details;  // by place among `rows`, 1-based
  FileVersion version;
  std::optional<EditError> refusal;
  std::string failure;
  bool outOfMemory = false;
};

// One command's changes of the records table. The jobs that read the records
// stop at the first change; once the command is done, the live count, the
// statistics' kept counts and the jobs owed follow the records that left and
// arrived.
struct Workbench::ChangeBatch {
  ChartTable leaving;
  ChartTable arriving;
  bool changed = false;
  // Set by the first beforeChange of a command, so the readers are stopped and the statistics
  // cancelled once per batch.
  bool readersStopped = false;
  // What the cancels returned: a run that was stopped is started again by finishChanges.
  bool statisticsOwed = false;
  bool eventStatisticsOwed = false;
};

// Each part's change callback becomes the matching observer event.
Workbench::Workbench(PillarCalculator& calculator, ChartFileEditor& editor, DeliveryPort& delivery)
    : calculator_(calculator),
      editor_(editor),
      runner_(delivery),
      liveCounter_(runner_, workspace_, calculator,
                   [this] { tell(&WorkbenchObserver::liveCountChanged); }),
      featureStats_(runner_, workspace_, calculator,
                    [this] { tell(&WorkbenchObserver::statisticsChanged); }),
      eventStats_(runner_, workspace_, calculator,
                  [this] { tell(&WorkbenchObserver::eventStatisticsChanged); }),
      queryLane_(runner_),
      importLane_(runner_) {}

// The jobs read the workspace and call back into the workbench: they end first.
Workbench::~Workbench() { runner_.cancelAll(); }

void Workbench::addObserver(WorkbenchObserver& observer) { observers_.push_back(&observer); }

void Workbench::removeObserver(WorkbenchObserver& observer) { std::erase(observers_, &observer); }

void Workbench::tell(void (WorkbenchObserver::*event)()) {
  // Observers are told in the order they were added.
  for (WorkbenchObserver* observer : observers_) (observer->*event)();
}

void Workbench::apply(StateEvent event) {
  // Observers hear stateChanged only when the event moved the state.
  if (state_.apply(event)) tell(&WorkbenchObserver::stateChanged);
}

// ----- the load -----

LoadSummary Workbench::load(LoadPorts& ports) {
  // Refused while a command runs; the empty summary means nothing was loaded, as when no file is
  // chosen.
  if (isBusy(state())) return {};
  const std::vector<std::string> paths =
      ports.chooser.chooseFiles(kDatabaseFilter, recordsFolder(ports.folder.recordsHome()));
  if (paths.empty()) return {};
  // Jobs read the workspace the load is about to refill, so all stop before it.
  runner_.cancelAll();
  apply(StateEvent::LoadBegun);
  tell(&WorkbenchObserver::loadBegun);
  ChosenFiles chosen(paths);
  // The loader gets a chooser built from the paths already picked; the other ports pass on
  // unchanged.
  LoadPorts chosenPorts{ports.folder,   chosen,         ports.reader,
                        ports.fileList, ports.warnings, ports.progress};
  LoadSummary summary;
  try {
    summary = loadChartDatabases(workspace_, chosenPorts);
  } catch (...) {
    // A failed load still ends, so the state leaves Loading and the old results and history go
    // before the exception does.
    endLoad();
    throw;
  }
  endLoad();
  return summary;
}

// What belonged to the records before goes with them.
void Workbench::endLoad() {
  // Results, find, history, row counts and both statistics all named records of the replaced
  // collection.
  results_.reset();
  found_.clear();
  findText_.clear();
  history_.clear();
  liveCounter_.forgetRowCounts();
  featureStats_.reset();
  eventStats_.reset();
  apply(StateEvent::LoadEnded);
  tell(&WorkbenchObserver::loadEnded);
  tell(&WorkbenchObserver::resultsReplaced);
  tell(&WorkbenchObserver::findChanged);
  tell(&WorkbenchObserver::historyChanged);
  // With no collection loaded this clears the live count instead.
  recount();
}

// ----- the panel and the live count -----

// Queued, so that the controls have written every change of this event into
// the panel before the count reads it.
void Workbench::panelChanged() {
  // Several panel changes in one event share one queued recount.
  if (recountDue_) return;
  recountDue_ = true;
  runner_.delivery().deliver([this, alive = handle()] {
    // The weak handle skips the call once the workbench is gone; the flag skips it when a recount
    // already ran in between.
    if (alive.lock() && recountDue_) {
      tell(&WorkbenchObserver::conditionsChanged);
      // While busy the flag stays set, and the end of the command recounts.
      if (!isBusy(state())) recount();
    }
  });
}

void Workbench::setPanel(const ConditionPanel& panel) {
  panel_ = panel;
  panelChanged();
}

// A running command recounts when it ends.
void Workbench::recount() {
  // Cleared first, so a queued panel recount arriving later does nothing.
  recountDue_ = false;
  if (hasCollection(state())) {
    liveCounter_.recount(panel_);
  } else {
    liveCounter_.clear();
  }
}

// ----- the query and its results -----

QueryStart Workbench::startQuery(std::function<void(size_t done, size_t total)> progress,
                                 const std::function<void(const QueryEnd&)>& done) {
  if (isBusy(state())) return QueryStart::Busy;
  if (!hasCollection(state())) return QueryStart::NotLoaded;
  // The query brings the chart index up to date, which the others read.
  runner_.cancelAll();
  apply(StateEvent::QueryBegun);
  // The job works on a copy of the panel, so panel edits during the query don't change it, and
  // `done` reports that copy's condition count.
  queryLane_.start(
      [this, taken = panel_, progress = std::move(progress)](
          const JobContext& job) -> std::optional<std::vector<uint32_t>> {
        QueryProgressRelay relay(job, progress);
        return matchRecords(workspace_, taken, calculator_, &relay, QueryThreading{}, job.stop());
      },
      [this, taken = panel_, done](std::vector<uint32_t> found) {
        const QueryOutcome outcome{taken.conditionCount(), found.size()};
        results_.emplace();
        results_->matches.assign(std::move(found));
        // The stamp and panel kept here let staleness() tell when the records or conditions moved
        // on since the query.
        results_->stamp = workspace_.records.stamp();
        results_->panel = taken;
        results_->conditionCount = outcome.conditionCount;
        apply(StateEvent::QueryEnded);
        tell(&WorkbenchObserver::resultsReplaced);
        // Statistics start over the new matches, and the live count deferred during the query runs
        // now.
        startStatistics();
        recount();
        done({outcome, {}});
      },
      [this, done](const std::string& what) {
        apply(StateEvent::Abandoned);
        startStatistics();  // those of the results still shown, stopped by the query
        recount();
        // An empty message is replaced, so `done` always gets a reason.
        done({{}, what.empty() ? std::string("the query failed") : what});
      });
  return QueryStart::Started;
}

void Workbench::startStatistics() {
  if (!results_) return;
  featureStats_.start(results_->matches.numbers(), results_->panel);
  eventStats_.start(results_->matches.numbers(), results_->panel.yinYangSwap);
}

bool Workbench::confirmStatistics(std::vector<std::string> names) {
  // Refused without results or while a command runs; nothing is started then.
  if (!results_ || isBusy(state())) return false;
  return featureStats_.confirm(results_->matches.numbers(), results_->panel, std::move(names));
}

bool Workbench::rerunStatistics(std::vector<std::string> names) {
  if (!results_ || isBusy(state())) return false;
  return featureStats_.rerun(results_->matches.numbers(), results_->panel, std::move(names));
}

Staleness Workbench::staleness() const {
  if (!results_) return {};
  // Two flags: the panel differs from the query's, and the records table changed since it.
  return {!(results_->panel == panel_), !(results_->stamp == workspace_.records.stamp())};
}

ChartTable Workbench::resultsTable() const {
  ChartTable table;
  // Without results the table is empty, without even its titles.
  if (!results_) return table;
  table.writeTitles();
  table.appendShared(workspace_.records, wide(results_->matches.numbers()));
  table.applyColumnWidths();
  return table;
}

void Workbench::setStatisticsChoices(StatisticsChoices choices) {
  featureStats_.setChoices(std::move(choices));
  // The choices are kept in any case; while a command runs they wait for the next start.
  if (results_ && !isBusy(state())) {
    featureStats_.start(results_->matches.numbers(), results_->panel);
  }
}

// A running command starts the event statistics again when it ends.
void Workbench::setEventKeyword(std::string keyword) {
  eventStats_.setKeyword(std::move(keyword));
  if (results_ && !isBusy(state())) eventStats_.recount(results_->matches.numbers());
}

// ----- the records -----

std::optional<RecordShown> Workbench::recordAt(size_t number) const {
  const RecordTable& records = workspace_.records;
  // Numbers count from 1: 0 or anything past the count gives nothing.
  if (number == 0 || number > records.recordCount()) return std::nullopt;
  RecordShown shown{records.recordAt(number).toRecord(),
                    std::nullopt,
                    workspace_.index.entryOf(records, number),
                    {}};
  const RecordOrigin origin = workspace_.collection.originOf(number);
  // An origin is given only for a nonzero row in a writable file; otherwise it stays empty.
  if (origin.row != 0 && workspace_.collection.standing(origin.file) == FileStanding::Writable) {
    shown.origin = origin;
  }
  shown.details = detailsAt(number);
  return shown;
}

std::vector<uint32_t> Workbench::writableFiles() const {
  std::vector<uint32_t> files;
  const Collection& collection = workspace_.collection;
  for (uint32_t file = 0; file < collection.files().size(); ++file) {
    if (collection.standing(file) == FileStanding::Writable) files.push_back(file);
  }
  return files;
}

// Not while a load refills the table; it ends the find anyway.
void Workbench::find(std::string_view text, FindScope scope) {
  // During a load the find is left as it is; endLoad clears it.
  if (state() == WorkbenchState::Loading) return;
  findText_ = trimBlanks(text);
  findScope_ = scope;
  // Text of blanks only clears the find.
  if (findText_.empty()) {
    found_.clear();
  } else {
    found_.assign(findRecords(workspace_.records, findText_, scope));
  }
  tell(&WorkbenchObserver::findChanged);
}

// ----- the changes -----

template <class Change>
bool Workbench::change(Change&& run) {
  // Refused while a command runs, and then run() is never called.
  if (isBusy(state())) return false;
  ChangeBatch batch;
  // batch_ points at this stack batch for the whole run, so the change callbacks it causes gather
  // here; finishChanges clears it before the batch goes, after an exception too.
  batch_ = &batch;
  try {
    run();
  } catch (...) {
    finishChanges(batch);
    throw;
  }
  finishChanges(batch);
  return true;
}

std::optional<RecordOrigin> Workbench::add(uint32_t file, const ChartRecord& record,
                                           const BirthDetails& details) {
  auto step = std::make_unique<AddStep>(file, record, normalizedDetails(details));
  // The reference is taken before the step is moved into the history, to read its origin after the
  // run.
  AddStep& added = *step;
  // Refused while busy: nothing is added and no origin comes back.
  if (!change([&] { history_.run(std::move(step), *this); })) return std::nullopt;
  return added.origin();
}

bool Workbench::edit(const RecordOrigin& origin, const ChartRecord& record,
                     const std::optional<BirthDetails>& details) {
  return change([&] {
    // A record no longer in the table throws EditError here, which change() passes on after
    // finishing the batch.
    const size_t number = numberOf(origin);
    // Without new details the replacement keeps those the record had.
    const BirthDetails had = detailsAt(number);
    history_.run(
        std::make_unique<ReplaceStep>(
            origin, ReplaceStep::Version{workspace_.records.recordAt(number).toRecord(), had},
            ReplaceStep::Version{record, details ? normalizedDetails(*details) : had}),
        *this);
  });
}

bool Workbench::remove(const std::vector<RecordOrigin>& origins) {
  return change([&] {
    std::vector<RemoveStep::Removed> removed;
    removed.reserve(origins.size());
    for (const RecordOrigin& origin : origins) {
      const size_t number = numberOf(origin);
      // Each record's contents and details are read before the step runs, while its number still
      // names it.
      removed.push_back(
          {origin, workspace_.records.recordAt(number).toRecord(), 0, detailsAt(number)});
    }
    history_.run(std::make_unique<RemoveStep>(std::move(removed)), *this);
  });
}

bool Workbench::undo() {
  return change([&] { history_.undo(*this); });
}

bool Workbench::redo() {
  return change([&] { history_.redo(*this); });
}

std::optional<uint32_t> Workbench::newCollection(const std::string& path) {
  if (isBusy(state())) return std::nullopt;
  const uint32_t file = createCollection(workspace_, editor_, path);
  for (WorkbenchObserver* observer : observers_) observer->fileAdded(file);
  // Only the first collection recounts: before it the live count was cleared.
  const bool hadNone = !hasCollection(state());
  apply(StateEvent::CollectionMade);
  if (hadNone) recount();
  return file;
}

size_t Workbench::numberOf(const RecordOrigin& origin) const {
  const std::optional<size_t> number = workspace_.collection.recordWith(origin);
  if (!number) {
    throw EditError(EditProblem::RecordChanged, "the record is no longer in the records table");
  }
  return *number;
}

BirthDetails Workbench::detailsAt(size_t number) const {
  const BirthDetails* details = workspace_.collection.detailsOf(number);
  // A record without details reads as default details.
  return details ? *details : BirthDetails{};
}

std::vector<RecordOrigin> Workbench::writeAdded(uint32_t file,
                                                const std::vector<PlacedRecord>& records) {
  return addRecords(workspace_, editor_, file, records, *this);
}

void Workbench::writeReplaced(const RecordOrigin& origin, const ChartRecord& record,
                              const BirthDetails& details) {
  replaceRecord(workspace_, editor_, origin, record, *this, &details);
}

std::vector<size_t> Workbench::writeRemoved(uint32_t file,
                                            const std::vector<RecordOrigin>& origins) {
  return removeRecords(workspace_, editor_, file, origins, *this);
}

// Whatever reads the records on a thread of its own stops before they change.
void Workbench::beforeChange(const RecordsChange& change) {
  ChangeBatch& batch = *batch_;
  // Only the first change of a command stops the readers; cancel() says whether a run was stopped
  // and is owed again.
  if (!batch.readersStopped) {
    batch.readersStopped = true;
    liveCounter_.forgetRowCounts();
    batch.statisticsOwed = featureStats_.cancel();
    batch.eventStatisticsOwed = eventStats_.cancel();
  }
  if (change.kind == RecordsChange::Kind::Removed || change.kind == RecordsChange::Kind::Replaced) {
    const size_t leaving[] = {change.record};
    // Taken before the change, while the number still names the record leaving or the version
    // being replaced.
    batch.leaving.appendShared(workspace_.records, leaving);
  }
  for (WorkbenchObserver* observer : observers_) observer->recordsChanging(change);
}

// The find takes in what arrives and holds the text; the results keep a
// replaced record and never take in another.
void Workbench::afterChange(const RecordsChange& change) {
  ChangeBatch& batch = *batch_;
  batch.changed = true;
  const RecordTable& records = workspace_.records;
  if (findActive()) {
    // The find asks its own text test of arriving and replaced records.
    found_.follow(change, [&](size_t number) {
      return recordHolds(records.recordAt(number), findText_, findScope_);
    });
  }
  if (results_) {
    const bool replaced = change.kind == RecordsChange::Kind::Replaced;
    // Inserted or appended records never join the matches; a replaced record answers true, so a
    // held one stays.
    results_->matches.follow(change, [replaced](size_t) { return replaced; });
  }
  if (change.kind != RecordsChange::Kind::Removed) {
    // A replaced record's new version and each inserted or appended one arrive: record 7 with
    // count 3 adds 7, 8 and 9.
    std::vector<size_t> arrived(change.count);
    for (size_t k = 0; k < change.count; ++k) arrived[k] = change.record + k;
    batch.arriving.appendShared(records, arrived);
  }
  for (WorkbenchObserver* observer : observers_) observer->recordsChanged(change);
}

void Workbench::finishChanges(ChangeBatch& batch) {
  batch_ = nullptr;
  // Observers hear historyChanged after every command, even one that changed no record.
  tell(&WorkbenchObserver::historyChanged);
  if (!batch.changed) return;
  // The statistics' kept collection counts follow the records that left and arrived.
  featureStats_.follow(batch.leaving, batch.arriving);
  if (hasCollection(state()) &&
      (recountDue_ || !liveCounter_.follow(batch.leaving, batch.arriving, panel_))) {
    recount();
  }
  if (results_) {
    // Only runs the batch cancelled start again, over the matches as they now stand.
    if (batch.statisticsOwed) featureStats_.start(results_->matches.numbers(), results_->panel);
    if (batch.eventStatisticsOwed) {
      eventStats_.start(results_->matches.numbers(), results_->panel.yinYangSwap);
    }
    tell(&WorkbenchObserver::resultsChanged);
  }
  if (findActive()) tell(&WorkbenchObserver::findChanged);
}

// ----- the import -----

bool Workbench::startImport(std::shared_ptr<SheetRows> sheet, const ImportTarget& target,
                            std::function<void(size_t rows)> progress,
                            const std::function<void(const ImportOutcome&)>& done) {
  if (isBusy(state())) return false;
  apply(StateEvent::ImportBegun);
  importLane_.start(
      [this, sheet = std::move(sheet), target,
       progress = std::move(progress)](const JobContext& job) -> std::optional<ImportAnswer> {
        // Failures become part of the answer, not the job's failure: EditError as a refusal,
        // std::bad_alloc as out of memory, any other std::exception as its message.
        ImportAnswer answer;
        try {
          answer = writeSheet(*sheet, target, [&job, &progress](size_t rows) {
            // Progress crosses to the window's thread by post, the callback copied into it.
            if (progress) job.post([progress, rows] { progress(rows); });
          });
        } catch (const EditError& e) {
          answer.refusal = e;
        } catch (const std::bad_alloc& e) {
          answer.failure = e.what();
          answer.outOfMemory = true;
        } catch (const std::exception& e) {
          answer.failure = e.what();
        }
        return answer;
      },
      [this, target, done](ImportAnswer answer) { finishImport(target, answer, done); },
      [this, done](const std::string& what) {
        // A job that failed outright finishes as a failure with no target.
        ImportAnswer answer;
        answer.failure = what;
        finishImport({}, answer, done);
      });
  return true;
}

// On the import's thread: the rows are read and cast on a thread of their
// own while this one writes them, all in one transaction.
Workbench::ImportAnswer Workbench::writeSheet(SheetRows& sheet, const ImportTarget& target,
                                              const std::function<void(size_t)>& progress) {
  std::unique_ptr<FileChange> change;
  // An existing file is checked writable and its change begun at the version the collection holds;
  // otherwise a new file is created at the path.
  if (target.file) {
    checkWritable(workspace_, *target.file);
    const CollectionFile& entry = workspace_.collection.file(*target.file);
    change = editor_.begin(entry.path, entry.version);
  } else {
    change = editor_.create(target.newPath);
  }
  ImportAnswer answer;
  GbkCopy gbkCopy;
  handRowsOver([&sheet](const RowPut& put) { sheet.readRows(put); },
               [&](const RecordFields& utf8) {
                 // Each row goes to the file, whose row id is kept, and a GBK copy is staged for
                 // the records table in the same order.
                 answer.rows.push_back(change->insertStored(utf8));
                 answer.staged.appendRecord(gbkCopy.of(utf8));
               },
               progress);
  answer.details = sheet.rowDetails();
  for (const auto& [place, details] : answer.details) {
    // at() throws std::out_of_range for a place outside 1 to the row count, 0 for instance, which
    // the job reports as a failure.
    change->setDetails(answer.rows.at(place - 1), details);
  }
  answer.version = change->commit();
  return answer;
}

void Workbench::finishImport(const ImportTarget& target, ImportAnswer& answer,
                             const std::function<void(const ImportOutcome&)>& done) {
  ImportOutcome outcome;
  outcome.refusal = answer.refusal;
  outcome.failure = answer.failure;
  outcome.outOfMemory = answer.outOfMemory;
  // A refusal or failure abandons the import: the busy state ends, the deferred live count runs,
  // and the records table is left as it was.
  if (answer.refusal || !answer.failure.empty()) {
    apply(StateEvent::Abandoned);
    recount();
    done(outcome);
    return;
  }
  // The import's state must end before change(), which refuses while a command is busy and would
  // then append nothing.
  apply(StateEvent::ImportEnded);
  uint32_t file = 0;
  if (target.file) {
    file = *target.file;
  } else {
    // A new file joins the collection at the committed version before its rows are appended.
    file = attachCollection(workspace_, target.newPath, answer.version);
    for (WorkbenchObserver* observer : observers_) observer->fileAdded(file);
  }
  change([&] {
    appendCommitted(workspace_, file, answer.staged, answer.rows, answer.version, *this);
    for (const auto& [place, details] : answer.details) {
      // Details are set by file and row id, the place again 1-based.
      workspace_.collection.setDetails({file, answer.rows[place - 1]}, details);
    }
  });
  outcome.landed = true;
  outcome.records = answer.rows.size();
  outcome.file = file;
  done(outcome);
}

}  // namespace bazi
