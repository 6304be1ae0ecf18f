// The shell around the commands: the resize rule, quitting, the about window
// and the pages it shows, the user guide, and the message boxes of the real
// program.

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>

#include "app/about_window.h"
#include "app/calculator_stop.h"
#include "app/menu_bar.h"
#include "app/page_window.h"
#include "install_layout.h"
#include "ports/qt_ports.h"
#include "ports/qt_text.h"
#include "window_harness.h"

using namespace bazi;
using namespace bazi::ui;
using namespace bazi::ui::test;

namespace {

// Converts a UTF-8 literal into a QString, so the Chinese names and texts compare equal to what
// the widgets hold.
QString s(const char* utf8) { return QString::fromUtf8(utf8); }

// Returns the first visible about window among the top-level widgets, or null if there is none;
// hidden ones are skipped.
AboutWindow* openAboutWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* about = qobject_cast<AboutWindow*>(widget); about && about->isVisible()) return about;
  }
  return nullptr;
}

// Works like openAboutWindow, but for the page window that shows the guide and the shipped pages.
PageWindow* openPageWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* pages = qobject_cast<PageWindow*>(widget); pages && pages->isVisible()) return pages;
  }
  return nullptr;
}

// Returns only the file name of the page on show, such as user-guide.html. With no page window it
// returns an empty string, so a QCOMPARE fails with a mismatch instead of a null dereference.
QString shownPageName() {
  PageWindow* pages = openPageWindow();
  return pages != nullptr ? QFileInfo(pages->page().toLocalFile()).fileName() : QString();
}

}  // namespace

class ShellTest : public QObject {
  Q_OBJECT

 private slots:
  // Each test function, and each data row, starts with a new window.
  void init() { harness_ = std::make_unique<WindowHarness>(); }
  void cleanup() {
    // Destroys the window, then closes every remaining top-level widget. This keeps about and page
    // windows left by one test out of the visible-window counts of the next.
    harness_.reset();
    for (QWidget* widget : QApplication::topLevelWidgets()) widget->close();
  }

  // Each row gives an outer size and what the window must show at it. Going from the first row to
  // the second adds 100 to both dimensions, and every expected size and top grows by exactly 100:
  // tabs go from 764x481 to 864x581 and the tree from 398 to 498.
  void resizeRule_data() {
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QSize>("tabs");
    QTest::addColumn<QSize>("grids");
    QTest::addColumn<int>("treeHeight");
    QTest::addColumn<int>("noteTop");
    QTest::addColumn<int>("statusTop");
    QTest::addColumn<int>("countTop");
    QTest::newRow("first size") << QSize(951, 534) << QSize(764, 481) << QSize(753, 429) << 398
                                << 466 << 446 << 468;
    QTest::newRow("100 larger") << QSize(1051, 634) << QSize(864, 581) << QSize(853, 529) << 498
                                << 566 << 546 << 568;
    // Too small for the drawing: sizes stop at 0, tops follow the clamped sizes.
    QTest::newRow("tiny") << QSize(150, 100) << QSize(0, 47) << QSize(0, 0) << 0 << 37 << 48 << 70;
  }
  // Besides the per-row values, the tree width of 150 and the record grid's position of (6, 27)
  // must hold at every size.
  void resizeRule() {
    QFETCH(QSize, outer);
    QFETCH(QSize, tabs);
    QFETCH(QSize, grids);
    QFETCH(int, treeHeight);
    QFETCH(int, noteTop);
    QFETCH(int, statusTop);
    QFETCH(int, countTop);
    MainWindow& window = harness_->window();
    window.resizeOuter(outer);
    QCOMPARE(window.outerSize(), outer);
    QCOMPARE(harness_->find<QTabWidget>(s("高级选择夹1")).size(), tabs);
    QCOMPARE(harness_->find<QTableView>(s("高级表格_记录")).size(), grids);
    QCOMPARE(harness_->find<QTableView>(s("高级表格_结果")).size(), grids);
    QCOMPARE(harness_->find<QTreeWidget>(s("树型框1")).height(), treeHeight);
    QCOMPARE(harness_->find<QTreeWidget>(s("树型框1")).width(), 150);
    QCOMPARE(harness_->find<QLabel>(s("标签157")).y(), noteTop);
    QCOMPARE(harness_->find<QLabel>(s("标签18")).y(), statusTop);
    QCOMPARE(harness_->find<QLabel>(s("标签19")).y(), countTop);
    QCOMPARE(harness_->find<QTableView>(s("高级表格_记录")).pos(), QPoint(6, 27));
  }

  // A window smaller than the drawing scrolls its condition pages, so 查询
  // and the file buttons can still be reached; at the first size nothing scrolls.
  void conditionPagesScrollInASmallWindow() {
    auto& query = harness_->find<QPushButton>(s("按钮_查询"));
    QScrollArea* scroll = nullptr;
    // Walks up from the query button and stops at the first enclosing QScrollArea, or at the top
    // of the parent chain.
    for (QWidget* up = query.parentWidget(); up != nullptr && scroll == nullptr;
         up = up->parentWidget()) {
      scroll = qobject_cast<QScrollArea*>(up);
    }
    QVERIFY(scroll != nullptr);
    harness_->showPage(3);
    QCOMPARE(scroll->verticalScrollBar()->maximum(), 0);
    QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
    // At 640x360 both scroll bars get a range and the query button is scrolled out of sight;
    // ensureWidgetVisible scrolls it back into view.
    harness_->window().resizeOuter({640, 360});
    QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
    QVERIFY(scroll->horizontalScrollBar()->maximum() > 0);
    QVERIFY(query.visibleRegion().isEmpty());
    scroll->ensureWidgetVisible(&query);
    QVERIFY(!query.visibleRegion().isEmpty());
    QVERIFY(click(query));
    QCOMPARE(harness_->messages.shown.size(), size_t{1});  // 请先载入列表！: it was pressed
    // Going back to the first size must remove the scroll range and put the button back at its
    // fixed place inside the tab widget.
    harness_->window().resizeOuter({951, 534});
    QCOMPARE(scroll->verticalScrollBar()->maximum(), 0);
    QCOMPARE(
        QRect(query.mapTo(&harness_->find<QTabWidget>(s("高级选择夹1")), QPoint()), query.size()),
        QRect(546, 368, 176, 80));
  }

  // However the window is closed, nothing opens: no browser, no page.
  void quittingOpensNothing_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("close") << s("close");
    QTest::newRow("Ctrl+Q") << s("keys");
    QTest::newRow("文件→退出") << s("menu");
  }
  void quittingOpensNothing() {
    QFETCH(QString, how);
    MainWindow& window = harness_->window();
    // At every second of a minute, the quit of an earlier version's rule included.
    for (int quit = 0; quit < 3; ++quit) {
      if (how == s("close")) {
        QVERIFY(window.close());
      } else if (how == s("keys")) {
        harness_->pressKeys(Qt::CTRL | Qt::Key_Q);
      } else {
        window.findChild<QAction*>(s("命令_退出"))->trigger();
      }
      QVERIFY(!window.isVisible());
      QVERIFY(harness_->browser.opened.isEmpty());
      QVERIFY(openPageWindow() == nullptr);
      window.show();
    }
  }

  // The guide shows in the program's own window, whether or not the desktop
  // has a browser; a second F1 brings the same window forward.
  void userGuideInAWindowOfItsOwn_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("F1") << s("keys");
    QTest::newRow("帮助→用户指南") << s("menu");
  }
  void userGuideInAWindowOfItsOwn() {
    QFETCH(QString, how);
    // The guide is asked for twice. Afterwards exactly one page window may be visible, and it must
    // show user-guide.html.
    for (int press = 0; press < 2; ++press) {
      if (how == s("keys")) {
        harness_->pressKeys(QKeyCombination(Qt::Key_F1));
      } else {
        harness_->window().findChild<QAction*>(s("命令_用户指南"))->trigger();
      }
    }
    QCOMPARE(shownPageName(), s("user-guide.html"));
    int windows = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (qobject_cast<PageWindow*>(widget) && widget->isVisible()) ++windows;
    }
    QCOMPARE(windows, 1);
    PageWindow& pages = *openPageWindow();
    QCOMPARE(pages.windowTitle(), s("Yalvik八字库查询 用户指南"));
    auto& text = *pages.findChild<QTextBrowser*>(s("页面"));
    QVERIFY(text.toPlainText().contains(s("载入八字库")));
    QVERIFY(harness_->browser.opened.isEmpty());
    // A link to another shipped page stays in the window; 后退 goes back.
    emit text.anchorClicked(QUrl(s("bazi-db.html")));
    QCOMPARE(shownPageName(), s("bazi-db.html"));
    auto& back = *pages.findChild<QPushButton*>(s("按钮_后退"));
    QVERIFY(click(back));
    QCOMPARE(shownPageName(), s("user-guide.html"));
    // A link to the web is the desktop's browser's.
    emit text.anchorClicked(QUrl(s("https://example.org/")));
    QCOMPARE(harness_->browser.opened, QList<QUrl>{QUrl(s("https://example.org/"))});
    QCOMPARE(shownPageName(), s("user-guide.html"));
    // It goes with the main window.
    harness_->window().close();
    QVERIFY(openPageWindow() == nullptr);
  }

  void aboutWindowDescribesTheTool() {
    // The about window has no parent, so it is a top-level window of its own, with a fixed size.
    QVERIFY(click(harness_->find<QPushButton>(s("按钮1"))));
    AboutWindow* about = openAboutWindow();
    QVERIFY(about != nullptr);
    QCOMPARE(about->windowTitle(), s("软件说明"));
    QCOMPARE(about->size(), QSize(379, 203));
    QCOMPARE(about->parentWidget(), nullptr);
    auto* text = about->findChild<QLabel*>(s("标签1"));
    QVERIFY(text != nullptr);
    QCOMPARE(text->geometry(), QRect(6, 6, 360, 146));
    // What the tool does, an empty line, the charting program marked "*",
    // then ">>>>>>" and the heading over the program buttons.
    const QStringList lines = text->text().split(QLatin1Char('\n'));
    QVERIFY(lines[0].contains(s("【Yalvik八字】")));
    const qsizetype star = lines.indexOf(QRegularExpression(s("^\\*【Yalvik八字】.*")));
    QVERIFY(star > 1);
    QVERIFY(lines[star - 1].isEmpty());
    QVERIFY(lines[star].contains(s("排盘")));
    QCOMPARE(lines[lines.size() - 2], s(">>>>>>"));
    QCOMPARE(lines.last(), s("更多软件下载："));
    // The version, below the program buttons.
    auto* version = about->findChild<QLabel*>(s("标签_版本"));
    QVERIFY(version != nullptr);
    QVERIFY(version->text().contains(QString::fromUtf8(install::kVersion)));
    // 149 + 16 is the bottom edge of the lowest row of program buttons (y 149, height 16 in the
    // data below), so the version sits below every button.
    QVERIFY(version->y() >= 149 + 16);
    QVERIFY(version->geometry().bottom() < about->height());
    // Each press opens a window of its own.
    QVERIFY(click(harness_->find<QPushButton>(s("按钮1"))));
    int open = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (qobject_cast<AboutWindow*>(widget) && widget->isVisible()) ++open;
    }
    QCOMPARE(open, 2);
  }

  void aboutButtonsOpenTheirPages_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("page");
    // The buttons sit in three rows at y 100, 125 and 149. From the second row on they sit in
    // columns at x 93, 173 and 253, 80 pixels apart.
    QTest::newRow("companion") << s("按钮2") << QRect(49, 100, 94, 16) << s("yalvik-bazi.html");
    QTest::newRow("window") << s("按钮6") << QRect(93, 125, 72, 16) << s("bazi-query.html");
    QTest::newRow("cli") << s("按钮8") << QRect(173, 125, 72, 16) << s("bazi-query-cli.html");
    QTest::newRow("db") << s("按钮5") << QRect(253, 125, 72, 16) << s("bazi-db.html");
    QTest::newRow("calculator") << s("按钮7") << QRect(93, 149, 72, 16) << s("tarnel.html");
    QTest::newRow("samples") << s("按钮4") << QRect(173, 149, 72, 16) << s("sample-records.html");
    QTest::newRow("format") << s("按钮9") << QRect(253, 149, 72, 16) << s("chart-database.html");
  }
  void aboutButtonsOpenTheirPages() {
    QFETCH(QString, button);
    QFETCH(QRect, geometry);
    QFETCH(QString, page);
    // Every row first opens the about window through 按钮1, then clicks its own button there.
    QVERIFY(click(harness_->find<QPushButton>(s("按钮1"))));
    AboutWindow* about = openAboutWindow();
    QVERIFY(about != nullptr);
    auto* link = about->findChild<QPushButton*>(button);
    QVERIFY(link != nullptr);
    QCOMPARE(link->geometry(), geometry);
    QVERIFY(!link->text().isEmpty());
    QVERIFY(click(*link));
    // In the program's page window, not the desktop's browser.
    QVERIFY(harness_->browser.opened.isEmpty());
    QVERIFY(openPageWindow() != nullptr);
    const QUrl opened = openPageWindow()->page();
    // The page must be the file pages/<page> under the program folder; that file must exist and
    // show non-empty text.
    QCOMPARE(opened, QUrl::fromLocalFile(harness_->programFolder() + s("/pages/") + page));
    QVERIFY2(QFileInfo::exists(opened.toLocalFile()), qPrintable(opened.toLocalFile()));
    QVERIFY(!openPageWindow()->findChild<QTextBrowser*>(s("页面"))->toPlainText().isEmpty());
  }

  void closingTheWindowClosesItsAboutWindows() {
    QVERIFY(click(harness_->find<QPushButton>(s("按钮1"))));
    QVERIFY(openAboutWindow() != nullptr);
    // Closing the main window must also close the about window it opened, even though that window
    // has no parent.
    harness_->window().close();
    QVERIFY(openAboutWindow() == nullptr);
  }

  // One icon and title a kind, and a box wide enough that no window
  // manager cuts its title.
  void messageBoxesOfTheProgram_data() {
    // The message kind and the icon are carried as int and cast back in the test.
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("owned");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("icon");
    // The title and icon follow the kind: Notice gives 信息： with Information, Warning gives 警告：
    // with Warning, and Error gives 错误： with Critical. Only the refusal row is built without an
    // owner.
    QTest::newRow("refusal") << int(MessageKind::Notice) << false << s("请先载入列表！")
                             << s("信息：") << int(QMessageBox::Information);
    QTest::newRow("outcome") << int(MessageKind::Notice) << true << s("未设置条件！") << s("信息：")
                             << int(QMessageBox::Information);
    QTest::newRow("unread files") << int(MessageKind::Warning) << true << s("以下文件没有载入")
                                  << s("警告：") << int(QMessageBox::Warning);
    QTest::newRow("failure") << int(MessageKind::Error) << true << s("无法写入文件") << s("错误：")
                             << int(QMessageBox::Critical);
  }
  void messageBoxesOfTheProgram() {
    QFETCH(int, kind);
    QFETCH(bool, owned);
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(int, icon);
    MessageBoxes boxes;
    boxes.setMainWindow(&harness_->window());
    // The text goes in GBK-encoded, and the box must show the same text as the QString it came
    // from.
    const auto box = boxes.makeBox(toGbk(text), static_cast<MessageKind>(kind), owned);
    QCOMPARE(box->text(), text);
    QCOMPARE(box->windowTitle(), title);
    QCOMPARE(int(box->icon()), icon);
    const auto* buttons = box->findChild<QDialogButtonBox*>();
    QVERIFY(buttons != nullptr);
    // Whatever the kind, the box offers only an OK button.
    QCOMPARE(buttons->standardButtons(), QDialogButtonBox::StandardButtons(QDialogButtonBox::Ok));
    QCOMPARE(box->parentWidget(), owned ? &harness_->window() : nullptr);
    box->show();
    QVERIFY(box->textLabel().width() >= kMessageTextMinWidth);
  }

  // Each box, over the window at its first size, shows every line of its
  // text and fits the screen with its button; a report longer than the
  // screen scrolls inside the box.
  void messageBoxesShowTheirWholeText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("question");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("a long line")
        << s("文件“记录一”正被其他程序使用（已加锁），改动没有写入，文件保持"
             "原样。请关闭那个程序后再试。")
        << false << false;
    QTest::newRow("a question after a failure")
        << s("文件“记录一”在载入之后被其他程序改动过。为免覆盖那些改动，这次改动没有写入。\n"
             "是否现在重新载入这些数据库？")
        << true << false;
    QStringList report{s("已导入 0 条命例到“记录一”。以下 150 行没有导入：")};
    for (int line = 2; line <= 151; ++line) report << s("第 %1 行：25 列，不是 26 列").arg(line);
    QTest::newRow("a report of 150 rows") << report.join(QLatin1Char('\n')) << false << true;
  }
  void messageBoxesShowTheirWholeText() {
    QFETCH(QString, text);
    QFETCH(bool, question);
    QFETCH(bool, scrolls);
    MessageBoxes boxes;
    boxes.setMainWindow(&harness_->window());
    // The question box is built directly with Yes and No buttons. The other rows go through
    // makeBox as owned warnings.
    const auto box = question ? std::make_unique<MessageBox>(
                                    QMessageBox::Question, s("命例库"), text, &harness_->window(),
                                    QDialogButtonBox::Yes | QDialogButtonBox::No)
                              : boxes.makeBox(toGbk(text), MessageKind::Warning, true);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    const QLabel& label = box->textLabel();
    QCOMPARE(label.text(), text);
    // The label must be at least as tall as its wrapped text needs at its width, so no line is cut
    // off.
    QVERIFY(label.height() >= label.heightForWidth(label.width()));  // no line cut
    const QScrollBar* bar = box->textArea().verticalScrollBar();
    QCOMPARE(bar->maximum() > 0, scrolls);
    // The scroll range equals the label's excess height over the viewport, or 0 when the label
    // fits: a 900-pixel label in a 500-pixel viewport gives 400.
    QCOMPARE(bar->maximum(), std::max(0, label.height() - box->textArea().viewport()->height()));
    // The whole frame must fit the available screen; on failure the message gives the box's size.
    const QRect screen = harness_->window().screen()->availableGeometry();
    QVERIFY2(box->frameGeometry().width() <= screen.width() &&
                 box->frameGeometry().height() <= screen.height(),
             qPrintable(QStringLiteral("%1x%2").arg(box->width()).arg(box->height())));
    const auto* button = box->findChild<QDialogButtonBox*>();
    // The button box must lie wholly inside the box, so it can be reached however long the text
    // is.
    QVERIFY(box->rect().contains(QRect(button->mapTo(box.get(), QPoint()), button->size())));
  }

  void missingCalculatorIsToldBeforeTheStop() {
    FakeMessages messages;
    // stopWithMessage returns a callable; calling it must record exactly one Error message
    // carrying the text it was given.
    stopWithMessage(messages)("找不到计算库 libtarnel.so");
    QCOMPARE(messages.shown.size(), size_t{1});
    QCOMPARE(messages.shown[0].text, s("找不到计算库 libtarnel.so"));
    QCOMPARE(messages.shown[0].kind, MessageKind::Error);
  }

  // Only the part before '|' is kept: "(*.edb)|*.edb" becomes "(*.edb)".
  void dialogFilterInQtForm() { QCOMPARE(qtFileFilter("(*.edb)|*.edb"), s("(*.edb)")); }

 private:
  // Replaced in init and destroyed in cleanup, so each test works on a fresh window.
  std::unique_ptr<WindowHarness> harness_;
};

// Creates the application object and runs each private slot, once per data row where a _data
// function exists.
QTEST_MAIN(ShellTest)
#include "shell_test.moc"
