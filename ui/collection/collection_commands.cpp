#include "collection/collection_commands.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QPrinter>
#include <QStatusBar>
#include <QTableView>
#include <QUndoStack>
#include <algorithm>

#include "app/dialog_places.h"
#include "app/main_window.h"
#include "app/menu_bar.h"
#include "app/progress_dialog.h"
#include "chart_view/chart_print.h"
#include "collection/collection_keeper.h"
#include "collection/import_report.h"
#include "collection/record_dialog.h"
#include "grids/find_bar.h"
#include "ports/qt_text.h"
#include "ports/user_questions.h"
#include "shipped_places.h"
#include "text/blanks.h"
#include "workspace/same_person.h"

namespace bazi::ui {
namespace {

QKeySequence keys(QKeyCombination combination) { return QKeySequence(combination); }

// How far an import has come, as the load and the query show it: the rows
// written against the lines of the file.
class ImportProgressDialog {
 public:
  ImportProgressDialog(QWidget& window, std::chrono::milliseconds delay, size_t lines)
      : dialog_(window, QStringLiteral("导入表格"), delay), lines_(std::max<size_t>(lines, 1)) {}
  void progress(size_t rows) {
    const auto permille = static_cast<int>(std::min(rows, lines_) * 1000 / lines_);
    dialog_.report(permille, QStringLiteral("正在导入… %1 条").arg(rows));
  }

 private:
  ProgressDialog dialog_;
  size_t lines_;
};

}  // namespace

CollectionCommands::CollectionCommands(MainWindow& window, MenuBar& menus)
    : QObject(&window), window_(window) {
  setObjectName(QStringLiteral("collectionCommands"));
  addCommands(menus);
}

void CollectionCommands::addCommands(MenuBar& menus) {
  const auto row = [this](QAction* action) {
    rowActions_.push_back(action);
    return action;
  };
  QAction* chartView = menus.findChild<QAction*>(QStringLiteral("命令_命盘"));
  if (chartView != nullptr) row(chartView);
  menus.addSeparator(Menu::Records);
  row(menus.addCommand(Menu::Records, QStringLiteral("命令_新建命例"), QStringLiteral("新建命例…"),
                       {QKeySequence::New}, [this] { newRecord(); }));
  edit_ =
      row(menus.addCommand(Menu::Records, QStringLiteral("命令_编辑命例"), QStringLiteral("编辑…"),
                           {keys(Qt::Key_F2)}, [this] { editCurrent(); }));
  remove_ =
      row(menus.addCommand(Menu::Records, QStringLiteral("命令_删除命例"), QStringLiteral("删除"),
                           {keys(Qt::Key_Delete)}, [this] { removeCurrent(); }));
  menus.addSeparator(Menu::Records);
  undo_ = menus.addCommand(Menu::Records, QStringLiteral("命令_撤销"), QStringLiteral("撤销"),
                           {keys(Qt::CTRL | Qt::Key_Z)}, [this] { undo(); });
  redo_ = menus.addCommand(Menu::Records, QStringLiteral("命令_重做"), QStringLiteral("重做"),
                           {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}, [this] { redo(); });
  // In a text box these keys undo the typing, not a change of the collection.
  menus.leaveToTextBoxes(undo_->shortcut());
  menus.leaveToTextBoxes(redo_->shortcut());
  menus.addSeparator(Menu::Records);
  menus.addCommand(Menu::Records, QStringLiteral("命令_查找"), QStringLiteral("查找"),
                   {QKeySequence::Find}, [this] { find(); });

  QMenu& file = menus.menu(Menu::File);
  QAction* before = file.actions().value(1);  // the separator after 载入数据库…
  const auto fileCommand = [&](const char* name, const QString& text,
                               const QList<QKeySequence>& keyList, std::function<void()> run) {
    QAction* action =
        menus.addCommand(Menu::File, QString::fromUtf8(name), text, keyList, std::move(run));
    file.removeAction(action);
    file.insertAction(before, action);
    return action;
  };
  fileCommand("命令_新建命例库", QStringLiteral("新建命例库…"), {}, [this] { newCollection(); });
  fileCommand("命令_导入表格", QStringLiteral("导入表格…"), {}, [this] { importSpreadsheet(); });
  file.insertSeparator(before);
  row(fileCommand("命令_打印", QStringLiteral("打印…"), {QKeySequence::Print},
                  [this] { printCurrent(); }));
  row(fileCommand("命令_导出PDF", QStringLiteral("导出PDF…"), {}, [this] { exportCurrentPdf(); }));

  // The menu goes before the keeper when the window closes; its stack then
  // still reports on itself.
  QUndoStack& stack = window_.keeper().undoStack();
  const auto follow = [undo = QPointer<QAction>(undo_), redo = QPointer<QAction>(redo_), &stack] {
    if (undo.isNull() || redo.isNull()) return;
    undo->setEnabled(stack.canUndo());
    redo->setEnabled(stack.canRedo());
    undo->setText(stack.canUndo() ? QStringLiteral("撤销") + stack.undoText()
                                  : QStringLiteral("撤销"));
    redo->setText(stack.canRedo() ? QStringLiteral("重做") + stack.redoText()
                                  : QStringLiteral("重做"));
  };
  connect(&stack, &QUndoStack::indexChanged, this, follow);
  connect(&stack, &QUndoStack::cleanChanged, this, follow);
  follow();
}

void CollectionCommands::followCurrent() {
  // A row whose record cannot be written (its file is read-only, or not
  // read whole) leaves the commands that would write it grey.
  const std::optional<ShownRecord> shown = window_.currentRecord();
  const bool writable = !shown || shown->origin.has_value();
  edit_->setEnabled(writable);
  remove_->setEnabled(writable);
}

void CollectionCommands::offerOn(QTableView& grid) {
  const auto follow = [this] { followCurrent(); };
  connect(grid.selectionModel(), &QItemSelectionModel::currentChanged, this, follow);
  for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
    connect(grid.model(), signal, this, follow);
  }
  connect(grid.model(), &QAbstractItemModel::modelReset, this, follow);
  grid.setContextMenuPolicy(Qt::CustomContextMenu);
  connect(&grid, &QWidget::customContextMenuRequested, this, [this, &grid](const QPoint& at) {
    const QModelIndex index = grid.indexAt(at);
    if (index.isValid()) grid.setCurrentIndex(index);
    QMenu menu(&grid);
    for (QAction* action : rowActions_) menu.addAction(action);
    menu.exec(grid.viewport()->mapToGlobal(at));
  });
}

void CollectionCommands::tell(const QString& text, bool error) {
  window_.messages().showMessage(toGbk(text), error ? MessageKind::Error : MessageKind::Notice,
                                 true);
}

QString CollectionCommands::askNewCollectionPath() {
  const QString folder = window_.recordsFolderPath();
  QDir().mkpath(folder);  // so the dialog can start in it; failing is harmless
  const QString path = window_.fileDialogs().saveFileName(
      QStringLiteral("新建命例库"),
      dialogStart(FileKind::Collection, QStringLiteral("新命例库.edb"), folder),
      QStringLiteral("命例库 (*.edb)"), QStringLiteral("edb"));
  rememberDialogChoice(FileKind::Collection, path);
  return path;
}

BirthSources CollectionCommands::birthSources() {
  if (!places_) {
    try {
      places_ = zones::loadShippedPlaces(toNativePath(QCoreApplication::applicationDirPath()));
    } catch (const std::runtime_error&) {
      places_.emplace();  // no places to pick: the birthplace is typed
    }
  }
  return {&zones_, &*places_};
}

void CollectionCommands::newRecord() {
  if (window_.busy()) return;
  CollectionKeeper& keeper = window_.keeper();
  const std::vector<uint32_t> files = keeper.writableFiles();
  QStringList names;
  int chosen = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    names.append(keeper.fileName(files[i]));
    if (lastFile_ == files[i]) chosen = static_cast<int>(i);
  }
  auto* dialog = new RecordDialog(&window_, names, chosen, castOptions_, birthSources());
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  connect(dialog, &RecordDialog::saveRequested, this, [this, dialog, files] {
    castOptions_ = dialog->castOptions();
    if (!mayBeSaved(dialog->record())) return;
    const int chosenFile = dialog->chosenCollection();
    std::optional<uint32_t> file;
    if (chosenFile >= 0) {
      file = files[static_cast<size_t>(chosenFile)];
    } else if (const QString path = askNewCollectionPath(); !path.isEmpty()) {
      file = window_.keeper().newCollection(path);
    }
    if (file && window_.keeper().add(*file, dialog->record())) {
      lastFile_ = file;
      dialog->accept();
    }
  });
  dialog->open();
}

bool CollectionCommands::mayBeSaved(const ChartRecord& record, size_t itself) {
  const Workspace& workspace = window_.workspace();
  const std::optional<size_t> other = samePersonRecord(workspace.records, record, itself);
  if (!other) return true;
  const QString question =
      QStringLiteral("命例库“%1”中已有“%2”（阳历生日 %3），是第 %4 条命例。\n仍要保存吗？")
          .arg(window_.keeper().fileName(workspace.collection.originOf(*other).file),
               toQString(gbk::trimBlanks(record[0])),
               toQString(gbk::trimBlanks(record[kBirthField])))
          .arg(*other);
  return window_.questions().confirm(QStringLiteral("重复的命例"), question);
}

std::optional<ShownRecord> CollectionCommands::writableCurrent(const QString& change) {
  if (window_.busy()) return std::nullopt;
  std::optional<ShownRecord> shown = window_.currentRecord();
  if (shown && !shown->origin) {
    tell(
        QStringLiteral("这条命例在查询之后已被改动或删除，或者它的文件没有完整载入，不能在这里%1。")
            .arg(change),
        true);
    return std::nullopt;
  }
  return shown;
}

void CollectionCommands::editCurrent() {
  if (const std::optional<ShownRecord> shown = writableCurrent(QStringLiteral("编辑"))) {
    editRecord(*shown->origin);
  }
}

void CollectionCommands::editRecord(const RecordOrigin& origin) {
  if (window_.busy()) return;
  const Workspace& workspace = window_.workspace();
  const std::optional<size_t> number = workspace.collection.recordWith(origin);
  if (!number) {
    tell(QStringLiteral("这条命例已不在命例表中（已被删除或重新载入）。"), true);
    return;
  }
  const ChartRecord before = workspace.records.recordAt(*number).toRecord();
  auto* dialog =
      new RecordDialog(&window_, before, BirthDetails{}, window_.keeper().fileName(origin.file),
                       castOptions_, birthSources());
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  connect(dialog, &RecordDialog::saveRequested, this, [this, dialog, origin, before] {
    castOptions_ = dialog->castOptions();
    const ChartRecord after = dialog->record();
    if (after == before) return dialog->accept();
    const std::optional<size_t> number = window_.workspace().collection.recordWith(origin);
    if (!samePerson(before, after) && !mayBeSaved(after, number.value_or(0))) return;
    if (window_.keeper().edit(origin, after)) dialog->accept();
  });
  dialog->open();
}

void CollectionCommands::removeCurrent() {
  const std::optional<ShownRecord> shown = writableCurrent(QStringLiteral("删除"));
  if (!shown) return;
  const QString question =
      QStringLiteral("确定删除命例“%1”吗？\n它将从命例库“%2”中删除（可以撤销）。")
          .arg(toQString(shown->record[0]), window_.keeper().fileName(shown->origin->file));
  if (window_.questions().confirm(QStringLiteral("删除命例"), question)) {
    window_.keeper().remove(*shown->origin);
  }
}

void CollectionCommands::undo() {
  if (!window_.busy()) window_.keeper().undoStack().undo();
}

void CollectionCommands::redo() {
  if (!window_.busy()) window_.keeper().undoStack().redo();
}

void CollectionCommands::find() {
  if (!window_.busy()) window_.findBar().focus();
}

void CollectionCommands::newCollection() {
  if (window_.busy()) return;
  if (const QString path = askNewCollectionPath(); !path.isEmpty()) {
    window_.keeper().newCollection(path);
  }
}

void CollectionCommands::importSpreadsheet() {
  if (window_.busy()) return;
  const QString csvPath = window_.fileDialogs().openFileName(
      QStringLiteral("导入表格"), dialogFolder(FileKind::Spreadsheet),
      QStringLiteral("表格 (*.csv);;所有文件 (*)"));
  if (csvPath.isEmpty()) return;
  rememberDialogChoice(FileKind::Spreadsheet, csvPath);
  QFile file(csvPath);
  if (!file.open(QIODevice::ReadOnly)) {
    tell(QStringLiteral("无法读取文件“%1”：%2").arg(csvPath, file.errorString()), true);
    return;
  }
  std::string bytes(static_cast<size_t>(std::max<qint64>(file.size(), 0)), '\0');
  if (file.read(bytes.data(), static_cast<qint64>(bytes.size())) != file.size()) {
    tell(QStringLiteral("无法读取文件“%1”：%2").arg(csvPath, file.errorString()), true);
    return;
  }
  CollectionKeeper& keeper = window_.keeper();
  const std::vector<uint32_t> files = keeper.writableFiles();
  QStringList targets;
  for (const uint32_t writable : files) targets.append(keeper.fileName(writable));
  targets.append(QStringLiteral("新建命例库…"));
  const int chosen = window_.questions().choose(QStringLiteral("导入表格"),
                                                QStringLiteral("导入到命例库："), targets);
  if (chosen < 0) return;
  std::optional<uint32_t> target;
  QString newPath;
  if (static_cast<size_t>(chosen) < files.size()) {
    target = files[static_cast<size_t>(chosen)];
  } else if (newPath = askNewCollectionPath(); newPath.isEmpty()) {
    return;
  }
  std::optional<ChartImport> report;
  window_.runBusy([&] {
    std::optional<ImportProgressDialog> progress(
        std::in_place, window_, window_.progressDelay(),
        static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n')));
    report = keeper.importSheet(std::move(bytes), target, newPath,
                                {[&progress](size_t rows) { progress->progress(rows); },
                                 [&progress] { progress.reset(); }});
  });
  if (report) {
    const QString name = target ? keeper.fileName(*target) : QFileInfo(newPath).completeBaseName();
    tell(importReportText(*report, name), false);
  }
}

void CollectionCommands::print(const ChartSheet& sheet) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QStringLiteral("命盘 — ") + toQString(sheet.record[0]));
  if (!window_.questions().setUpPrinter(printer)) return;
  if (!::bazi::ui::printChart(printer, sheet)) {
    tell(QStringLiteral("无法打印：打印机没有响应。"), true);
  }
}

void CollectionCommands::exportPdf(const ChartSheet& sheet) {
  const QString name = fileNameOf(toQString(sheet.record[0]));
  const QString path = window_.fileDialogs().saveFileName(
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
  window_.statusBar()->showMessage(QStringLiteral("已导出：") + path);
}

void CollectionCommands::printChart(const ChartView& view) { print(view.sheet()); }

void CollectionCommands::exportChartPdf(const ChartView& view) { exportPdf(view.sheet()); }

void CollectionCommands::printCurrent() {
  if (window_.busy()) return;
  if (const ChartView* view = window_.chartViews().activeView()) return printChart(*view);
  if (const std::optional<ShownRecord> shown = window_.currentRecord()) {
    print(window_.chartSheet(shown->record, shown->entry));
  }
}

void CollectionCommands::exportCurrentPdf() {
  if (window_.busy()) return;
  if (const ChartView* view = window_.chartViews().activeView()) return exportChartPdf(*view);
  if (const std::optional<ShownRecord> shown = window_.currentRecord()) {
    exportPdf(window_.chartSheet(shown->record, shown->entry));
  }
}

}  // namespace bazi::ui
