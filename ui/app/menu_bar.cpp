#include "app/menu_bar.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

#include "app/main_window.h"

namespace bazi::ui {
namespace {

QKeySequence keys(QKeyCombination combination) { return QKeySequence(combination); }

}  // namespace

MenuBar::MenuBar(MainWindow& window) : QMenuBar(&window) {
  setObjectName(QStringLiteral("菜单栏"));
  const std::pair<Menu, QString> titles[] = {{Menu::File, QStringLiteral("文件(&F)")},
                                             {Menu::Records, QStringLiteral("命例(&R)")},
                                             {Menu::Query, QStringLiteral("查询(&Q)")},
                                             {Menu::Help, QStringLiteral("帮助(&H)")}};
  for (const auto& [which, title] : titles) {
    QMenu* shown = addMenu(title);
    shown->setObjectName(QStringLiteral("菜单_") + title.left(2));
    menus_[static_cast<int>(which)] = shown;
  }
  addWindowCommands(window);
}

void MenuBar::addWindowCommands(MainWindow& window) {
  MainWindow* w = &window;
  addCommand(Menu::File, QStringLiteral("命令_载入数据库"), QStringLiteral("载入数据库…"),
             {keys(Qt::CTRL | Qt::Key_L)}, [w] { w->loadDatabases(); });
  addSeparator(Menu::File);
  addCommand(Menu::File, QStringLiteral("命令_打开条件"), QStringLiteral("打开条件…"),
             {QKeySequence::Open}, [w] { w->openConditions(); });
  addCommand(Menu::File, QStringLiteral("命令_保存条件"), QStringLiteral("保存条件…"),
             {QKeySequence::Save}, [w] { w->saveConditions(); });
  addSeparator(Menu::File);
  addCommand(Menu::File, QStringLiteral("命令_导出结果"), QStringLiteral("导出结果…"),
             {keys(Qt::CTRL | Qt::Key_E)}, [w] { w->exportResults(); });
  addCommand(Menu::File, QStringLiteral("命令_导出统计"), QStringLiteral("导出统计…"),
             {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_E)}, [w] { w->exportStatistics(); });
  addSeparator(Menu::File);
  addCommand(Menu::File, QStringLiteral("命令_退出"), QStringLiteral("退出"),
             {keys(Qt::CTRL | Qt::Key_Q)}, [w] { w->close(); });

  // Enter on a row of a grid opens its chart too.
  addCommand(Menu::Records, QStringLiteral("命令_命盘"), QStringLiteral("命盘"), {},
             [w] { w->openCurrentChartView(); });

  addCommand(Menu::Query, QStringLiteral("命令_查询"), QStringLiteral("查询"),
             {keys(Qt::Key_F5), keys(Qt::CTRL | Qt::Key_Return), keys(Qt::CTRL | Qt::Key_Enter)},
             [w] { w->runQueryCommand(); });
  addCommand(Menu::Query, QStringLiteral("命令_清空条件"), QStringLiteral("清空条件"),
             {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete)}, [w] { w->clearConditions(); });

  addCommand(Menu::Help, QStringLiteral("命令_用户指南"), QStringLiteral("用户指南"),
             {QKeySequence::HelpContents, keys(Qt::Key_F1)}, [w] { w->openUserGuide(); });
  addCommand(Menu::Help, QStringLiteral("命令_软件说明"), QStringLiteral("软件说明"), {},
             [w] { w->openAboutWindow(); });
}

QMenu& MenuBar::menu(Menu which) { return *menus_[static_cast<int>(which)]; }

QAction* MenuBar::addCommand(Menu which, const QString& name, const QString& text,
                             const QList<QKeySequence>& keyList, std::function<void()> run) {
  QAction* action = menu(which).addAction(text);
  action->setObjectName(name);
  QList<QKeySequence> bound;
  for (const QKeySequence& key : keyList) {
    if (key.isEmpty() || bound.contains(key)) continue;
    bound.append(key);
    if (key[0].keyboardModifiers() & Qt::ControlModifier) commandKeys_.append(key);
  }
  action->setShortcuts(bound);
  // Beside the menu, so the keys work while the menu bar is hidden too.
  action->setShortcutContext(Qt::WindowShortcut);
  parentWidget()->addAction(action);
  connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
  return action;
}

void MenuBar::addSeparator(Menu which) { menu(which).addSeparator(); }

// An editable combo forwards the key's override question to its line edit
// itself, so both are watched.
void MenuBar::letCommandKeysThrough(QWidget& textBox) {
  textBox.installEventFilter(this);
  if (auto* combo = qobject_cast<QComboBox*>(&textBox); combo && combo->lineEdit()) {
    combo->lineEdit()->installEventFilter(this);
  }
}

void MenuBar::leaveToTextBoxes(const QKeySequence& key) { commandKeys_.removeAll(key); }

bool MenuBar::isCommandKey(const QKeySequence& pressed) const {
  return commandKeys_.contains(pressed);
}

// A text box answers "I take this key" to the shortcut system; for a command
// key that answer is withheld, so the shortcut runs.
bool MenuBar::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (isCommandKey(QKeySequence(key->keyCombination()))) return true;
  }
  return QMenuBar::eventFilter(watched, event);
}

}  // namespace bazi::ui
