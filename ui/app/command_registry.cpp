#include "app/command_registry.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QTableView>

#include "ports/qt_text.h"
#include "workbench/workbench.h"

namespace bazi::ui {
namespace {

QKeySequence keys(QKeyCombination combination) { return QKeySequence(combination); }

struct CommandWords {
  const char* name;  // the action's object name
  const char* text;
};

// By Command.
constexpr std::array<CommandWords, kCommandCount> kWords = {{
    {"命令_载入数据库", "载入数据库…"},
    {"命令_新建命例库", "新建命例库…"},
    {"命令_导入表格", "导入表格…"},
    {"命令_打印", "打印…"},
    {"命令_导出PDF", "导出PDF…"},
    {"命令_打开条件", "打开条件…"},
    {"命令_保存条件", "保存条件…"},
    {"命令_导出结果", "导出结果…"},
    {"命令_导出统计", "导出统计…"},
    {"命令_退出", "退出"},
    {"命令_命盘", "命盘"},
    {"命令_新建命例", "新建命例…"},
    {"命令_编辑命例", "编辑…"},
    {"命令_删除命例", "删除"},
    {"命令_撤销", "撤销"},
    {"命令_重做", "重做"},
    {"命令_查找", "查找"},
    {"命令_查询", "查询"},
    {"命令_清空条件", "清空条件"},
    {"命令_用户指南", "用户指南"},
    {"命令_软件说明", "软件说明"},
}};

QList<QKeySequence> keysOf(Command command) {
  switch (command) {
    case Command::Load:
      return {keys(Qt::CTRL | Qt::Key_L)};
    case Command::Print:
      return {QKeySequence::Print};
    case Command::OpenConditions:
      return {QKeySequence::Open};
    case Command::SaveConditions:
      return {QKeySequence::Save};
    case Command::ExportResults:
      return {keys(Qt::CTRL | Qt::Key_E)};
    case Command::ExportStatistics:
      return {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_E)};
    case Command::Quit:
      return {keys(Qt::CTRL | Qt::Key_Q)};
    case Command::NewRecord:
      return {QKeySequence::New};
    case Command::EditRecord:
      return {keys(Qt::Key_F2)};
    case Command::DeleteRecord:
      return {keys(Qt::Key_Delete)};
    case Command::Undo:
      return {keys(Qt::CTRL | Qt::Key_Z)};
    case Command::Redo:
      return {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)};
    case Command::Find:
      return {QKeySequence::Find};
    case Command::Query:
      return {keys(Qt::Key_F5), keys(Qt::CTRL | Qt::Key_Return), keys(Qt::CTRL | Qt::Key_Enter)};
    case Command::ClearConditions:
      return {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete)};
    case Command::UserGuide:
      return {QKeySequence::HelpContents, keys(Qt::Key_F1)};
    default:
      return {};
  }
}

// What a step of the history is called in 撤销… and 重做….
QString stepWords(const StepSummary& step) {
  if (step.kind == StepSummary::Kind::Remove && step.records > 1) {
    return QStringLiteral("删除 %1 条命例").arg(step.records);
  }
  const QString kind = step.kind == StepSummary::Kind::Add    ? QStringLiteral("新建命例")
                       : step.kind == StepSummary::Kind::Edit ? QStringLiteral("编辑命例")
                                                              : QStringLiteral("删除命例");
  return kind + QStringLiteral("“") + toQString(step.name) + QStringLiteral("”");
}

// Commands that run whatever the workbench does: they start nothing.
bool runsWhileBusy(Command command) {
  return command == Command::UserGuide || command == Command::Find;
}

}  // namespace

const std::vector<CommandEntry>& CommandRegistry::entries() {
  using C = Command;
  static const std::vector<CommandEntry> kEntries = {
      {C::Load, Menu::File, false, false},
      {C::NewCollection, Menu::File, false, false},
      {C::Import, Menu::File, false, false},
      {C::Print, Menu::File, true, true},
      {C::ExportPdf, Menu::File, false, true},
      {C::OpenConditions, Menu::File, true, false},
      {C::SaveConditions, Menu::File, false, false},
      {C::ExportResults, Menu::File, true, false},
      {C::ExportStatistics, Menu::File, false, false},
      {C::Quit, Menu::File, true, false},
      {C::ChartView, Menu::Records, false, true},
      {C::NewRecord, Menu::Records, true, true},
      {C::EditRecord, Menu::Records, false, true},
      {C::DeleteRecord, Menu::Records, false, true},
      {C::Undo, Menu::Records, true, false},
      {C::Redo, Menu::Records, false, false},
      {C::Find, Menu::Records, true, false},
      {C::Query, Menu::Query, false, false},
      {C::ClearConditions, Menu::Query, false, false},
      {C::UserGuide, Menu::Help, false, false},
      {C::About, Menu::Help, false, false},
  };
  return kEntries;
}

CommandRegistry::CommandRegistry(QWidget& window) : QObject(&window) {
  setObjectName(QStringLiteral("commands"));
  for (size_t c = 0; c < kCommandCount; ++c) {
    auto* action = new QAction(QString::fromUtf8(kWords[c].text), &window);
    action->setObjectName(QString::fromUtf8(kWords[c].name));
    QList<QKeySequence> bound;
    for (const QKeySequence& key : keysOf(static_cast<Command>(c))) {
      if (!key.isEmpty() && !bound.contains(key)) bound.append(key);
    }
    action->setShortcuts(bound);
    // Beside the menu, so the keys work while the menu bar is hidden too.
    action->setShortcutContext(Qt::WindowShortcut);
    window.addAction(action);
    connect(action, &QAction::triggered, this, [this, c] {
      if (runs_[c]) runs_[c]();
    });
    actions_[c] = action;
  }
}

QAction& CommandRegistry::action(Command command) const {
  return *actions_[static_cast<size_t>(command)];
}

void CommandRegistry::bind(Command command, std::function<void()> run) {
  runs_[static_cast<size_t>(command)] = std::move(run);
}

void CommandRegistry::drive(QAbstractButton& button, Command command) {
  QAction* run = &action(command);
  connect(&button, &QAbstractButton::clicked, run, &QAction::trigger);
  connect(run, &QAction::enabledChanged, &button, &QAbstractButton::setEnabled);
  button.setEnabled(run->isEnabled());
}

void CommandRegistry::offerRowCommandsOn(QTableView& grid) {
  grid.setContextMenuPolicy(Qt::CustomContextMenu);
  connect(&grid, &QWidget::customContextMenuRequested, this, [this, &grid](const QPoint& at) {
    const QModelIndex index = grid.indexAt(at);
    if (index.isValid() && !grid.selectionModel()->isSelected(index)) {
      grid.setCurrentIndex(index);
    }
    QMenu menu(&grid);
    for (const CommandEntry& entry : entries()) {
      if (entry.ofRow) menu.addAction(&action(entry.command));
    }
    menu.exec(grid.viewport()->mapToGlobal(at));
  });
}

void CommandRegistry::follow(const Workbench& bench) {
  const bool busy = isBusy(bench.state());
  busy_ = busy;
  for (size_t c = 0; c < kCommandCount; ++c) {
    actions_[c]->setEnabled(!busy || runsWhileBusy(static_cast<Command>(c)));
  }
  followCurrentRow(rowWritable_);
  const std::optional<StepSummary> undo = bench.history().undoSummary();
  const std::optional<StepSummary> redo = bench.history().redoSummary();
  action(Command::Undo).setEnabled(!busy && undo.has_value());
  action(Command::Redo).setEnabled(!busy && redo.has_value());
  action(Command::Undo).setText(QStringLiteral("撤销") + (undo ? stepWords(*undo) : QString()));
  action(Command::Redo).setText(QStringLiteral("重做") + (redo ? stepWords(*redo) : QString()));
}

void CommandRegistry::followCurrentRow(bool writable) {
  rowWritable_ = writable;
  for (const Command command : {Command::EditRecord, Command::DeleteRecord}) {
    action(command).setEnabled(writable && (!busy_ || runsWhileBusy(command)));
  }
}

}  // namespace bazi::ui
