/*
 * Keeps the window's collection by running each add, edit and removal as a QUndoCommand on
 * undoStack_ and reporting whether the file took it. The apply methods are what those steps call;
 * they forward to the workspace's edit functions and pass the keeper along. beforeChange and
 * afterChange bracket every change of the records: the first pauses the background readers, keeps
 * the rows that leave and opens the grid model's change; the second closes it and hands leaving
 * and arriving rows to the statistics and live counts. Refusals go through tellFailure, which sets
 * lastFailed_ so that run can report them, and imports write all their rows in one FileChange
 * before any row joins the records.
 */
#include "collection/collection_keeper.h"

#include <QTreeWidget>
#include <algorithm>
#include <new>

#include "chart_filler.h"
#include "collection/edit_messages.h"
#include "collection/import_report.h"
#include "collection/record_undo.h"
#include "conditions/live_count.h"
#include "grids/chart_table_model.h"
#include "leftover_files.h"
#include "ports/qt_text.h"
#include "ports/user_questions.h"
#include "records/load.h"
#include "records/row_hand_off.h"
#include "stats/stats_page.h"
#include "text/gbk_codec.h"

namespace bazi::ui {
namespace {

QString caption() { return QStringLiteral("命例库"); }

// An imported row as the window's tables hold it: ASCII is the same in both
// encodings, so most fields (dates, numbers, empty ones) are copied as they stand.
class GbkCopy {
 public:
  // Keeps a field as it stands when none of its bytes has the high bit set, since such text is
  // plain ASCII and reads the same in GBK; any other field is converted into texts_[k], whose slot
  // the next call reuses. For example, a date such as 1988-03-15 passes through unchanged, while a
  // name in Chinese characters is converted.
  const RecordFields& of(const RecordFields& utf8) {
    for (int k = 0; k < kFieldCount; ++k) {
      const std::string_view text = utf8[k];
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

QString shownName(const std::string& path) { return toQString(treeTextOf(path)); }

}  // namespace

CollectionKeeper::CollectionKeeper(Parts parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts)), undoStack_(this) {
  setObjectName(QStringLiteral("collectionKeeper"));
}

CollectionKeeper::~CollectionKeeper() = default;

// Walks every file number of the collection in order and keeps those standing as Writable; the
// result is empty when none can be written.
std::vector<uint32_t> CollectionKeeper::writableFiles() const {
  std::vector<uint32_t> files;
  const Collection& collection = parts_.workspace.collection;
  for (uint32_t file = 0; file < collection.files().size(); ++file) {
    if (collection.standing(file) == FileStanding::Writable) files.push_back(file);
  }
  return files;
}

QString CollectionKeeper::fileName(uint32_t file) const {
  // The name comes from the file's path through the same text that listFile puts into the file
  // list, so messages and the list name a file alike.
  return shownName(parts_.workspace.collection.file(file).path);
}

// Within this file lastFailed_ is set only by tellFailure, so the result is false exactly when a
// failure was told while the step ran. Clearing it first keeps an earlier failure from making this
// change look refused.
bool CollectionKeeper::run(QUndoCommand* command) {
  lastFailed_ = false;
  undoStack_.push(command);  // runs it; a refused step is not kept
  return !lastFailed_;
}

bool CollectionKeeper::add(uint32_t file, const ChartRecord& record) {
  return run(new AddRecordStep(*this, file, record));
}

bool CollectionKeeper::edit(const RecordOrigin& origin, const ChartRecord& record) {
  // An origin that no longer names a record returns false before any step is pushed and without
  // telling the user. The step gets the record as it stands now, so undoing can put it back.
  const std::optional<size_t> number = parts_.workspace.collection.recordWith(origin);
  if (!number) return false;
  return run(new EditRecordStep(*this, origin,
                                parts_.workspace.records.recordAt(*number).toRecord(), record));
}

bool CollectionKeeper::remove(const RecordOrigin& origin) {
  // The removed record is given to the step whole, so that undoing can add it again.
  const std::optional<size_t> number = parts_.workspace.collection.recordWith(origin);
  if (!number) return false;
  return run(
      new RemoveRecordStep(*this, origin, parts_.workspace.records.recordAt(*number).toRecord()));
}

RecordOrigin CollectionKeeper::applyAdd(uint32_t file, const ChartRecord& record,
                                        Placement placement) {
  return addRecord(parts_.workspace, parts_.editor, file, record, placement, *this);
}

void CollectionKeeper::applyReplace(const RecordOrigin& origin, const ChartRecord& record) {
  replaceRecord(parts_.workspace, parts_.editor, origin, record, *this);
}

size_t CollectionKeeper::applyRemove(const RecordOrigin& origin) {
  return removeRecord(parts_.workspace, parts_.editor, origin, *this);
}

// On EditError the failure is told with a name made from the path, as there is no file number yet;
// nothing is listed and nothing is returned.
std::optional<uint32_t> CollectionKeeper::newCollection(const QString& path) {
  try {
    const uint32_t file = createCollection(parts_.workspace, parts_.editor, toNativePath(path));
    listFile(file);
    parts_.liveCount.recount();  // the window may have had nothing loaded
    parts_.showLabels();
    return file;
  } catch (const EditError& e) {
    tellFailure(e, shownName(toNativePath(path)));
    return std::nullopt;
  }
}

std::optional<ChartImport> CollectionKeeper::importSheet(std::string bytes,
                                                         std::optional<uint32_t> file,
                                                         const QString& newPath,
                                                         const ImportProgress& progress) {
  // The name is worked out before writing, since a new collection has no file number until it is
  // attached.
  const QString name = file ? fileName(*file) : shownName(toNativePath(newPath));
  // A message under the progress, which is modal, could never be answered.
  try {
    // writeSheet sets `file` once a new collection is attached, so a failure after that point
    // makes importFailureText look for the journal beside the new file rather than report it
    // unchanged.
    ChartImport report = writeSheet(std::move(bytes), file, newPath, progress.rows);
    progress.end();
    return report;
  } catch (const EditError& e) {
    progress.end();
    tellFailure(e, name);
  } catch (const ChartImportError& e) {
    progress.end();
    parts_.messages.showMessage(toGbk(importFailureText(sheetProblemText(e), file, name)),
                                MessageKind::Error, true);
  } catch (const std::bad_alloc&) {
    progress.end();
    parts_.messages.showMessage(toGbk(importFailureText(QStringLiteral("内存不足"), file, name)),
                                MessageKind::Error, true);
  } catch (const std::exception& e) {
    progress.end();
    parts_.messages.showMessage(toGbk(importFailureText(QString::fromUtf8(e.what()), file, name)),
                                MessageKind::Error, true);
  }
  return std::nullopt;
}

// Writes the rows in one change; a new collection is listed once it landed.
ChartImport CollectionKeeper::writeSheet(std::string bytes, std::optional<uint32_t>& file,
                                         const QString& newPath,
                                         const std::function<void(size_t rows)>& progress) {
  std::unique_ptr<FileChange> change;
  if (file) {
    // An existing file is checked before its change is begun, from the path and version the
    // workspace holds for it.
    checkWritable(parts_.workspace, *file);
    const CollectionFile& entry = parts_.workspace.collection.file(*file);
    change = parts_.editor.begin(entry.path, entry.version);
  } else {
    change = parts_.editor.create(toNativePath(newPath));
  }
  ChartImport report;
  ChartTable staged;  // joins the records once the change has landed
  std::vector<int64_t> rows;
  GbkCopy gbkCopy;
  // The first function reads and casts the CSV into rows; the second takes each row, inserts it
  // into the change, keeps its row id in `rows` and stages a GBK copy for the records. `report` is
  // filled by the reading side and read only after handRowsOver returns.
  handRowsOver(
      [&bytes, &report](const RowPut& put) {
        ChartFiller filler;
        report = importChartCsv(std::move(bytes), {false, true, &filler}, put);
      },
      [&](const RecordFields& utf8) {
        rows.push_back(change->insertStored(utf8));
        staged.appendRecord(gbkCopy.of(utf8));
      },
      progress);
  // Nothing reaches the records before the commit returns: if anything throws earlier, the change,
  // `staged` and `rows` go with the stack.
  const FileVersion version = change->commit();
  change.reset();
  // Only a new collection is attached and listed, with the version its commit produced, and `file`
  // then holds its number for the caller.
  if (!file) {
    file = attachCollection(parts_.workspace, toNativePath(newPath), version);
    listFile(*file);
  }
  // The staged rows join the records with the row ids they were given, in the order they were
  // written.
  appendCommitted(parts_.workspace, *file, staged, rows, version, *this);
  return report;
}

// An import that stopped on something other than the file: its change was
// dropped, which leaves the file as it was unless the rollback could not
// finish; then the change's journal lies beside it.
QString CollectionKeeper::importFailureText(const QString& problem, std::optional<uint32_t> file,
                                            const QString& name) const {
  // Without a file number, or with no hot journal beside the file, the text says the collection
  // was not changed.
  if (file && db::leftoversBeside(parts_.workspace.collection.file(*file).path).hotJournal) {
    return QStringLiteral(
               "无法导入：%1\n命例库“%2”还没能恢复原样：它旁边留下了这次导入的日志文件，"
               "下次载入时会撤回这次导入。")
        .arg(problem, name);
  }
  return QStringLiteral("无法导入：%1\n命例库“%2”没有改动。").arg(problem, name);
}

void CollectionKeeper::listFile(uint32_t file) {
  // The tree widget takes ownership of the item it is given.
  parts_.fileList.addTopLevelItem(new QTreeWidgetItem(QStringList{fileName(file)}));
}

void CollectionKeeper::tellFailure(const EditError& error, uint32_t file) {
  tellFailure(error, fileName(file));
}

void CollectionKeeper::tellFailure(const EditError& error, const QString& fileName) {
  // A failure that asks for no reload is shown at once as an error; ChangedOnDisk and
  // RecordChanged instead ask later, and reload only on yes.
  lastFailed_ = true;
  QString text = editFailureText(error, fileName);
  if (!asksToReload(error.problem())) {
    parts_.messages.showMessage(toGbk(text), MessageKind::Error, true);
    return;
  }
  // Asked once the step that failed has left the undo stack: a reload
  // empties the stack.
  QMetaObject::invokeMethod(
      this,
      [this, text] {
        if (parts_.questions().confirm(caption(), text + QLatin1Char('\n') + reloadQuestion())) {
          parts_.reload();
        }
      },
      Qt::QueuedConnection);
}

// Whatever reads the records on threads of its own stops before they change.
void CollectionKeeper::beforeChange(const RecordsChange& change) {
  // Order matters: readers are paused before anything moves, the leaving record is copied while it
  // still stands at change.record, and only then is the grid model's change opened.
  parts_.liveCount.pause();
  parts_.stats.pauseForEdit();
  leaving_.resetTable();
  if (change.kind == RecordsChange::Kind::Removed || change.kind == RecordsChange::Kind::Replaced) {
    leaving_.appendRecord(parts_.workspace.records.recordAt(change.record));
  }
  parts_.recordsModel.beginRecordsChange(change);
}

void CollectionKeeper::afterChange(const RecordsChange& change) {
  // The model's change is closed first. For additions and replacements the arriving records are
  // the `count` numbers from change.record on, so record 10 with count 3 gives 10, 11 and 12;
  // removals leave `arriving` empty. `leaving_` is cleared afterwards so that the next change
  // starts empty.
  parts_.recordsModel.endRecordsChange(change);
  ChartTable arriving;
  if (change.kind != RecordsChange::Kind::Removed) {
    std::vector<size_t> numbers;
    for (size_t k = 0; k < change.count; ++k) numbers.push_back(change.record + k);
    arriving.appendShared(parts_.workspace.records, numbers);
  }
  parts_.stats.followRecords(leaving_, arriving, parts_.calculator);
  parts_.liveCount.followRecords(leaving_, arriving);
  leaving_.resetTable();
  parts_.showLabels();
}

}  // namespace bazi::ui
