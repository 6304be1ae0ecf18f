/*
 * Carries out the collection commands of the window: new, edit and remove record, undo and redo,
 * new collection, spreadsheet import, printing and PDF export. Most commands stop at once while
 * the bench is busy, and then work through the bench's workspace. They report through the message
 * area or by asking the user. A change that can fail runs inside landed, which turns an EditError
 * into a message, and a failure that calls for a reload asks about it only after the command has
 * returned. Record dialogs open without blocking and delete themselves on close; their save signal
 * does the work and closes the dialog only when the change lands.
 */
#include "collection/collection_commands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTreeWidget>
#include <algorithm>

#include "app/dialog_places.h"
#include "app/progress_dialog.h"
#include "chart_view/chart_print.h"
#include "collection/edit_messages.h"
#include "collection/import_report.h"
#include "collection/record_dialog.h"
#include "collection/sheet_rows.h"
#include "grids/shown_grids.h"
#include "leftover_files.h"
#include "ports/qt_delivery.h"
#include "ports/qt_text.h"
#include "ports/user_questions.h"
#include "records/load.h"
#include "shipped_places.h"
#include "text/blanks.h"
#include "workspace/same_person.h"

namespace bazi::ui {
namespace {

QString caption() { return QStringLiteral("命例库"); }

QString shownName(const std::string& path) { return toQString(treeTextOf(path)); }

}  // namespace

// observation_ reads parts_.bench, so parts_ has to be declared before it in the class to be set
// up first.
CollectionCommands::CollectionCommands(Parts parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts)), observation_(parts_.bench, *this) {
  setObjectName(QStringLiteral("collectionCommands"));
}

// Names a file by the tree text of its path, the same as the file list shows it.
QString CollectionCommands::fileName(uint32_t file) const {
  return shownName(parts_.bench.workspace().collection.file(file).path);
}

// A new file gets a row of its own at the end of the file list.
void CollectionCommands::fileAdded(uint32_t file) {
  parts_.fileList.addTopLevelItem(new QTreeWidgetItem(QStringList{fileName(file)}));
}

void CollectionCommands::tell(const QString& text, bool error) {
  parts_.messages.showMessage(toGbk(text), error ? MessageKind::Error : MessageKind::Notice, true);
}

// Only problems for which asksToReload is true get the reload question; any other failure is a
// plain error message.
void CollectionCommands::tellFailure(const EditError& error, const QString& fileName) {
  const QString text = editFailureText(error, fileName);
  if (!asksToReload(error.problem())) {
    parts_.messages.showMessage(toGbk(text), MessageKind::Error, true);
    return;
  }
  // Asked once the command that failed has ended: a reload replaces the records.
  QMetaObject::invokeMethod(
      this,
      [this, text] {
        // text is held by value because this runs after tellFailure has returned; a no leaves the
        // records as they are.
        if (parts_.user.questions->confirm(caption(),
                                           text + QLatin1Char('\n') + reloadQuestion())) {
          parts_.reload();
        }
      },
      Qt::QueuedConnection);
}

// True only when change returns true. An EditError becomes a message naming fileName, and the
// result is false; any other exception passes through.
bool CollectionCommands::landed(const std::function<bool()>& change, const QString& fileName) {
  try {
    return change();
  } catch (const EditError& e) {
    tellFailure(e, fileName);
    return false;
  }
}

QString CollectionCommands::askNewCollectionPath() {
  QDir().mkpath(parts_.recordsFolder);  // so the dialog can start in it; failing is harmless
  // The dialog suggests 新命例库.edb in the folder last chosen for collections or in the records
  // folder; an empty path means the user cancelled.
  const QString path = parts_.user.dialogs->saveFileName(
      QStringLiteral("新建命例库"),
      dialogStart(FileKind::Collection, QStringLiteral("新命例库.edb"), parts_.recordsFolder),
      QStringLiteral("命例库 (*.edb)"), QStringLiteral("edb"));
  rememberDialogChoice(FileKind::Collection, path);
  return path;
}

// On refusal the failure is told under the new file's shown name, and nullopt is returned.
std::optional<uint32_t> CollectionCommands::makeCollection(const QString& path) {
  try {
    return parts_.bench.newCollection(toNativePath(path));
  } catch (const EditError& e) {
    tellFailure(e, shownName(toNativePath(path)));
    return std::nullopt;
  }
}

BirthSources CollectionCommands::birthSources() {
  // The places are loaded once, on first need. If loading fails, places_ holds an empty set, so
  // the load is not tried again.
  if (!places_) {
    try {
      places_ = zones::loadShippedPlaces(toNativePath(QCoreApplication::applicationDirPath()));
    } catch (const std::runtime_error&) {
      places_.emplace();  // no places to pick: the birthplace is typed
    }
  }
  return {&zones_, &*places_};
}

// Offers the writable files by name and preselects the one last saved to; when that one is no
// longer writable, the first file is selected.
void CollectionCommands::newRecord() {
  if (isBusy(parts_.bench.state())) return;
  const std::vector<uint32_t> files = parts_.bench.writableFiles();
  QStringList names;
  int chosen = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    names.append(fileName(files[i]));
    if (lastFile_ == files[i]) chosen = static_cast<int>(i);
  }
  auto* dialog = new RecordDialog(&parts_.window, names, chosen, castOptions_, birthSources());
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // files is held by value, so the index the dialog returns still points into the list it was
  // built from.
  connect(dialog, &RecordDialog::saveRequested, this, [this, dialog, files] {
    castOptions_ = dialog->castOptions();
    // The cast options are remembered even when the save goes no further.
    if (!mayBeSaved(dialog->record())) return;
    const int chosenFile = dialog->chosenCollection();
    std::optional<uint32_t> file;
    // A negative choice means a new collection; when its path is cancelled or the collection
    // cannot be made, file stays empty and the dialog stays open.
    if (chosenFile >= 0) {
      file = files[static_cast<size_t>(chosenFile)];
    } else if (const QString path = askNewCollectionPath(); !path.isEmpty()) {
      file = makeCollection(path);
    }
    if (file &&
        landed(
            [&] {
              // Success means add gave a value; lastFile_ then makes this file the preselected one
              // next time.
              return parts_.bench.add(*file, dialog->record(), dialog->details()).has_value();
            },
            fileName(*file))) {
      lastFile_ = file;
      dialog->accept();
    }
  });
  dialog->open();
}

// True when samePersonRecord finds no other record; otherwise the user decides. itself is passed
// on to samePersonRecord, and editRecord passes the record's own number.
bool CollectionCommands::mayBeSaved(const ChartRecord& record, size_t itself) {
  const Workspace& workspace = parts_.bench.workspace();
  const std::optional<size_t> other = samePersonRecord(workspace.records, record, itself);
  if (!other) return true;
  // The question names the other record's file, this record's trimmed name and birth fields, and
  // the other's number: with 12 it reads "第 12 条命例".
  const QString question =
      QStringLiteral("命例库“%1”中已有“%2”（阳历生日 %3），是第 %4 条命例。\n仍要保存吗？")
          .arg(fileName(workspace.collection.originOf(*other).file),
               toQString(gbk::trimBlanks(record[0])),
               toQString(gbk::trimBlanks(record[kBirthField])))
          .arg(*other);
  return parts_.user.questions->confirm(QStringLiteral("重复的命例"), question);
}

// Gives nullopt when busy, when there is no current row or no record behind it, or when the record
// has no origin; only the last case is told, with change naming the command.
std::optional<RecordShown> CollectionCommands::writableCurrent(const QString& change) {
  if (isBusy(parts_.bench.state())) return std::nullopt;
  const std::optional<size_t> current = parts_.grids.currentRecord();
  if (!current) return std::nullopt;
  std::optional<RecordShown> shown = parts_.bench.recordAt(*current);
  if (shown && !shown->origin) {
    tell(QStringLiteral("这条命例的文件只读或没有完整载入，不能在这里%1。").arg(change), true);
    return std::nullopt;
  }
  return shown;
}

void CollectionCommands::editCurrent() {
  if (const std::optional<RecordShown> shown = writableCurrent(QStringLiteral("编辑"))) {
    editRecord(*shown->origin);
  }
}

void CollectionCommands::editRecord(const RecordOrigin& origin) {
  if (isBusy(parts_.bench.state())) return;
  const Workspace& workspace = parts_.bench.workspace();
  // The record is found again by its origin, because it may have been deleted or reloaded since
  // the caller saw it.
  const std::optional<size_t> number = workspace.collection.recordWith(origin);
  if (!number) {
    tell(QStringLiteral("这条命例已不在命例表中（已被删除或重新载入）。"), true);
    return;
  }
  // before and detailsBefore go into the lambda, so a save with nothing changed closes the dialog
  // without writing.
  const ChartRecord before = workspace.records.recordAt(*number).toRecord();
  const BirthDetails* had = workspace.collection.detailsOf(*number);
  const BirthDetails detailsBefore = had ? *had : BirthDetails{};
  auto* dialog = new RecordDialog(&parts_.window, before, detailsBefore, fileName(origin.file),
                                  castOptions_, birthSources());
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  connect(
      dialog, &RecordDialog::saveRequested, this, [this, dialog, origin, before, detailsBefore] {
        castOptions_ = dialog->castOptions();
        const ChartRecord after = dialog->record();
        const BirthDetails detailsAfter = dialog->details();
        if (after == before && detailsAfter == detailsBefore) return dialog->accept();
        // Looked up again at save time because the records may have moved while the dialog was
        // open; when the record is gone, 0 is passed as its number.
        const std::optional<size_t> number = parts_.bench.workspace().collection.recordWith(origin);
        // The duplicate question comes only when the edit makes the record a different person by
        // samePerson.
        if (!samePerson(before, after) && !mayBeSaved(after, number.value_or(0))) return;
        if (landed([&] { return parts_.bench.edit(origin, after, detailsAfter); },
                   fileName(origin.file))) {
          dialog->accept();
        }
      });
  dialog->open();
}

// One question for every selected row: how many, named when one, and the
// files they go from.
void CollectionCommands::removeSelected() {
  if (isBusy(parts_.bench.state())) return;
  std::vector<RecordOrigin> origins;
  std::vector<uint32_t> files;
  QString firstName;
  // Rows with no record are skipped; a single record without an origin stops the whole removal
  // before any question.
  for (const size_t number : parts_.grids.selectedRecords()) {
    const std::optional<RecordShown> shown = parts_.bench.recordAt(number);
    if (!shown) continue;
    if (!shown->origin) {
      tell(QStringLiteral("选中的命例中有的文件没有完整载入，不能在这里删除。"), true);
      return;
    }
    if (origins.empty()) firstName = toQString(shown->record[0]);
    origins.push_back(*shown->origin);
    // Files are kept in the order first met, each once.
    if (std::find(files.begin(), files.end(), shown->origin->file) == files.end()) {
      files.push_back(shown->origin->file);
    }
  }
  if (origins.empty()) return;
  QStringList fileNames;
  QStringList quoted;
  for (const uint32_t file : files) {
    fileNames << fileName(file);
    quoted << QStringLiteral("“%1”").arg(fileName(file));
  }
  // For 3 records in files A and B the question reads "确定删除这 3 条命例吗？\n它们将从命例库“A”、“B”中删除（可以撤销）。".
  const QString what = origins.size() == 1 ? QStringLiteral("命例“%1”").arg(firstName)
                                           : QStringLiteral("这 %1 条命例").arg(origins.size());
  const QString question =
      QStringLiteral("确定删除%1吗？\n%2将从命例库%3中删除（可以撤销）。")
          .arg(what, origins.size() == 1 ? QStringLiteral("它") : QStringLiteral("它们"),
               quoted.join(QStringLiteral("、")));
  if (parts_.user.questions->confirm(QStringLiteral("删除命例"), question)) {
    landed([&] { return parts_.bench.remove(origins); }, fileNames.join(QStringLiteral("、")));
  }
}

void CollectionCommands::undo() {
  // The file for a failure message is taken from the step's summary before the step runs; with no
  // step to undo, nothing happens.
  if (const std::optional<StepSummary> step = parts_.bench.history().undoSummary()) {
    landed([this] { return parts_.bench.undo(); }, fileName(step->file));
  }
}

void CollectionCommands::redo() {
  if (const std::optional<StepSummary> step = parts_.bench.history().redoSummary()) {
    landed([this] { return parts_.bench.redo(); }, fileName(step->file));
  }
}

void CollectionCommands::newCollection() {
  if (isBusy(parts_.bench.state())) return;
  if (const QString path = askNewCollectionPath(); !path.isEmpty()) makeCollection(path);
}

void CollectionCommands::importSpreadsheet() {
  if (isBusy(parts_.bench.state())) return;
  const QString csvPath = parts_.user.dialogs->openFileName(
      QStringLiteral("导入表格"), dialogFolder(FileKind::Spreadsheet),
      QStringLiteral("表格 (*.csv);;所有文件 (*)"));
  if (csvPath.isEmpty()) return;
  rememberDialogChoice(FileKind::Spreadsheet, csvPath);
  QFile file(csvPath);
  if (!file.open(QIODevice::ReadOnly)) {
    tell(QStringLiteral("无法读取文件“%1”：%2").arg(csvPath, file.errorString()), true);
    return;
  }
  // The whole file is read into memory; a short read is reported like a failed open.
  std::string bytes(static_cast<size_t>(std::max<qint64>(file.size(), 0)), '\0');
  if (file.read(bytes.data(), static_cast<qint64>(bytes.size())) != file.size()) {
    tell(QStringLiteral("无法读取文件“%1”：%2").arg(csvPath, file.errorString()), true);
    return;
  }
  const std::vector<uint32_t> files = parts_.bench.writableFiles();
  QStringList targets;
  for (const uint32_t writable : files) targets.append(fileName(writable));
  // The last choice makes a new collection; a negative choice cancels.
  targets.append(QStringLiteral("新建命例库…"));
  const int chosen = parts_.user.questions->choose(QStringLiteral("导入表格"),
                                                   QStringLiteral("导入到命例库："), targets);
  if (chosen < 0) return;
  ImportTarget target;
  QString newPath;
  if (static_cast<size_t>(chosen) < files.size()) {
    target.file = files[static_cast<size_t>(chosen)];
  } else if (newPath = askNewCollectionPath(); newPath.isEmpty()) {
    return;
  }
  target.newPath = toNativePath(newPath);
  // An existing file uses its shown name; a new one uses its base name, so 新命例库.edb gives 新命例库.
  const QString name = target.file ? fileName(*target.file) : QFileInfo(newPath).completeBaseName();
  // The newline count is the progress dialog's estimate of rows; a last line without a newline is
  // not counted.
  const auto lines = static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
  // The sheet is shared with the job and kept here to read its report afterwards.
  auto sheet = std::make_shared<SpreadsheetRows>(std::move(bytes));
  bool finished = false;
  ImportOutcome outcome;
  {
    // The callbacks hold progress, outcome and finished by reference, so they must have run before
    // this block ends. waitForJob is given finished to wait on, and the scope closes the dialog
    // before any message.
    ImportProgressDialog progress(parts_.window, parts_.user.progressDelay, lines);
    if (!parts_.bench.startImport(
            sheet, target, [&progress](size_t rows) { progress.progress(rows); },
            [&](const ImportOutcome& answer) {
              outcome = answer;
              finished = true;
            })) {
      // When the bench does not start the import, nothing is told here.
      return;
    }
    waitForJob(finished, parts_.delivery, progress.dialog());
  }
  // The dialog has closed: the message stands alone before the window.
  if (outcome.landed) {
    tell(importReportText(sheet->report(), name), false);
  } else if (outcome.refusal) {
    // A refusal is told like an edit failure, so it may ask to reload.
    tellFailure(*outcome.refusal, name);
  } else {
    const QString problem =
        outcome.outOfMemory ? QStringLiteral("内存不足") : QString::fromUtf8(outcome.failure);
    tell(importFailureText(problem, target.file, name), true);
  }
}

// An import that stopped on something other than the file: its change was
// dropped, which leaves the file as it was unless the rollback could not
// finish; then the change's journal lies beside it.
QString CollectionCommands::importFailureText(const QString& problem, std::optional<uint32_t> file,
                                              const QString& name) const {
  // Only an existing file can have a journal left beside it; a new collection always gets the "no
  // change" text.
  if (file &&
      db::leftoversBeside(parts_.bench.workspace().collection.file(*file).path).hotJournal) {
    return QStringLiteral(
               "无法导入：%1\n命例库“%2”还没能恢复原样：它旁边留下了这次导入的日志文件，"
               "下次载入时会撤回这次导入。")
        .arg(problem, name);
  }
  return QStringLiteral("无法导入：%1\n命例库“%2”没有改动。").arg(problem, name);
}

void CollectionCommands::print(const ChartSheet& sheet) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QStringLiteral("命盘 — ") + toQString(sheet.record[0]));
  // false from setUpPrinter means the user cancelled, so nothing is told.
  if (!parts_.user.questions->setUpPrinter(printer)) return;
  if (!::bazi::ui::printChart(printer, sheet)) {
    tell(QStringLiteral("无法打印：打印机没有响应。"), true);
  }
}

void CollectionCommands::exportPdf(const ChartSheet& sheet) {
  // The suggested name is 命盘-<name>.pdf, or 命盘.pdf when the record's first field gives no file
  // name.
  const QString name = fileNameOf(toQString(sheet.record[0]));
  const QString path = parts_.user.dialogs->saveFileName(
      QStringLiteral("导出PDF"),
      dialogStart(FileKind::ChartPdf,
                  (name.isEmpty() ? QStringLiteral("命盘") : QStringLiteral("命盘-") + name) +
                      QStringLiteral(".pdf")),
      QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"));
  if (path.isEmpty()) return;
  rememberDialogChoice(FileKind::ChartPdf, path);
  if (!::bazi::ui::exportChartPdf(path, sheet)) {
    tell(QStringLiteral("无法写入文件：") + path, true);
    return;
  }
  parts_.showStatus(QStringLiteral("已导出：") + path);
}

void CollectionCommands::printChart(const ChartView& view) { print(view.sheet()); }

void CollectionCommands::exportChartPdf(const ChartView& view) { exportPdf(view.sheet()); }

std::optional<ChartSheet> CollectionCommands::currentSheet() {
  const std::optional<size_t> current = parts_.grids.currentRecord();
  if (!current) return std::nullopt;
  const std::optional<RecordShown> shown = parts_.bench.recordAt(*current);
  if (!shown) return std::nullopt;
  // Built fresh from the current row's record with the panel's yinYangSwap setting.
  return parts_.views.sheet(shown->record, shown->entry, parts_.analysis, parts_.calculator,
                            parts_.bench.panel().yinYangSwap);
}

void CollectionCommands::printCurrent() {
  if (isBusy(parts_.bench.state())) return;
  // An open chart view is printed as it stands; otherwise a sheet is built from the current row,
  // and with no row nothing happens.
  if (const ChartView* view = parts_.views.activeView()) return printChart(*view);
  if (const std::optional<ChartSheet> sheet = currentSheet()) print(*sheet);
}

void CollectionCommands::exportCurrentPdf() {
  if (isBusy(parts_.bench.state())) return;
  if (const ChartView* view = parts_.views.activeView()) return exportChartPdf(*view);
  if (const std::optional<ChartSheet> sheet = currentSheet()) exportPdf(*sheet);
}

}  // namespace bazi::ui
