// What the window keeps between runs: its place and size, the last folder of
// a dialog, the column widths a user dragged, the files it had loaded; and
// never the conditions.
// Every window here keeps them in a folder of this test program only.

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "app/window_commands.h"
#include "fixture_databases.h"
#include "window_harness.h"

using namespace bazi;
using namespace bazi::ui::test;

namespace {

QString s(const char* utf8) { return QString::fromUtf8(utf8); }

QTableView& recordsGrid(WindowHarness& w) { return w.find<QTableView>(s("高级表格_记录")); }

// Drags the right edge of a column title by `by` pixels, through the window
// system as a mouse does it.
void dragColumnEdge(WindowHarness& w, QTableView& grid, int column, int by) {
  QHeaderView& titles = *grid.horizontalHeader();
  const int edge = titles.sectionViewportPosition(column) + titles.sectionSize(column) - 1;
  QWindow* window = w.window().windowHandle();
  const auto at = [&](int x) { return titles.viewport()->mapTo(&w.window(), QPoint(x, 8)); };
  QTest::mousePress(window, Qt::LeftButton, {}, at(edge));
  QTest::mouseMove(window, at(edge + by / 2));
  QTest::mouseMove(window, at(edge + by));
  QTest::mouseRelease(window, Qt::LeftButton, {}, at(edge + by));
}

}  // namespace

class SettingsTest : public QObject {
  Q_OBJECT

 private slots:
  // A start loads the files of the last run again; one gone since is named
  // in the status bar, not in a box; the user can turn it off.
  void theLastFilesAreLoadedAgain() {
    FixtureFolder fixtures;
    const TwoDatabases files = writeTwoDatabases(fixtures);
    {
      WindowHarness first;
      first.load({files.first, files.second});
      first.window().close();
    }
    {
      WindowHarness second(KeptSettings::FromEarlierWindow);
      second.window().commands().reopenLastFiles();
      QCOMPARE(second.workspace().records.recordCount(), 5u);
      QVERIFY(second.window().statusBar()->currentMessage().isEmpty());
      second.window().close();
    }
    QVERIFY(QFile::remove(files.first));
    {
      WindowHarness third(KeptSettings::FromEarlierWindow);
      auto& reopen = third.find<QAction>(s("命令_启动时载入上次的命例库"));
      QVERIFY(reopen.isChecked());
      third.window().commands().reopenLastFiles();
      QCOMPARE(third.workspace().records.recordCount(), 2u);
      QVERIFY2(third.window().statusBar()->currentMessage().contains(files.first),
               qPrintable(third.window().statusBar()->currentMessage()));
      QCOMPARE(third.messages.shown.size(), size_t{0});
      reopen.trigger();  // off
      third.window().close();
    }
    WindowHarness fourth(KeptSettings::FromEarlierWindow);
    QVERIFY(!fourth.find<QAction>(s("命令_启动时载入上次的命例库")).isChecked());
    fourth.window().commands().reopenLastFiles();
    QCOMPARE(fourth.workspace().records.recordCount(), 0u);
  }

  void placeAndSizeComeBack() {
    {
      WindowHarness first;
      first.window().move(60, 40);
      first.window().resizeOuter({700, 500});
      first.window().close();
    }
    WindowHarness second(KeptSettings::FromEarlierWindow);
    QCOMPARE(second.window().pos(), QPoint(60, 40));
    QCOMPARE(second.window().outerSize(), QSize(700, 500));
  }

  // The offscreen screen is 800 x 600.
  void aPlaceOffTheScreenComesBackOnIt() {
    {
      WindowHarness first;
      first.window().move(500, -300);
      first.window().resizeOuter({1051, 634});
      first.window().close();
    }
    WindowHarness second(KeptSettings::FromEarlierWindow);
    const QRect screen = second.window().screen()->availableGeometry();
    QVERIFY(screen.contains(second.window().frameGeometry()));
  }

  void aFreshStartUsesTheLayoutsPlace() {
    WindowHarness w;
    QCOMPARE(w.window().pos(), QPoint(50, 50));
    QCOMPARE(w.window().outerSize(), QSize(951, 534));
  }

  void draggedWidthsOutliveFillsAndRuns() {
    FixtureFolder fixtures;
    const TwoDatabases files = writeTwoDatabases(fixtures);
    {
      WindowHarness first;
      first.load({files.first});
      dragColumnEdge(first, recordsGrid(first), 0, 40);
      QCOMPARE(recordsGrid(first).columnWidth(0), 100);
      first.load({files.second});  // a fill sets the table's widths, the dragged one wins
      QCOMPARE(recordsGrid(first).columnWidth(0), 100);
      QCOMPARE(recordsGrid(first).columnWidth(5), 120);
      first.window().close();
    }
    WindowHarness second(KeptSettings::FromEarlierWindow);
    QCOMPARE(recordsGrid(second).columnWidth(0), 100);
    second.load({files.first});
    QCOMPARE(recordsGrid(second).columnWidth(0), 100);
    QCOMPARE(recordsGrid(second).columnWidth(1), 30);
  }

  void theConditionsDialogStartsInItsLastFolder() {
    QTemporaryDir elsewhere;
    const QString path = QDir(elsewhere.path()).filePath(s("set.json"));
    {
      WindowHarness first;
      QVERIFY(chooseItem(first.find<QComboBox>(s("组合框_干1")), s("甲")));
      first.dialogs.nextPath = path;
      first.pressKeys(Qt::CTRL | Qt::Key_S);
      QVERIFY(QFile::exists(path));
      first.window().close();
    }
    WindowHarness second(KeptSettings::FromEarlierWindow);
    second.dialogs.nextPath.clear();
    second.pressKeys(Qt::CTRL | Qt::Key_O);
    QCOMPARE(second.dialogs.folder, elsewhere.path());
    // Conditions come back only from a file.
    QCOMPARE(second.panel().conditionCount(), 0);
    QCOMPARE(second.find<QComboBox>(s("组合框_干1")).currentIndex(), 0);
  }
};

QTEST_MAIN(SettingsTest)
#include "settings_test.moc"
