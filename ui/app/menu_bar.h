#pragma once
// The window's menu bar, above its client area: 文件, 命例, 查询 and 帮助,
// with every command of the registry (command_registry.h) in its place and
// with its shortcut. A shortcut works on every page, also while the cursor
// is in a text box that would otherwise take the key for its own editing
// (Ctrl+E is "end of line" there); Ctrl+Z and Ctrl+Shift+Z stay the text
// box's own.
//
// Used from the window's thread only.

#include <QKeySequence>
#include <QList>
#include <QMenuBar>

#include "app/command_registry.h"

class QMenu;

namespace bazi::ui {

class MenuBar : public QMenuBar {
  Q_OBJECT

 public:
  MenuBar(QWidget& window, const CommandRegistry& commands);

  QMenu& menu(Menu which);
  // The command keys with Ctrl reach their commands while `textBox` (an
  // editable combo or a line edit) has the cursor, instead of editing it.
  void letCommandKeysThrough(QWidget& textBox);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QMenu* menus_[4] = {};
  QList<QKeySequence> commandKeys_;  // with Ctrl, which text boxes let through
};

}  // namespace bazi::ui
