#pragma once
// The window's keeping of its collection: adds, edits and removals of records
// through an undo stack (撤销, 重做), new collections and spreadsheet imports.
// Every change is written to its file first, in one transaction
// (collection_edits.h); only once it has landed do the records grid, the
// chart index, the live counts, the statistics' collection counts, the file
// list and the labels follow. A change that fails is told in one message,
// and the window stays as it was; when the file changed under the window the
// user is offered to load it again.
//
// Used from the window's thread only.

#include <QObject>
#include <QUndoStack>
#include <functional>
#include <optional>
#include <string>

#include "analysis/pillar_calculator.h"
#include "chart_import.h"
#include "query/query_ports.h"
#include "workspace/collection_edits.h"

class QTreeWidget;

namespace bazi::ui {

class ChartTableModel;
class LiveCountLabels;
class StatsPage;
class UserQuestions;

class CollectionKeeper : public QObject, private RecordsWatcher {
  Q_OBJECT

 public:
  // What follows the records, and what the keeper tells and asks.
  struct Parts {
    Workspace& workspace;
    ChartTableModel& recordsModel;
    LiveCountLabels& liveCount;
    StatsPage& stats;
    QTreeWidget& fileList;
    PillarCalculator& calculator;
    ChartFileEditor& editor;
    MessagePort& messages;
    std::function<UserQuestions&()> questions;
    std::function<void()> showLabels;  // the status and count labels
    std::function<void()> reload;      // loads the collection's files again
  };

  CollectionKeeper(Parts parts, QObject* parent);
  ~CollectionKeeper() override;

  QUndoStack& undoStack() { return undoStack_; }
  // A load replaced the records: the changes before it can no longer be undone.
  void forgetHistory() { undoStack_.clear(); }

  // The files a record may be written to, by number, with their names.
  std::vector<uint32_t> writableFiles() const;
  QString fileName(uint32_t file) const;

  // Each returns true when the change landed (and can be undone).
  bool add(uint32_t file, const ChartRecord& record);
  bool edit(const RecordOrigin& origin, const ChartRecord& record);
  bool remove(const RecordOrigin& origin);
  // Makes an empty collection file at `path` and lists it; its number, or
  // nothing when it could not be made (the user was told why).
  std::optional<uint32_t> newCollection(const QString& path);

  // How an import shows its progress: `rows` is told how many rows are
  // written; `end` takes the showing away, before any message is shown.
  struct ImportProgress {
    std::function<void(size_t rows)> rows;
    std::function<void()> end;
  };
  // Imports the spreadsheet `bytes` (a CSV file read whole) into file `file`,
  // or, without one, into a new collection at `newPath`, as one change, as
  // bazi-db import --cast --skip-bad does: its rows are read and cast on a
  // thread of their own while this one writes them. The report, or nothing
  // when the import failed: the progress has ended, and the user was told
  // why and what became of the file (as it was, or with the change's
  // journal beside it, which the next load rolls back).
  std::optional<ChartImport> importSheet(std::string bytes, std::optional<uint32_t> file,
                                         const QString& newPath, const ImportProgress& progress);

  // The changes the undo commands make (they run them again and back).
  // Each throws EditError and changes nothing when the file refuses.
  RecordOrigin applyAdd(uint32_t file, const ChartRecord& record, Placement placement);
  void applyReplace(const RecordOrigin& origin, const ChartRecord& record);
  size_t applyRemove(const RecordOrigin& origin);
  // Tells the user why a change of file `file` failed.
  void tellFailure(const EditError& error, uint32_t file);
  void tellFailure(const EditError& error, const QString& fileName);

 private:
  void beforeChange(const RecordsChange& change) override;
  void afterChange(const RecordsChange& change) override;
  bool run(QUndoCommand* command);
  void listFile(uint32_t file);
  ChartImport writeSheet(std::string bytes, std::optional<uint32_t>& file, const QString& newPath,
                         const std::function<void(size_t rows)>& progress);
  QString importFailureText(const QString& problem, std::optional<uint32_t> file,
                            const QString& name) const;

  Parts parts_;
  QUndoStack undoStack_;
  bool lastFailed_ = false;
  ChartTable leaving_;  // the records a change removes or replaces, for the statistics
};

}  // namespace bazi::ui
