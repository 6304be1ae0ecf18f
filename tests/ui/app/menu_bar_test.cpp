// The menu bar: its menus above the client area, every command with its
// keys, and the keys working from any page and from a text box.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "app/page_window.h"
#include "fixture_databases.h"
#include "panel_snapshot.h"
#include "window_harness.h"

using namespace bazi;
using namespace bazi::ui::test;

namespace {

// Builds object names and expected texts from UTF-8 literals so they match the window's characters
// exactly.
QString s(const char* utf8) { return QString::fromUtf8(utf8); }

// Each top-level action of the bar stands for one menu. Its text keeps the & mnemonic, so the
// expected titles carry "(&F)" and the like.
QStringList menuTitles(QMenuBar& bar) {
  QStringList titles;
  for (QAction* menu : bar.actions()) titles << menu->text();
  return titles;
}

}  // namespace

class MenuBarTest : public QObject, private WindowAndTwoDatabases {
  Q_OBJECT

 private slots:
  void init() { openWindow(); }
  void cleanup() { closeWindow(); }

  void menusStandAboveTheClientArea() {
    QMainWindow& window = harness_->window();
    QMenuBar& bar = *window.menuBar();
    QCOMPARE(menuTitles(bar),
             QStringList({s("文件(&F)"), s("命例(&R)"), s("查询(&Q)"), s("帮助(&H)")}));
    QWidget& client = harness_->find<QWidget>(s("客户区"));
    // The bar's bottom edge lies above the client area's top, so the menus never cover the
    // controls.
    QVERIFY(bar.geometry().bottom() < client.geometry().top());
    // The client area is the window's drawing surface: its controls keep their places.
    QCOMPARE(harness_->find<QPushButton>(s("按钮_查询")).window(), &window);
    QCOMPARE(harness_->window().outerSize(), QSize(951, 534));
  }

  // Each row gives the owning menu's object name, the action's object name, and the shortcuts as
  // text joined by ", ". An empty QString means the command has no keys.
  void everyCommandWithItsKeys_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("keys");
    QTest::newRow("load") << s("菜单_文件") << s("命令_载入数据库") << s("Ctrl+L");
    QTest::newRow("open") << s("菜单_文件") << s("命令_打开条件") << s("Ctrl+O");
    QTest::newRow("save") << s("菜单_文件") << s("命令_保存条件") << s("Ctrl+S");
    QTest::newRow("export") << s("菜单_文件") << s("命令_导出结果") << s("Ctrl+E");
    QTest::newRow("stats") << s("菜单_文件") << s("命令_导出统计") << s("Ctrl+Shift+E");
    QTest::newRow("quit") << s("菜单_文件") << s("命令_退出") << s("Ctrl+Q");
    QTest::newRow("chart") << s("菜单_命例") << s("命令_命盘") << QString();
    QTest::newRow("new record") << s("菜单_命例") << s("命令_新建命例") << s("Ctrl+N");
    QTest::newRow("edit record") << s("菜单_命例") << s("命令_编辑命例") << s("F2");
    QTest::newRow("remove record") << s("菜单_命例") << s("命令_删除命例") << s("Del");
    QTest::newRow("undo") << s("菜单_命例") << s("命令_撤销") << s("Ctrl+Z");
    QTest::newRow("redo") << s("菜单_命例") << s("命令_重做") << s("Ctrl+Shift+Z");
    QTest::newRow("find") << s("菜单_命例") << s("命令_查找") << s("Ctrl+F");
    QTest::newRow("new collection") << s("菜单_文件") << s("命令_新建命例库") << QString();
    QTest::newRow("import") << s("菜单_文件") << s("命令_导入表格") << QString();
    QTest::newRow("print") << s("菜单_文件") << s("命令_打印") << s("Ctrl+P");
    QTest::newRow("pdf") << s("菜单_文件") << s("命令_导出PDF") << QString();
    // The query command carries three shortcuts, and the check expects them in exactly this order.
    QTest::newRow("query") << s("菜单_查询") << s("命令_查询") << s("F5, Ctrl+Return, Ctrl+Enter");
    QTest::newRow("clear") << s("菜单_查询") << s("命令_清空条件") << s("Ctrl+Shift+Del");
    QTest::newRow("guide") << s("菜单_帮助") << s("命令_用户指南") << s("F1");
    QTest::newRow("about") << s("菜单_帮助") << s("命令_软件说明") << QString();
  }
  void everyCommandWithItsKeys() {
    QFETCH(QString, menu);
    QFETCH(QString, action);
    QFETCH(QString, keys);
    auto& command = harness_->find<QAction>(action);
    // The action must be among the named menu's own actions, not merely somewhere in the window.
    QVERIFY(harness_->find<QMenu>(menu).actions().contains(&command));
    QStringList shown;
    // QKeySequence::toString defaults to portable text, so "Ctrl+Return" reads the same on every
    // platform.
    for (const QKeySequence& key : command.shortcuts()) shown << key.toString();
    QCOMPARE(shown.join(s(", ")), keys);
  }

  void f5AndCtrlEnterQueryFromAnyPage_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QKeyCombination>("keys");
    QTest::newRow("F5 on 条件1") << 1 << QKeyCombination(Qt::Key_F5);
    QTest::newRow("Ctrl+Enter on 八字记录") << 0 << (Qt::CTRL | Qt::Key_Return);
    // Pages 1, 0 and 4, the main Return key and the keypad Enter key: each combination must run
    // the query.
    QTest::newRow("keypad Ctrl+Enter on 神煞") << 4 << (Qt::CTRL | Qt::Key_Enter);
  }
  void f5AndCtrlEnterQueryFromAnyPage() {
    QFETCH(int, page);
    QFETCH(QKeyCombination, keys);
    harness_->load({files_.first, files_.second});
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_干1")), s("甲")));
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_位置干1")), s("年干")));
    harness_->showPage(page);
    harness_->pressKeys(keys);
    // Three results and a switch to page 8, the same outcome as calling harness_->query directly.
    QCOMPARE(harness_->resultCount(), size_t{3});
    QCOMPARE(harness_->find<QTabWidget>(s("高级选择夹1")).currentIndex(), 8);
  }

  void ctrlEnterQueriesFromAnInformationTextBox() {
    harness_->load({files_.first, files_.second});
    harness_->showPage(5);
    // The text typed into the page 5 occupation box is the single condition, and it matches three
    // charts.
    typeText(harness_->find<QComboBox>(s("组合框_职业1")), s("张"));
    // Ctrl+Return pressed inside the text box still reaches the query command.
    harness_->pressKeys(Qt::CTRL | Qt::Key_Return);
    QCOMPARE(harness_->find<QLabel>(s("标签18")).text(), s("查询列表完毕！"));
    QCOMPARE(wholeText(harness_->find<QLabel>(s("标签19"))), s("条件数：1  符合数：3"));
  }

  void fileKeysWorkInAnInformationTextBox_data() {
    QTest::addColumn<QKeyCombination>("keys");
    QTest::newRow("Ctrl+S") << (Qt::CTRL | Qt::Key_S);
    QTest::newRow("Ctrl+O") << (Qt::CTRL | Qt::Key_O);
    QTest::newRow("Ctrl+E") << (Qt::CTRL | Qt::Key_E);
  }
  void fileKeysWorkInAnInformationTextBox() {
    QFETCH(QKeyCombination, keys);
    harness_->showPage(5);
    QComboBox& events = harness_->find<QComboBox>(s("组合框_事件2"));
    typeText(events, s("出国"));
    harness_->dialogs.nextPath.clear();  // the user cancels the dialog
    harness_->pressKeys(keys);
    // The file dialog was asked once, so the key reached the command and was not used up by the
    // editable combo, whose text stays unchanged.
    QCOMPARE(harness_->dialogs.calls, 1);
    QCOMPARE(events.currentText(), s("出国"));
  }

  void clearConditionsResetsThePanel() {
    // The snapshot is taken before any change, so after clearing, every panel control can be
    // compared with its starting value.
    const QMap<QString, QString> initial = panelSnapshot(harness_->window());
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_行1")), s("金")));
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_位置行1")), s("天干")));
    QVERIFY(click(harness_->find<QAbstractButton>(s("单选框2"))));
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_神煞3")), s("天医")));
    QVERIFY(click(harness_->find<QAbstractButton>(s("选择框1"))));
    typeText(harness_->find<QComboBox>(s("组合框_职业2")), s("教师"));
    // Six controls were changed, but the panel counts three conditions.
    QCOMPARE(harness_->panel().conditionCount(), 3);
    harness_->pressKeys(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete);
    QCOMPARE(harness_->panel().conditionCount(), 0);
    QCOMPARE(harness_->panel().yinYangSwap, false);
    // Clearing also resets yinYangSwap and returns every snapshotted control to its starting
    // value.
    QCOMPARE(panelSnapshot(harness_->window()), initial);
    // After clearing, the 位置行1 combo is disabled again.
    QVERIFY(!harness_->find<QComboBox>(s("组合框_位置行1")).isEnabled());
  }

  void f1OpensTheUserGuide() {
    harness_->showPage(2);
    harness_->pressKeys(QKeyCombination(Qt::Key_F1));
    // The guide does not go through the harness browser, which records nothing here.
    QVERIFY(harness_->browser.opened.isEmpty());
    const auto* pages = harness_->window().findChild<ui::PageWindow*>();
    QVERIFY(pages == nullptr);  // a window of its own, not a child of the main window
    ui::PageWindow* shown = nullptr;
    // Scans every top-level widget and keeps the last visible PageWindow it finds.
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (auto* page = qobject_cast<ui::PageWindow*>(top); page && page->isVisible()) shown = page;
    }
    QVERIFY(shown != nullptr);
    QCOMPARE(shown->page(),
             QUrl::fromLocalFile(harness_->programFolder() + s("/pages/user-guide.html")));
  }

  void chartCommandOpensTheCurrentRowsView() {
    harness_->load({files_.first});
    auto& grid = harness_->find<QTableView>(s("高级表格_记录"));
    // Row 1 holds 张二 after loading the first file, and the chart command is triggered directly
    // rather than through a key.
    grid.setCurrentIndex(grid.model()->index(1, 0));
    harness_->find<QAction>(s("命令_命盘")).trigger();
    QWidget* view = nullptr;
    // The chart view is found by object name among the visible top-level windows, and its title
    // names the selected chart.
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->objectName() == s("ChartView") && top->isVisible()) view = top;
    }
    QVERIFY(view != nullptr);
    QCOMPARE(view->windowTitle(), s("命盘 — 张二"));
  }
};

QTEST_MAIN(MenuBarTest)
#include "menu_bar_test.moc"
