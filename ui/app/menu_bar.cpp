#include "app/menu_bar.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

namespace bazi::ui {

MenuBar::MenuBar(QWidget& window, const CommandRegistry& commands) : QMenuBar(&window) {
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
  for (const CommandEntry& entry : CommandRegistry::entries()) {
    if (entry.separatorBefore) menu(entry.menu).addSeparator();
    QAction& action = commands.action(entry.command);
    menu(entry.menu).addAction(&action);
    // In a text box these keys undo the typing, not a change of the collection.
    if (entry.command == Command::Undo || entry.command == Command::Redo) continue;
    for (const QKeySequence& key : action.shortcuts()) {
      if (key[0].keyboardModifiers() & Qt::ControlModifier) commandKeys_.append(key);
    }
  }
}

QMenu& MenuBar::menu(Menu which) { return *menus_[static_cast<int>(which)]; }

// An editable combo forwards the key's override question to its line edit
// itself, so both are watched.
void MenuBar::letCommandKeysThrough(QWidget& textBox) {
  textBox.installEventFilter(this);
  if (auto* combo = qobject_cast<QComboBox*>(&textBox); combo && combo->lineEdit()) {
    combo->lineEdit()->installEventFilter(this);
  }
}

// A text box answers "I take this key" to the shortcut system; for a command
// key that answer is withheld, so the shortcut runs.
bool MenuBar::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (commandKeys_.contains(QKeySequence(key->keyCombination()))) return true;
  }
  return QMenuBar::eventFilter(watched, event);
}

}  // namespace bazi::ui
