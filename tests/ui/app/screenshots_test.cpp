// Pictures of the window, one per tab page, and of the about window, written
// to <build>/screenshots for a person to look at. The window is filled as a
// user would fill it: two databases loaded, a few conditions set, a query run.

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <cstdio>
#include <random>
#include <string>

#include "app/about_window.h"
#include "app/page_window.h"
#include "app/window_commands.h"
#include "calendar/civil_time.h"
#include "calendar/date_time_text.h"
#include "calendar/solar_terms.h"
#include "chart_view/chart_view.h"
#include "edb_writer.h"
#include "fixture_databases.h"
#include "ports/qt_text.h"
#include "records/load.h"
#include "stats/stats_page.h"
#include "window_harness.h"

using namespace bazi;
using namespace bazi::ui;
using namespace bazi::ui::test;

namespace {

// Turns a UTF-8 literal into a QString, so the Chinese object names and item texts below match
// what the window holds.
QString s(const char* utf8) { return QString::fromUtf8(utf8); }

// Random sexagenary pillars with a few educations and occupations, and
// random births from 1950 to 1999.
void writeRandomCharts(const QString& path, int count) {
  const char* stems[] = {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"};
  const char* branches[] = {"子", "丑", "寅", "卯", "辰", "巳", "午", "未", "申", "酉", "戌", "亥"};
  const char* educations[] = {"高中", "大专", "本科", "博士"};
  const char* jobs[] = {"银行", "医生", "律师", "职员"};
  // The fixed seed makes every run write the same charts, so the pictures come out the same from
  // run to run.
  std::mt19937 random(7);
  EdbWriter writer(ui::toNativePath(path), kAccessPassword, "screenshot");
  for (int n = 0; n < count; ++n) {
    std::array<std::string, kFieldCount> texts;
    for (int p = 0; p < 4; ++p) {
      const unsigned cycle = random() % 60;
      // The stem and branch both come from one cycle number, so each pillar is one of the 60
      // pairs: cycle 13 gives stems[3] and branches[1], 丁丑. The four pillars are joined by single
      // spaces.
      texts[kChartField] += std::string(p ? " " : "") + stems[cycle % 10] + branches[cycle % 12];
    }
    // Field 0 gets a different text for each chart: 命例0, 命例1, and so on.
    texts[0] = "命例" + std::to_string(n);
    texts[1] = random() % 2 ? "男" : "女";
    texts[7] = educations[random() % 4];
    texts[15] = jobs[random() % 4];
    // 32 bytes hold the 16 characters of "YYYY-MM-DD HH:MM" and the terminating zero.
    char birth[32];
    // Drawn in a fixed order: the order a call's arguments are worked out in is not.
    std::array<unsigned, 5> parts{};  // year, month, day, hour, minute
    // Days stop at 28, so every drawn date exists in every month. The ranges run 1950 to 1999,
    // months 1 to 12, hours 0 to 23 and minutes 0 to 59; parts {1987, 3, 9, 4, 5} prints as
    // 1987-03-09 04:05.
    const std::array<unsigned, 5> from = {1950, 1, 1, 0, 0}, count = {50, 12, 28, 24, 60};
    for (size_t k = 0; k < parts.size(); ++k) {
      parts[k] = static_cast<unsigned>(from[k] + random() % count[k]);
    }
    std::snprintf(birth, sizeof birth, "%04u-%02u-%02u %02u:%02u", parts[0], parts[1], parts[2],
                  parts[3], parts[4]);
    texts[kBirthField] = birth;
    // The views point into `texts`, which lives until the end of this loop pass, so they stay
    // valid through append.
    std::array<std::string_view, kFieldCount> fields;
    for (int k = 0; k < kFieldCount; ++k) fields[k] = texts[k];
    writer.append(fields);
  }
  // Called once, after every row has been appended.
  writer.commit();
}

// Saves a PNG of `widget` into the screenshot folder and returns false if the grab or the write
// fails, so a QVERIFY around it stops the test.
bool save(QWidget& widget, const QString& fileName) {
  // mkpath also succeeds when the folder already exists, so every call can run it.
  QDir().mkpath(QStringLiteral(BAZI_SCREENSHOT_DIR));
  const QString path = QDir(QStringLiteral(BAZI_SCREENSHOT_DIR)).filePath(fileName);
  // Pending events run first, so resizes, page changes and layout made just before the call appear
  // in the picture.
  QApplication::processEvents();
  const QPixmap picture = widget.grab();
  return !picture.isNull() && picture.save(path, "PNG");
}

}  // namespace

class Screenshots : public QObject {
  Q_OBJECT

 private slots:
  // The window is filled once, then grabbed on every tab, and after that the about window and the
  // user guide are grabbed.
  void everyPageOfAFilledWindow() {
    FixtureFolder fixtures;
    const TwoDatabases files = writeTwoDatabases(fixtures);
    WindowHarness harness;
    harness.load({files.first, files.second});
    QVERIFY(chooseItem(harness.find<QComboBox>(s("组合框_行1")), s("木")));
    QVERIFY(chooseItem(harness.find<QComboBox>(s("组合框_位置行1")), s("天干")));
    QVERIFY(click(harness.find<QRadioButton>(s("单选框2"))));
    QVERIFY(chooseItem(harness.find<QComboBox>(s("组合框_行1")), s("不指定")));
    QVERIFY(chooseItem(harness.find<QComboBox>(s("组合框_行1")), s("-")));
    QVERIFY(chooseItem(harness.find<QComboBox>(s("组合框_干1")), s("甲")));
    QVERIFY(chooseItem(harness.find<QComboBox>(s("组合框_位置干1")), s("年干")));
    QVERIFY(chooseItem(harness.find<QComboBox>(s("组合框_神1")), s("正官")));
    QVERIFY(chooseItem(harness.find<QComboBox>(s("组合框_神1")), s("-")));
    harness.query();
    // Called after the query and before any page is grabbed.
    harness.find<StatsPage>(s("统计页")).finishPending();

    auto& tabs = harness.find<QTabWidget>(s("高级选择夹1"));
    for (int page = 0; page < tabs.count(); ++page) {
      // The QCOMPARE below confirms that the tab really changed before it is grabbed. Files are
      // numbered by tab index: tab 2 is saved as main-window-page2.png.
      harness.showPage(page);
      QCOMPARE(tabs.currentIndex(), page);
      QVERIFY(save(harness.window(), QStringLiteral("main-window-page%1.png").arg(page)));
    }

    QVERIFY(click(harness.find<QPushButton>(s("按钮1"))));
    // Every about window found is saved under the one file name and then closed before the guide
    // is opened.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (qobject_cast<AboutWindow*>(widget) != nullptr) {
        QVERIFY(save(*widget, QStringLiteral("about-window.png")));
        widget->close();
      }
    }
    harness.window().commands().openUserGuide();
    PageWindow* guide = nullptr;
    // The last visible page window in the top-level list is the one that gets grabbed.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* pages = qobject_cast<PageWindow*>(widget); pages && pages->isVisible())
        guide = pages;
    }
    QVERIFY(guide != nullptr);
    QVERIFY(save(*guide, QStringLiteral("user-guide-window.png")));
  }

  // A first window saves a set of conditions to a file. A second window, with both databases
  // loaded, opens that file, and its page 3 is grabbed.
  void chartViewAndAPanelOpenedFromAFile() {
    FixtureFolder fixtures;
    const TwoDatabases files = writeTwoDatabases(fixtures);
    QTemporaryDir folder;
    const QString set = QDir(folder.path()).filePath(QStringLiteral("set.json"));
    {
      WindowHarness saving;
      QVERIFY(chooseItem(saving.find<QComboBox>(s("组合框_神1")), s("正官")));
      QVERIFY(chooseItem(saving.find<QComboBox>(s("组合框_位置神1")), s("月干")));
      QVERIFY(click(saving.find<QRadioButton>(s("单选框29"))));
      QVERIFY(chooseItem(saving.find<QComboBox>(s("组合框_神03")), s("正财")));
      QVERIFY(click(saving.find<QCheckBox>(s("选择框_干透03"))));
      QVERIFY(click(saving.find<QCheckBox>(s("选择框1"))));
      // The next file dialog returns this path, so Ctrl+S writes the conditions there without any
      // user input.
      saving.dialogs.nextPath = set;
      saving.pressKeys(Qt::CTRL | Qt::Key_S);
    }
    WindowHarness harness;
    harness.load({files.first, files.second});
    harness.dialogs.nextPath = set;
    harness.pressKeys(Qt::CTRL | Qt::Key_O);
    harness.showPage(3);
    QVERIFY(save(harness.window(), QStringLiteral("panel-opened-from-a-file.png")));

    harness.showPage(0);
    // Double-clicking a row opens a chart view. The loop grabs each visible chart view and then
    // has it export a PDF into the screenshot folder.
    doubleClickRow(harness.find<QTableView>(s("高级表格_记录")), 1);
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* view = qobject_cast<ChartView*>(widget); view && view->isVisible()) {
        QVERIFY(save(*view, QStringLiteral("chart-view.png")));
        // The same chart as it prints, one A4 page.
        harness.dialogs.nextPath =
            QDir(QStringLiteral(BAZI_SCREENSHOT_DIR)).filePath(QStringLiteral("chart-page.pdf"));
        QVERIFY(click(*view->findChild<QPushButton*>(s("按钮_导出PDF"))));
        view->close();
      }
    }
  }

  void recordDialog() {
    FixtureFolder fixtures;
    const TwoDatabases files = writeTwoDatabases(fixtures);
    WindowHarness harness;
    harness.load({files.first, files.second});
    // Ctrl+N opens the record dialog, which is then found by its object name.
    harness.pressKeys(Qt::CTRL | Qt::Key_N);
    auto& dialog = harness.find<QDialog>(s("命例对话框"));
    dialog.findChild<QLineEdit*>(s("编辑_姓名"))->setText(s("王小明"));
    // A few minutes before 芒种 of 2001, so the note shows.
    const calendar::CivilDateTime at =
        calendar::civilFromSeconds(calendar::computeYearTerms(2001)[10] - 12 * 60);
    dialog.findChild<QLineEdit*>(s("编辑_阳历生日"))
        ->setText(QString::fromStdString(calendar::dateTimeText(at)));
    QVERIFY(save(dialog, QStringLiteral("record-dialog.png")));
    // Rejecting the dialog closes it without adding a record.
    dialog.reject();
  }

  // The statistics page over a few thousand random charts, after a query for
  // the month branch 子: the features that go with it stand out.
  void statisticsOfALargerCollection() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("随机.edb"));
    // The file lives in a temporary folder that is removed when `dir` goes out of scope.
    writeRandomCharts(path, 3000);
    WindowHarness harness;
    harness.load({path});
    QVERIFY(chooseItem(harness.find<QComboBox>(s("组合框_支1")), s("子")));
    QVERIFY(chooseItem(harness.find<QComboBox>(s("组合框_位置支1")), s("月支")));
    QVERIFY(chooseItem(harness.find<QComboBox>(s("组合框_统计基准")), s("全部")));
    harness.query();
    harness.find<StatsPage>(s("统计页")).finishPending();
    harness.showPage(9);
    // The page is grabbed at three window sizes, and once more with the 统计图夹 tab switched to index
    // 1. Each file name states its case.
    harness.window().resizeOuter({1200, 720});
    QVERIFY(save(harness.window(), QStringLiteral("stats-page.png")));
    auto& charts = harness.find<QTabWidget>(s("统计图夹"));
    charts.setCurrentIndex(1);
    QVERIFY(save(harness.window(), QStringLiteral("stats-page-distributions.png")));
    charts.setCurrentIndex(0);
    harness.window().resizeOuter(kInitialOuterSize);
    QVERIFY(save(harness.window(), QStringLiteral("stats-page-first-size.png")));
    harness.window().resizeOuter({640, 420});
    QVERIFY(save(harness.window(), QStringLiteral("stats-page-640x420.png")));
  }

  // With a delay of 0 the dialog shows at the first step of the load. The queued call then runs
  // inside the load, while the dialog is up.
  void progressDialogOfALoad() {
    FixtureFolder fixtures;
    const TwoDatabases files = writeTwoDatabases(fixtures);
    WindowHarness harness;
    harness.window().setProgressDelay(std::chrono::milliseconds(0));
    bool saved = false;
    // Runs when the dialog first lets the window's events through.
    QMetaObject::invokeMethod(
        &harness.window(),
        [&] {
          auto* dialog = harness.window().findChild<QProgressDialog*>();
          // `saved` stays false if the queued call never ran or found no dialog, so the QVERIFY
          // after the load catches both cases.
          saved = dialog != nullptr && save(*dialog, QStringLiteral("progress-dialog.png"));
        },
        Qt::QueuedConnection);
    harness.load({files.first, files.second});
    QVERIFY(saved);
  }
};

// Creates the application object and runs each private slot as a test.
QTEST_MAIN(Screenshots)
#include "screenshots_test.moc"
