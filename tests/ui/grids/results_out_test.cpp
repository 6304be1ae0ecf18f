// Results out of the window and grids sorted for reading: 导出结果… writes
// the bytes bazi-query-cli writes, Ctrl+C copies the selected rows under the
// title row, and a title click sorts the view alone.

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QProcess>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include "app/dialog_places.h"
#include "db_test_support.h"
#include "fixture_databases.h"
#include "grids/cut_text_tips.h"
#include "ports/qt_text.h"
#include "window_harness.h"

using namespace bazi;
using namespace bazi::ui::test;

namespace {

QString s(const char* utf8) { return QString::fromUtf8(utf8); }

// Reads column c through the view's model, so the order is the one the view shows after sorting.
// The grids' last row is empty and reads as a null QString.
QStringList column(const QTableView& grid, int c) {
  QStringList cells;
  for (int r = 0; r < grid.model()->rowCount(); ++r) {
    cells.append(grid.model()->index(r, c).data().toString());
  }
  return cells;
}

// Clicks the middle of title c, 5 pixels down the header's viewport, as a user would.
void clickTitle(QTableView& grid, int c) {
  QHeaderView& titles = *grid.horizontalHeader();
  QTest::mouseClick(titles.viewport(), Qt::LeftButton, {},
                    QPoint(titles.sectionViewportPosition(c) + titles.sectionSize(c) / 2, 5));
}

// The fixture's record as tab-separated cells: field k reads "<name>-<k>".
QString fixtureLine(const QString& name, const QString& chart) {
  // Rebuilds a record in the fixture writer's pattern as tab-separated text: 26 cells of
  // "<name>-<k>", with the name in cell 0, 男 in cell 1 and the chart in cell 5.
  QStringList cells;
  for (int k = 0; k < 26; ++k) cells.append(name + QLatin1Char('-') + QString::number(k));
  cells[0] = name;
  cells[1] = s("男");
  cells[5] = chart;
  return cells.join(QLatin1Char('\t'));
}

// All column titles joined by tabs; Ctrl+C puts this line first on the clipboard.
QString titleLine() {
  QStringList titles;
  for (std::string_view title : ColumnTitles) titles.append(ui::toQString(title));
  return titles.join(QLatin1Char('\t'));
}

}  // namespace

// Derives privately from WindowAndTwoDatabases. init opens the window, loads both files and makes
// a new export folder; cleanup closes the window and the fixtures before it drops that folder.
class ResultsOutTest : public QObject, private WindowAndTwoDatabases {
  Q_OBJECT

  // What bazi-query-cli writes for the tests' query (甲 at least once) over
  // both files; empty when it did not finish.
  QByteArray commandLineCsvOfTheQuery() {
    // Runs the program from the folder given by programFolder. Conditions are read from standard
    // input ("-") and stdout is kept apart from stderr, so only the CSV comes back. The JSON asks
    // group C row 1 for 甲 at least once, matching the 组合框_干1 choices the tests make.
    QProcess cli;
    cli.setProcessChannelMode(QProcess::SeparateChannels);
    cli.start(harness_->programFolder() + s("/bazi-query-cli"),
              {s("--conditions"), s("-"), files_.first, files_.second});
    cli.write(
        s(R"({"rows": [{"group": "C", "row": 1, "subject": "甲", "count": ">=1"}]})").toUtf8());
    cli.closeWriteChannel();
    // A run that takes longer than 60 seconds returns an empty array, which then fails the
    // comparisons.
    if (!cli.waitForFinished(60000)) return {};
    return cli.readAllStandardOutput();
  }

 private slots:
  void init() {
    openWindow();
    harness_->load({files_.first, files_.second});
    dir_ = std::make_unique<QTemporaryDir>();
  }
  void cleanup() {
    closeWindow();
    dir_.reset();
  }

  // The first click sorts names ascending and the second descending; in both directions the empty
  // trailing row stays last.
  void titleClicksSortTheViewAndKeepTheTable() {
    QTableView& grid = records();
    clickTitle(grid, 0);
    QCOMPARE(column(grid, 0),
             (QStringList{s("李四"), s("李五"), s("张二"), s("张三"), s("张一"), QString()}));
    QVERIFY(grid.horizontalHeader()->isSortIndicatorShown());
    clickTitle(grid, 0);
    QCOMPARE(column(grid, 0),
             (QStringList{s("张一"), s("张三"), s("张二"), s("李五"), s("李四"), QString()}));
    // Another column starts ascending again: the 八字 in sexagenary order of
    // the year pillar, 甲子 (0), 乙丑 (1), 丙寅 (2), 甲午 (30), 甲辰 (40);
    // their bytes would put 丙寅 first.
    clickTitle(grid, 5);
    // Sorting by 八字 reorders the view only.
    QCOMPARE(column(grid, 0),
             (QStringList{s("张一"), s("张三"), s("李四"), s("张二"), s("李五"), QString()}));
    // The workspace table keeps its load order: record 1 is still the first file's first chart,
    // and record 5 is the second file's last chart.
    QCOMPARE(ui::toQString(harness_->workspace().records.recordAt(1).field(0)), s("张一"));
    QCOMPARE(ui::toQString(harness_->workspace().records.recordAt(5).field(0)), s("李五"));
  }

  // Year pillar first, then month, day and hour; a text that is no chart
  // after the charts, an empty one before them.
  void chartsSortInSexagenaryOrder() {
    harness_->load({fixtures_->database(s("八字.edb"), {{"甲", "甲子 丙寅 丙寅 丁卯"},
                                                        {"乙", "胡说八道"},
                                                        {"丙", "甲子 乙丑 癸亥 丁卯"},
                                                        {"丁", ""},
                                                        {"戊", "癸亥 乙丑 丙寅 丁卯"},
                                                        {"己", "甲子乙丑丙寅丙寅"}})});
    // Ascending puts the empty chart first and the unreadable text last. The chart written without
    // spaces still sorts as 甲子 乙丑 丙寅 丙寅: it has the same year and month as 甲子 乙丑 癸亥 丁卯, and its
    // day 丙寅 comes before 癸亥.
    clickTitle(records(), 5);
    QCOMPARE(column(records(), 0),
             (QStringList{s("丁"), s("己"), s("丙"), s("甲"), s("戊"), s("乙"), QString()}));
    // Descending reverses the whole order, both ends included.
    clickTitle(records(), 5);
    QCOMPARE(column(records(), 0),
             (QStringList{s("乙"), s("戊"), s("甲"), s("丙"), s("己"), s("丁"), QString()}));
  }

  // Dates in "/", "-" and 年月日 forms sort by time: 1999 first, then 2001年1月2日, then 02:30 before
  // 02:31 on 2001-06-29. 不详 goes last.
  void datesSortAsDates() {
    harness_->load(
        {fixtures_->database(s("生日.edb"), {{"甲", "甲子 乙丑 丙寅 丁卯", "2001/6/29 2:30"},
                                             {"乙", "甲子 乙丑 丙寅 丁卯", "2001-06-29 02:31"},
                                             {"丙", "甲子 乙丑 丙寅 丁卯", "2001年1月2日"},
                                             {"丁", "甲子 乙丑 丙寅 丁卯", "1999-12-31 23:00"},
                                             {"戊", "甲子 乙丑 丙寅 丁卯", "不详"}})});
    clickTitle(records(), 2);
    QCOMPARE(column(records(), 0),
             (QStringList{s("丁"), s("丙"), s("甲"), s("乙"), s("戊"), QString()}));
  }

  // "兄弟姐妹数量" in its 30-pixel column, and the cells under it.
  void cutTitlesAndCellsShowTheirWholeText() {
    QTableView& grid = records();
    QHeaderView& titles = *grid.horizontalHeader();
    // Looks 2 pixels into title c. The whole title comes back only when the header cuts it, and an
    // empty string comes back when it fits.
    const auto titleAt = [&](int c) {
      return ui::CutTextTips::cutTitleText(titles,
                                           QPoint(titles.sectionViewportPosition(c) + 2, 5));
    };
    const auto cellAt = [&](int row, int c) {
      return ui::CutTextTips::cutCellText(grid,
                                          grid.visualRect(grid.model()->index(row, c)).center());
    };
    QCOMPARE(titleAt(10), s("兄弟姐妹数量"));
    QCOMPARE(titleAt(12), s("对象属相"));
    QCOMPARE(titleAt(0), QString());  // "姓名" fits
    QCOMPARE(cellAt(0, 10), s("张一-10"));
    QCOMPARE(cellAt(0, 0), QString());
    // A ToolTip help event at the cell's centre must show the same whole text; QTRY_COMPARE waits
    // for the tooltip to appear.
    QHelpEvent help(
        QEvent::ToolTip, grid.visualRect(grid.model()->index(0, 10)).center(),
        grid.viewport()->mapToGlobal(grid.visualRect(grid.model()->index(0, 10)).center()));
    QApplication::sendEvent(grid.viewport(), &help);
    QTRY_COMPARE(QToolTip::text(), s("张一-10"));
  }

  // The records view is sorted by name, yet the results still come in table order and without a
  // sort indicator.
  void aQueryAfterSortingListsInTableOrder() {
    clickTitle(records(), 0);
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_干1")), s("甲")));
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_干数量1")), s(">=1")));
    harness_->query();
    QCOMPARE(column(results(), 0), (QStringList{s("张一"), s("张二"), s("李五"), QString()}));
    QVERIFY(!results().horizontalHeader()->isSortIndicatorShown());
  }

  // A new load drops the sort: the view shows the load order and no sort indicator.
  void aNewLoadShowsTheTableInItsOrder() {
    clickTitle(records(), 0);
    harness_->load({files_.second});
    QCOMPARE(column(records(), 0), (QStringList{s("李四"), s("李五"), QString()}));
    QVERIFY(!records().horizontalHeader()->isSortIndicatorShown());
  }

  void exportWritesTheCommandLinesBytesInTableOrder() {
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_干1")), s("甲")));
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_干数量1")), s(">=1")));
    harness_->query();
    clickTitle(results(), 0);
    clickTitle(results(), 0);  // the view reversed; the export is not
    const QString exported = dir_->filePath(s("结果"));
    // nextPath is the path the save dialog answers with. It has no suffix here, and the check
    // below finds the file with ".csv" added.
    harness_->dialogs.nextPath = exported;
    harness_->showPage(3);
    QVERIFY(click(harness_->find<QAbstractButton>(s("按钮_导出结果"))));
    // An empty message list means the export raised no error.
    QVERIFY(harness_->messages.shown.empty());

    const QByteArray expected = commandLineCsvOfTheQuery();
    QVERIFY(expected.startsWith(s("姓名,性别,").toUtf8()));
    // The file must equal the command line's bytes, title row included.
    QCOMPARE(contentsOf(exported + s(".csv")), expected);
  }

  // The matches' birth details follow the 26 columns, as on the command line.
  void exportCarriesTheMatchesBirthDetails() {
    BirthDetails seoul;
    seoul[kZoneDetail] = "Asia/Seoul";
    seoul[kGradeDetail] = "B";
    // Records 1 to 3 of the first file get a zone and a grade, and the files are loaded again
    // after that.
    testing::storeDetails(ui::toNativePath(files_.first), {{1, seoul}, {2, seoul}, {3, seoul}});
    harness_->load({files_.first, files_.second});
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_干1")), s("甲")));
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_干数量1")), s(">=1")));
    harness_->query();
    const QString exported = dir_->filePath(s("结果.csv"));
    harness_->dialogs.nextPath = exported;
    harness_->pressKeys(Qt::CTRL | Qt::Key_E);
    QVERIFY(harness_->messages.shown.empty());

    const QByteArray written = contentsOf(exported);
    QCOMPARE(written, commandLineCsvOfTheQuery());
    const QList<QByteArray> lines = written.split('\n');
    // The title row ends with the six detail titles. The first data line ends with the stored zone
    // and grade, among empty detail cells.
    QVERIFY(lines[0].trimmed().endsWith(s(",出生地,经度,纬度,时区,时间精度,资料来源").toUtf8()));
    QVERIFY(lines[1].trimmed().endsWith(",,,Asia/Seoul,,B"));
  }

  // Not "Documents" as a file name in the home folder: a name of the time,
  // in the documents folder, then in the folder used last; the status bar
  // says where the file went.
  void exportStartsWithANameAndSaysWhereItWent() {
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_干1")), s("甲")));
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_干数量1")), s(">=1")));
    harness_->query();
    harness_->dialogs.nextPath = dir_->filePath(s("结果.csv"));
    harness_->pressKeys(Qt::CTRL | Qt::Key_E);
    // folder is what the save dialog was offered: a name in the 查询结果-<8 digits>-<4 digits>.csv
    // pattern, in the documents folder.
    const QFileInfo proposed(harness_->dialogs.folder);
    QCOMPARE(proposed.path(), ui::documentsFolder());
    QVERIFY2(QRegularExpression(s("^查询结果-\\d{8}-\\d{4}\\.csv$"))
                 .match(proposed.fileName())
                 .hasMatch(),
             qPrintable(proposed.fileName()));
    // The status bar reports 3 exported records and the native form of the chosen path.
    QCOMPARE(harness_->window().statusBar()->currentMessage(),
             s("已导出 3 条命例到 ") + QDir::toNativeSeparators(dir_->filePath(s("结果.csv"))));
    // With nextPath cleared, the second Ctrl+E must offer the folder of the last export, dir_.
    harness_->dialogs.nextPath.clear();
    harness_->pressKeys(Qt::CTRL | Qt::Key_E);
    QCOMPARE(QFileInfo(harness_->dialogs.folder).path(), dir_->path());
  }

  void aFailedExportLeavesNoFileAndSaysSo() {
    // The folder in this path does not exist, so the export must fail.
    const QString path = dir_->filePath(s("没有的文件夹/结果.csv"));
    harness_->dialogs.nextPath = path;
    harness_->pressKeys(Qt::CTRL | Qt::Key_E);
    QCOMPARE(harness_->messages.shown.size(), size_t(1));
    QVERIFY(harness_->messages.shown[0].text.startsWith(s("无法写入文件：")));
    // After the failure, dir_ stays empty: no partial file is left.
    QVERIFY(QDir(dir_->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
  }

  void ctrlCCopiesTheSelectedRowsUnderTheTitles() {
    QTableView& grid = records();
    clickTitle(grid, 0);  // copied in the order shown
    grid.setFocus();
    QItemSelectionModel& selection = *grid.selectionModel();
    const auto rows = QItemSelectionModel::Select | QItemSelectionModel::Rows;
    // The rows are selected out of view order, and the empty trailing row is included. The
    // clipboard must hold the title line, then rows 0 and 4 in the sorted view's order without the
    // empty row, each line ending in a newline.
    selection.select(grid.model()->index(4, 0), rows);  // 张一
    selection.select(grid.model()->index(0, 0), rows);  // 李四
    selection.select(grid.model()->index(5, 0), rows);  // the empty trailing row
    QApplication::clipboard()->clear();
    QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(),
             titleLine() + QLatin1Char('\n') + fixtureLine(s("李四"), s("丙寅 戊戌 庚午 壬午")) +
                 QLatin1Char('\n') + fixtureLine(s("张一"), s("甲子 乙丑 丙寅 丁卯")) +
                 QLatin1Char('\n'));
  }

  void copiedCellsWithTabsOrQuotesAreQuoted() {
    // A cell holding a tab or a quote is wrapped in quotes, with inner quotes doubled; for
    // example, a"b becomes "a""b".
    harness_->load({fixtures_->database(s("引号.edb"), {{"王\"六\"", "甲子\t乙丑 丙寅 丁卯"}})});
    QTableView& grid = records();
    grid.selectRow(0);
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
    const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    // Three parts: the title line, the one row, and the empty text after the final newline.
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[1].startsWith(s("\"王\"\"六\"\"\"\t男\t")));
    QVERIFY(lines[1].contains(s("\t\"甲子\t乙丑 丙寅 丁卯\"\t")));
  }

 private:
  // The records grid and the results grid, looked up by object name in the current window.
  QTableView& records() { return harness_->find<QTableView>(s("高级表格_记录")); }
  QTableView& results() { return harness_->find<QTableView>(s("高级表格_结果")); }

  // Made anew in each init and dropped in cleanup, so every test starts with an empty folder; the
  // failed-export test checks that emptiness.
  std::unique_ptr<QTemporaryDir> dir_;
};

QTEST_MAIN(ResultsOutTest)
#include "results_out_test.moc"
