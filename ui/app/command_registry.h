#pragma once
// The window's commands as QActions, each made once with its object name (by
// which tests find it), its words, its keys and its place in the menus. The
// menu bar (menu_bar.h), the buttons and the grids' context menus all show
// these same actions, so a command has one set of keys and one enabled
// state: while a command of the workbench runs none starts, 撤销 and 重做
// follow the history, with its words, and 编辑… and 删除 grey on a row whose
// record cannot be written (its file is read-only, or not read whole).
//
// Used from the window's thread only.
//
// Usage:
//   CommandRegistry commands(window);
//   commands.bind(Command::Query, [&] { runQuery(); });
//   commands.drive(queryButton, Command::Query);
//   commands.follow(bench);  // after each change of the workbench's state or history

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <array>
#include <functional>
#include <vector>

class QAbstractButton;
class QAction;
class QTableView;
class QWidget;

namespace bazi {
class Workbench;
}

namespace bazi::ui {

enum class Command {
  Load,
  NewCollection,
  Import,
  Print,
  ExportPdf,
  OpenConditions,
  SaveConditions,
  ExportResults,
  ExportStatistics,
  Quit,
  ChartView,
  NewRecord,
  EditRecord,
  DeleteRecord,
  Undo,
  Redo,
  Find,
  Query,
  ClearConditions,
  UserGuide,
  About,
};
inline constexpr size_t kCommandCount = static_cast<size_t>(Command::About) + 1;

enum class Menu { File, Records, Query, Help };

// One command as the menus show it.
struct CommandEntry {
  Command command;
  Menu menu;
  bool separatorBefore;  // in its menu
  bool ofRow;            // offered in the grids' context menus too
};

class CommandRegistry : public QObject {
  Q_OBJECT

 public:
  // The actions live on `window`, so their keys work on every page.
  explicit CommandRegistry(QWidget& window);

  QAction& action(Command command) const;
  // The commands in menu order.
  static const std::vector<CommandEntry>& entries();
  // What triggering `command` runs.
  void bind(Command command, std::function<void()> run);
  // A button that runs `command`, and is enabled with it.
  void drive(QAbstractButton& button, Command command);
  // The grid's context menu offers the commands for its rows.
  void offerRowCommandsOn(QTableView& grid);
  // The enabled states and the words of 撤销 and 重做, from `bench`.
  void follow(const Workbench& bench);
  // Whether the record of the current row may be written (true when there
  // is no current row): 编辑… and 删除 follow it.
  void followCurrentRow(bool writable);

 private:
  std::array<QAction*, kCommandCount> actions_{};
  std::array<std::function<void()>, kCommandCount> runs_;
  bool busy_ = false;
  bool rowWritable_ = true;
};

}  // namespace bazi::ui
