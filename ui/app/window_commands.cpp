/*
 * Carries out the window's commands against the workbench; most of them return at once while the
 * workbench is busy. Load and query each hold their progress dialog in an inner scope. Their
 * warnings or outcome are shown only after that scope ends and the dialog is gone. The constructor
 * hands the statistics page two callbacks into this object: one chooses an export path, the other
 * opens a condition set for comparison. Loading, reloading and reopening differ only in which
 * FileChooser supplies the files.
 */
#include "app/window_commands.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <QTabWidget>

#include "app/about_window.h"
#include "app/dialog_places.h"
#include "app/progress_dialog.h"
#include "app/window_settings.h"
#include "conditions/condition_sets.h"
#include "conditions/panel_binding.h"
#include "grids/result_export.h"
#include "grids/shown_grids.h"
#include "ports/command_ports.h"
#include "ports/qt_delivery.h"
#include "ports/qt_text.h"
#include "stats/record_details.h"
#include "stats/stats_page.h"
#include "workspace/last_files.h"

namespace bazi::ui {

WindowCommands::WindowCommands(Parts parts, QObject* parent) : QObject(parent), parts_(parts) {
  setObjectName(QStringLiteral("windowCommands"));
  parts_.stats.setExportPathChooser([this] { return chooseStatisticsPath(); });
  // Gives back the chosen file's name without its folder through `name`. It returns false, leaving
  // `name` untouched, when no condition set was opened.
  parts_.stats.setVersusOpener([this](ConditionPanel& panel, QString& name) {
    QString path;
    if (!openConditionSet(panel, *parts_.user.dialogs, parts_.ports.messages,
                          conditionsFolder(parts_.ports.folder), parts_.names, &path)) {
      return false;
    }
    name = QFileInfo(path).fileName();
    return true;
  });
}

void WindowCommands::load() { loadWith(parts_.ports.chooser); }

// The collection's current paths go in through ChosenFiles rather than the window's chooser.
void WindowCommands::reload() {
  std::vector<std::string> paths;
  for (const CollectionFile& file : parts_.bench.workspace().collection.files()) {
    paths.push_back(file.path);
  }
  ChosenFiles same(std::move(paths));
  loadWith(same);
}

void WindowCommands::reopenLastFiles() {
  if (!reopensLastFiles()) return;
  std::vector<std::string> kept;
  // Remembered paths are turned into native form. filesToReopen then splits them into those that
  // still exist as files and those that do not.
  for (const QString& path : rememberedFiles()) kept.push_back(toNativePath(path));
  const FilesToReopen files = filesToReopen(
      kept, [](const std::string& path) { return QFileInfo(fromNativePath(path)).isFile(); });
  if (!files.present.empty()) {
    ChosenFiles same(files.present);
    loadWith(same);
  }
  // The missing files are named even when none of the remembered files could be loaded.
  if (files.missing.empty()) return;
  QStringList names;
  for (const std::string& path : files.missing) names.append(fromNativePath(path));
  parts_.window.statusBar()->showMessage(QStringLiteral("上次的命例库已不在原处，没有载入：") +
                                         names.join(QStringLiteral("、")));
}

void WindowCommands::rememberLastFiles() {
  QStringList files;
  for (const std::string& path : filesToKeep(parts_.bench.workspace().collection)) {
    files.append(fromNativePath(path));
  }
  rememberFiles(files);
}

void WindowCommands::offerReopening(QMenu& file, QAction* before) {
  auto* reopen = new QAction(QStringLiteral("启动时载入上次的命例库"), &file);
  reopen->setObjectName(QStringLiteral("命令_启动时载入上次的命例库"));
  reopen->setCheckable(true);
  reopen->setChecked(reopensLastFiles());
  // The setting is written on every toggle, not when the window closes.
  connect(reopen, &QAction::toggled, this, [](bool on) { setReopensLastFiles(on); });
  file.insertAction(before, reopen);
  file.insertSeparator(before);
}

// The warnings wait until the progress dialog has gone.
void WindowCommands::loadWith(FileChooser& chooser) {
  // A request made while busy is dropped without a message.
  if (isBusy(parts_.bench.state())) return;
  HeldMessages held;
  LoadSummary summary;
  {
    // The file list, the warning collector and the progress dialog all end with this scope. Column
    // widths and held warnings are handled after it, so no warning appears over the dialog.
    TreeFileList files(parts_.fileList);
    UnreadFilesWarning warnings(held);
    LoadProgressDialog progress(parts_.window, parts_.user.progressDelay);
    LoadPorts ports{parts_.ports.folder, chooser, parts_.ports.reader, files, warnings, &progress};
    summary = parts_.bench.load(ports);
  }
  // Widths are reapplied only when files were chosen; a cancelled choice leaves both grids as they
  // were.
  if (summary.chosen) {
    parts_.recordsWidths.applyAfterFill(parts_.bench.workspace().records);
    parts_.resultsWidths.applyAfterFill(parts_.bench.workspace().records);
  }
  held.passOn(parts_.ports.messages);
}

// The outcome is told once the progress dialog has gone.
void WindowCommands::query() {
  // The answer callback fills `end` and sets `finished`; waitForJob runs deliveries until
  // `finished` turns true.
  bool finished = false;
  QueryEnd end;
  {
    QueryProgressDialog progress(parts_.window, parts_.user.progressDelay);
    const QueryStart start = parts_.bench.startQuery(
        [&progress](size_t done, size_t total) { progress.progress(done, total); },
        [&](const QueryEnd& answer) {
          end = answer;
          finished = true;
        });
    // NotLoaded gets a notice. Any start other than Started returns here, and the dialog ends with
    // the return.
    if (start == QueryStart::NotLoaded) {
      parts_.ports.messages.showMessage(kNotLoadedMessage, MessageKind::Notice, false);
    }
    if (start != QueryStart::Started) return;
    waitForJob(finished, parts_.delivery, progress.dialog());
  }
  // The failure text is read as local 8-bit, given a prefix, and passed through toGbk for the
  // message port.
  if (end.failed()) {
    parts_.ports.messages.showMessage(
        toGbk(QStringLiteral("查询失败：") + QString::fromLocal8Bit(end.failure)),
        MessageKind::Error, true);
    return;
  }
  // Only a successful query reapplies the results grid widths. This object is passed as the
  // TabSwitcher, so the announcement can switch pages.
  parts_.resultsWidths.applyAfterFill(parts_.bench.workspace().records);
  announceQueryOutcome(end.outcome, parts_.ports.messages, *this);
}

void WindowCommands::switchToTab(int index) { parts_.tabs.setCurrentIndex(index); }

void WindowCommands::saveConditions() {
  if (isBusy(parts_.bench.state())) return;
  const QString path =
      saveConditionSet(parts_.bench.panel(), *parts_.user.dialogs, parts_.ports.messages,
                       conditionsFolder(parts_.ports.folder), parts_.names);
  // An empty path means nothing was saved, and the status bar is left as it was.
  if (!path.isEmpty()) {
    parts_.window.statusBar()->showMessage(
        QStringLiteral("条件已保存到 %1").arg(QDir::toNativeSeparators(path)));
  }
}

void WindowCommands::openConditions() {
  if (isBusy(parts_.bench.state())) return;
  if (openConditionSet(parts_.bench.panel(), *parts_.user.dialogs, parts_.ports.messages,
                       conditionsFolder(parts_.ports.folder), parts_.names)) {
    // The controls are redrawn from the opened model before the workbench is told the panel
    // changed.
    parts_.binding.showModel();
    parts_.bench.panelChanged();
  }
}

void WindowCommands::clearConditions() {
  if (isBusy(parts_.bench.state())) return;
  parts_.bench.setPanel(ConditionPanel{});
  parts_.binding.showModel();
}

void WindowCommands::exportResults() {
  if (isBusy(parts_.bench.state())) return;
  // The table is held as a local value, so the count in the message is that of the table that was
  // exported.
  const ChartTable results = parts_.bench.resultsTable();
  const Workspace& workspace = parts_.bench.workspace();
  // The lambda captures `details` by reference, so `details` has to outlive the export call.
  const RecordDetails details(workspace.records, workspace.collection);
  const QString path =
      ::bazi::ui::exportResults(results, *parts_.user.dialogs, parts_.ports.messages,
                                [&details](RecordView record) { return details.of(record); });
  if (!path.isEmpty()) {
    parts_.window.statusBar()->showMessage(QStringLiteral("已导出 %1 条命例到 %2")
                                               .arg(results.recordCount())
                                               .arg(QDir::toNativeSeparators(path)));
  }
}

void WindowCommands::exportStatistics() {
  if (isBusy(parts_.bench.state())) return;
  parts_.stats.exportChosen();
}

QString WindowCommands::chooseStatisticsPath() {
  QString path = parts_.user.dialogs->saveFileName(
      QStringLiteral("导出统计"),
      dialogStart(FileKind::StatsCsv, timedName(QStringLiteral("统计"), QStringLiteral("csv"))),
      QStringLiteral("CSV 表格 (*.csv)"), QStringLiteral("csv"));
  // The result goes to rememberDialogChoice and is then returned to the statistics page, whether
  // or not it is empty.
  rememberDialogChoice(FileKind::StatsCsv, path);
  return path;
}

void WindowCommands::openUserGuide() { parts_.pages.open(pages::kUserGuide); }

void WindowCommands::openAboutWindow() {
  if (isBusy(parts_.bench.state())) return;
  // Entries whose window no longer exists are pruned first, so the list does not keep growing.
  std::erase_if(aboutWindows_, [](const QPointer<AboutWindow>& closed) { return closed.isNull(); });
  auto* about = new AboutWindow(parts_.pages);
  aboutWindows_.emplace_back(about);
  about->show();
}

// Windows still alive are closed, and the list is emptied either way.
void WindowCommands::closeAboutWindows() {
  for (const QPointer<AboutWindow>& about : aboutWindows_) {
    if (about) about->close();
  }
  aboutWindows_.clear();
}

void WindowCommands::openChartView(size_t number) {
  if (isBusy(parts_.bench.state())) return;
  const std::optional<RecordShown> shown = parts_.bench.recordAt(number);
  // A number with no record behind it opens nothing.
  if (!shown) return;
  parts_.views.open(shown->record, shown->entry, parts_.analysis, parts_.calculator,
                    parts_.bench.panel().yinYangSwap, shown->origin, shown->details);
}

void WindowCommands::openCurrentChartView() {
  // Does nothing without a current row; otherwise it goes through openChartView, busy check
  // included.
  if (const std::optional<size_t> current = parts_.grids.currentRecord()) openChartView(*current);
}

}  // namespace bazi::ui
