#pragma once
// The window's menu bar, above its client area: 文件, 命例, 查询 and 帮助,
// every command of the window with its shortcut. A shortcut works on every
// page, also while the cursor is in a text box that would otherwise take the
// key for its own editing (Ctrl+E is "end of line" there). A further command
// is one more addCommand call in menu_bar.cpp: its menu entry and its keys
// come with it.
//
// Used from the window's thread only.

#include <QKeySequence>
#include <QList>
#include <QMenuBar>
#include <functional>

class QMenu;

namespace bazi::ui {

class MainWindow;

enum class Menu { File, Records, Query, Help };

class MenuBar : public QMenuBar {
  Q_OBJECT

 public:
  // The menus with the commands of `window`.
  explicit MenuBar(MainWindow& window);

  QMenu& menu(Menu which);
  // A command at the end of menu `which`. `name` is the action's object name,
  // by which tests find it; the first of `keys` is the one the menu shows.
  QAction* addCommand(Menu which, const QString& name, const QString& text,
                      const QList<QKeySequence>& keys, std::function<void()> run);
  void addSeparator(Menu which);

  // The command keys with Ctrl reach their commands while `textBox` (an
  // editable combo or a line edit) has the cursor, instead of editing it.
  void letCommandKeysThrough(QWidget& textBox);
  // But not `key`: a text box keeps it for its own editing (Ctrl+Z).
  void leaveToTextBoxes(const QKeySequence& key);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void addWindowCommands(MainWindow& window);
  bool isCommandKey(const QKeySequence& pressed) const;

  QMenu* menus_[4] = {};
  QList<QKeySequence> commandKeys_;  // with Ctrl, which text boxes let through
};

}  // namespace bazi::ui
