// The page "统计" of the window: empty before a query, filled after one from
// the matches against the loaded charts, sortable, exported as CSV and PNG.

#include "stats/stats_page.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHorizontalBarSeries>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "db_test_support.h"
#include "fixture_databases.h"
#include "ports/qt_text.h"
#include "stats/held_out_half.h"
#include "stats/stats_cells.h"
#include "stats/stats_chart.h"
#include "window_harness.h"

using namespace bazi;
using namespace bazi::ui;
using namespace bazi::ui::test;

namespace {

QString s(const char* utf8) { return QString::fromUtf8(utf8); }

const int kStatsTab = 9;

}  // namespace

class StatsPageTest : public QObject, private WindowAndTwoDatabases {
  Q_OBJECT

 private slots:
  // The whole collection, as the tests' few charts need; the halves have
  // tests of their own.
  void init() {
    openWindow();
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_统计半库")), s("全部")));
  }
  void cleanup() { closeWindow(); }

  void theLastPageSaysNoQueryYet() {
    auto& tabs = harness_->find<QTabWidget>(s("高级选择夹1"));
    QCOMPARE(tabs.tabText(kStatsTab), s("统计"));
    QCOMPARE(tabs.tabText(8), s("查询结果"));
    QVERIFY(note().text().startsWith(s("尚未查询。查询之后，这里列出")));
    QCOMPARE(table().model()->rowCount(), 0);
    QVERIFY(!harness_->find<QPushButton>(s("按钮_导出统计")).isEnabled());
    QCOMPARE(chart().title(), s("尚无可比较的特征"));
  }

  void numbersAsAPractitionerReadsThem_data() {
    QTest::addColumn<double>("p");
    QTest::addColumn<QString>("shown");
    QTest::newRow("one") << 1.0 << s("1.00");
    QTest::newRow("half") << 0.5 << s("0.500");
    QTest::newRow("three figures") << 0.031234 << s("0.0312");
    QTest::newRow("small") << 0.00012345 << s("0.000123");
    QTest::newRow("just above") << 0.0001 << s("0.000100");
    QTest::newRow("below") << 0.0000999 << s("<0.0001");
    QTest::newRow("zero") << 0.0 << s("<0.0001");
  }
  void numbersAsAPractitionerReadsThem() {
    QFETCH(double, p);
    QFETCH(QString, shown);
    QCOMPARE(probabilityText(p), shown);
  }

  void sharesAsPercentagesAndTheLiftWithTwoDecimals() {
    QCOMPARE(percentText(1.0), s("100.0%"));
    QCOMPARE(percentText(1.0 / 3), s("33.3%"));
    QCOMPARE(liftText(5.0 / 3), s("1.67"));
    QCOMPARE(liftText(1.0), s("1.00"));
  }

  void everyColumnIsTitledAndSaysWhatItIs() {
    const QStringList titles = {s("特征"),     s("符合数"),   s("含此特征"), s("占比"),
                                s("全库占比"), s("提升"),     s("p"),        s("q"),
                                s("比值比"),   s("提升区间"), s("历法期望"), s("历法p"),
                                s("对照组"),   s("对照p")};
    QAbstractItemModel& model = *table().model();
    QCOMPARE(model.columnCount(), titles.size());
    for (int c = 0; c < titles.size(); ++c) {
      QCOMPARE(model.headerData(c, Qt::Horizontal).toString(), titles[c]);
      QVERIFY(!model.headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString().isEmpty());
    }
  }

  // The day stem asked on 日干 and the 性别 asked are what the question put
  // there: they are listed apart, out of the table and the chart.
  void featuresTheConditionsForceStandApart() {
    harness_->load({files_.first, files_.second});
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_干1")), s("戊")));
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_位置干1")), s("日干")));
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_性别")), s("男")));
    harness_->query();
    page().finishPending();
    QCOMPARE(harness_->resultCount(), size_t{1});  // 张二
    auto& forced = harness_->find<QLabel>(s("条件决定的特征"));
    QVERIFY(forced.isVisibleTo(&page()));
    QVERIFY(forced.text().contains(s("日主:戊")));
    QVERIFY(forced.text().contains(s("性别:男")));
    QVERIFY(forced.text().contains(s("因而都没有的")));  // the other day stems the collection has
    const QStringList shown = column(0);
    QVERIFY(!shown.contains(s("日主:戊")));
    QVERIFY(!shown.contains(s("性别:男")));
    QVERIFY(!shown.contains(s("日主:丙")));  // another chart's: no match can have it
    QVERIFY(shown.contains(s("月令:寅")));   // also 100 %, but not asked for
    const auto* bars = qobject_cast<QHorizontalBarSeries*>(chart().series().front());
    for (QAbstractAxis* axis : chart().axes()) {
      if (auto* names = qobject_cast<QBarCategoryAxis*>(axis)) {
        QVERIFY(!names->categories().join(QLatin1Char(' ')).contains(s("日主:戊")));
      }
    }
    QVERIFY(bars != nullptr);
    size_t inRows = 0;
    for (const FeatureStat& stat : page().rows()) {
      if (stat.feature == toGbk(s("日主:戊")) || stat.feature == toGbk(s("性别:男"))) ++inRows;
    }
    QCOMPARE(inRows, size_t{2});
  }

  void aQueryFillsThePageAfterTheResults() {
    queryYearStemJia();
    // The query still brings the results to the front.
    QCOMPARE(harness_->find<QTabWidget>(s("高级选择夹1")).currentIndex(), 8);
    page().finishPending();

    // Charts 1, 2 and 5 of five match; their day stems are 丙, 戊 and 壬.
    QCOMPARE(
        note().text(),
        s("全部命例（不分半库）  符合条件：3 个命例  全部：5 个命例  特征：%1  （q < 0.05 的特征："
          "表中粗体，图中 *）")
            .arg(page().rows().size()));
    QCOMPARE(table().model()->rowCount(), static_cast<int>(page().rows().size()));
    QVERIFY(!harness_->find<QLabel>(s("条件决定的特征")).isVisibleTo(&page()));
    const QStringList features = column(0);
    QVERIFY(features.contains(s("日主:丙")));
    QVERIFY(!features.contains(s("日主:甲")));  // no chart has it
    const int men = static_cast<int>(features.indexOf(s("性别:男")));
    QVERIFY(men >= 0);
    QCOMPARE(cell(men, 1), s("3"));
    QCOMPARE(cell(men, 2), s("5"));
    QCOMPARE(cell(men, 3), s("100.0%"));
    QCOMPARE(cell(men, 4), s("100.0%"));
    QCOMPARE(cell(men, 5), s("1.00"));
    QCOMPARE(cell(men, 6), s("1.00"));
    const int bing = static_cast<int>(features.indexOf(s("日主:丙")));
    QCOMPARE(cell(bing, 3), s("33.3%"));
    QCOMPARE(cell(bing, 4), s("20.0%"));
    QCOMPARE(cell(bing, 5), s("1.67"));
    QVERIFY(harness_->find<QPushButton>(s("按钮_导出统计")).isEnabled());

    // Two bars per charted feature, at most fifteen features.
    const auto series = chart().series();
    QCOMPARE(series.size(), 1);
    const auto* bars = qobject_cast<QHorizontalBarSeries*>(series.front());
    QVERIFY(bars != nullptr);
    QCOMPARE(bars->count(), 2);
    QCOMPARE(bars->barSets()[0]->count(), static_cast<int>(chartArea().shownFeatures()));
    QVERIFY(chartArea().shownFeatures() <= 15);
  }

  // The chart shows as many features as its height holds with room for each
  // name, so no two overlap; a small window scrolls it rather than squeeze
  // it below the fewest.
  void theChartStaysReadableAtAnySize_data() {
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<int>("fewest");
    QTest::newRow("first size") << ui::kInitialOuterSize << 5;
    QTest::newRow("640 x 420") << QSize(640, 420) << 5;
    QTest::newRow("large") << QSize(1400, 1000) << 15;
  }
  void theChartStaysReadableAtAnySize() {
    QFETCH(QSize, outer);
    QFETCH(int, fewest);
    queryYearStemJia();
    page().finishPending();
    QVERIFY(page().rows().size() >= 15);
    harness_->window().resizeOuter(outer);
    harness_->showPage(9);
    QApplication::processEvents();
    const auto shown = static_cast<int>(chartArea().shownFeatures());
    QVERIFY2(shown >= fewest, qPrintable(QString::number(shown)));
    const auto* bars = qobject_cast<QHorizontalBarSeries*>(chart().series().front());
    QCOMPARE(bars->barSets()[0]->count(), shown);
    QCOMPARE(chart().title(), s("q 最小的 %1 个特征的占比").arg(shown));
    const QChartView& view = chartArea().view();
    QVERIFY(view.width() >= kLeastChartWidth);
    // Each name's line fits its row of the plot.
    const qreal pitch = chart().plotArea().height() / shown;
    QFont names;
    for (QAbstractAxis* axis : chart().axes()) {
      if (qobject_cast<QBarCategoryAxis*>(axis) != nullptr) names = axis->labelsFont();
    }
    QVERIFY2(pitch >= QFontMetricsF(names).height(), qPrintable(QString::number(pitch)));
  }

  void theTableSortsByAnyColumn() {
    queryYearStemJia();
    page().finishPending();
    table().sortByColumn(2, Qt::DescendingOrder);  // K
    const QStringList totals = column(2);
    for (int r = 1; r < totals.size(); ++r) QVERIFY(totals[r - 1].toInt() >= totals[r].toInt());
    table().sortByColumn(0, Qt::AscendingOrder);
    const QStringList names = column(0);
    for (int r = 1; r < names.size(); ++r) QVERIFY(names[r - 1] <= names[r]);
  }

  // A name typed without a suffix: both files get theirs; the dialog starts
  // with a name of the time, in the folder used last.
  void exportWritesTheTableAndALargeChart() {
    queryYearStemJia();
    page().finishPending();
    QTemporaryDir dir;
    harness_->dialogs.nextPath = dir.filePath(s("统计"));
    QTest::mouseClick(&harness_->find<QPushButton>(s("按钮_导出统计")), Qt::LeftButton);
    QVERIFY(QRegularExpression(s("/统计-\\d{8}-\\d{4}\\.csv$"))
                .match(harness_->dialogs.folder)
                .hasMatch());
    const QString csvPath = dir.filePath(s("统计.csv"));
    QVERIFY(harness_->window().statusBar()->currentMessage().contains(csvPath));

    QFile csv(csvPath);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QByteArray text = csv.readAll();
    QVERIFY(text.startsWith("feature,n,k,share,N,K,base_share,lift,p,q,calendar_share,"));
    QCOMPARE(text.count("\r\n"), static_cast<qsizetype>(page().rows().size() + 1));
    QVERIFY(text.contains(s("\r\n性别:男,3,3,1.000000,5,5,1.000000,1.000000,").toUtf8()));
    const QImage picture(dir.filePath(s("统计.png")));
    QVERIFY(picture.width() >= 1600 && picture.height() >= 1200);
    QVERIFY(harness_->messages.shown.empty());

    harness_->dialogs.nextPath.clear();
    QTest::mouseClick(&harness_->find<QPushButton>(s("按钮_导出统计")), Qt::LeftButton);
    QCOMPARE(QFileInfo(harness_->dialogs.folder).path(), dir.path());
  }

  void noMatchSaysSoAndALoadStartsOver() {
    harness_->load({files_.first, files_.second});
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_干1")), s("癸")));
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_位置干1")), s("年干")));
    harness_->query();
    page().finishPending();
    QCOMPARE(note().text(), s("没有符合条件的命例，无可统计。"));
    QCOMPARE(table().model()->rowCount(), 0);

    queryYearStemJia();
    page().finishPending();
    QVERIFY(table().model()->rowCount() > 0);
    harness_->load({files_.first});
    QVERIFY(note().text().startsWith(s("尚未查询")));
    QCOMPARE(table().model()->rowCount(), 0);
  }

  void closingTheWindowWhileTheStatisticsRunStopsThemFirst() {
    queryYearStemJia();
    harness_.reset();  // the job reads the window's tables: it must be stopped before they go
    QVERIFY(harness_ == nullptr);
  }

  // Each choice of baseline fills its columns and says what it used; the
  // rest of the collection is always there (the odds ratio).
  void eachBaselineFillsItsColumns_data() {
    QTest::addColumn<QString>("baseline");
    QTest::addColumn<bool>("calendar");
    QTest::addColumn<bool>("controls");
    QTest::newRow("rest alone") << s("本库其余") << false << false;
    QTest::newRow("calendar") << s("历法期望") << true << false;
    QTest::newRow("controls") << s("随机对照组") << false << true;
    QTest::newRow("all") << s("全部") << true << true;
  }
  void eachBaselineFillsItsColumns() {
    QFETCH(QString, baseline);
    QFETCH(bool, calendar);
    QFETCH(bool, controls);
    queryYearStemJiaWithBirths();
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_统计基准")), baseline));
    page().finishPending();
    QCOMPARE(harness_->find<QSpinBox>(s("数字_对照组数")).isEnabled(), controls);
    QCOMPARE(harness_->find<QSpinBox>(s("数字_种子")).isEnabled(), controls);
    const int row = static_cast<int>(column(0).indexOf(s("日主:戊")));
    QVERIFY(row >= 0);
    QVERIFY(!cell(row, kOddsRatioColumn).isEmpty());
    // Four matches: too few to trust the intervals, as the feature's tip says.
    QVERIFY(
        table().model()->index(row, 0).data(Qt::ToolTipRole).toString().contains(s("不可当真")));
    QCOMPARE(!cell(row, kCalendarShareColumn).isEmpty(), calendar);
    QCOMPARE(!cell(row, kCalendarPColumn).isEmpty(), calendar);
    QCOMPARE(!cell(row, kControlsColumn).isEmpty(), controls);
    QCOMPARE(!cell(row, kControlsPColumn).isEmpty(), controls);
    const QString used = harness_->find<QLabel>(s("基准说明")).text();
    QCOMPARE(used.contains(s("历法期望：1954-02-20 至 1994-03-01，23:00换日")), calendar);
    QCOMPARE(used.contains(s("对照组：200 组，每组 4 个出生，种子 1")), controls);
  }

  // The number of control groups and the seed run the statistics again; the
  // same seed gives the same groups.
  void theControlGroupsFollowTheirNumberAndSeed() {
    queryYearStemJiaWithBirths();
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_统计基准")), s("随机对照组")));
    harness_->find<QSpinBox>(s("数字_对照组数")).setValue(20);
    harness_->find<QSpinBox>(s("数字_种子")).setValue(7);
    page().finishPending();
    QVERIFY(harness_->find<QLabel>(s("基准说明"))
                .text()
                .contains(s("对照组：20 组，每组 4 个出生，种子 7")));
    const std::vector<FeatureStat> first = page().rows();
    harness_->find<QSpinBox>(s("数字_种子")).setValue(8);
    page().finishPending();
    harness_->find<QSpinBox>(s("数字_种子")).setValue(7);
    page().finishPending();
    QCOMPARE(page().rows().size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
      QCOMPARE(page().rows()[i].controls.has_value(), first[i].controls.has_value());
      if (first[i].controls) QCOMPARE(page().rows()[i].controls->mean, first[i].controls->mean);
    }
  }

  // A second condition set from a file: the matches against its matches,
  // the chart in both left out of both; "不对比" goes back to the collection.
  void oneGroupAgainstAnother() {
    queryYearStemJiaWithBirths();
    page().finishPending();
    QTemporaryDir dir;
    const QString path = dir.filePath(s("日主丙.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(s(R"({"rows": [{"group": "C", "row": 1, "subject": "丙", "position": "日干",)"
                 R"( "count": "非0"}]})")
                   .toUtf8());
    file.close();
    harness_->dialogs.nextPath = path;
    QTest::mouseClick(&harness_->find<QPushButton>(s("按钮_对比条件")), Qt::LeftButton);
    page().finishPending();
    QCOMPARE(harness_->find<QLabel>(s("对比组")).text(), s("对比组：日主丙.json"));
    // 甲 on the year stem: charts 1 to 4; 丙 on the day stem: charts 1 and 7.
    QVERIFY2(note().text().startsWith(s("全部命例（不分半库）  符合条件：3 个命例  对比组：1 "
                                        "个命例  两组都有（不计）：1  特征：")),
             qPrintable(note().text()));
    QVERIFY(page().report()->inBoth == 1);
    auto& clear = harness_->find<QPushButton>(s("按钮_不对比"));
    QVERIFY(clear.isVisibleTo(&page()));
    QTest::mouseClick(&clear, Qt::LeftButton);
    page().finishPending();
    QVERIFY(
        note().text().startsWith(s("全部命例（不分半库）  符合条件：4 个命例  全部：8 个命例")));
    QVERIFY(!clear.isVisibleTo(&page()));
  }

  // The births by decade, solar month and 时辰: the matches, the collection
  // and the calendar, each a bar set.
  void theBirthsDistributionsAreDrawn() {
    queryYearStemJiaWithBirths();
    page().finishPending();
    for (const char* name : {"分布图_年代", "分布图_节月", "分布图_时辰"}) {
      QChart& drawn = *harness_->find<QChartView>(s(name)).chart();
      QCOMPARE(drawn.series().size(), 1);
      const auto* bars = qobject_cast<QBarSeries*>(drawn.series().front());
      QVERIFY(bars != nullptr);
      QCOMPARE(bars->count(), 3);
      QCOMPARE(bars->barSets()[2]->label(), s("历法期望"));
    }
    QVERIFY(
        harness_->find<QChartView>(s("分布图_年代")).chart()->title().contains(s("符合条件 4 个")));
  }

  // "取消" stops the job before it is shown and says so.
  void cancelStopsTheStatistics() {
    queryYearStemJiaWithBirths();
    auto& cancel = harness_->find<QPushButton>(s("按钮_取消统计"));
    QVERIFY(cancel.isVisibleTo(&page()));
    QVERIFY(harness_->find<QProgressBar>(s("统计进度")).isVisibleTo(&page()));
    QTest::mouseClick(&cancel, Qt::LeftButton);
    page().finishPending();
    QVERIFY(note().text().startsWith(s("统计已取消。")));
    QVERIFY(!cancel.isVisibleTo(&page()));
    QVERIFY(page().rows().empty());
  }

  // 水 asked at least once: 缺:水 is the question's, listed apart and written
  // last, marked forced; the distributions go beside the table.
  void theExportWritesForcedRowsLastAndTheDistributions() {
    harness_->load({births()});
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_行1")), s("水")));
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_行数量1")), s("非0")));
    harness_->query();
    page().finishPending();
    QVERIFY(!column(0).contains(s("缺:水")));
    QVERIFY(std::any_of(page().rows().begin(), page().rows().end(), [](const FeatureStat& row) {
      return row.forced && row.feature == toGbk(s("缺:水"));
    }));
    QVERIFY(harness_->find<QLabel>(s("条件决定的特征")).text().contains(s("因而都没有的")));
    QTemporaryDir dir;
    QVERIFY(page().exportTo(dir.filePath(s("统计.csv"))));
    QFile csv(dir.filePath(s("统计.csv")));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = csv.readAll().split('\n');
    QVERIFY(lines[0].trimmed().endsWith(",caution,forced,log_runs,log_features,half"));
    int forcedAt = -1, lastRanked = -1;
    for (int i = 1; i < lines.size(); ++i) {
      if (lines[i].contains(",yes,")) {
        if (forcedAt < 0) forcedAt = i;
      } else if (!lines[i].trimmed().isEmpty() && !lines[i].startsWith(s("流年").toUtf8()) &&
                 !lines[i].startsWith(s("大运").toUtf8())) {
        lastRanked = i;
      }
    }
    QVERIFY(forcedAt > 0);
    QVERIFY(lastRanked < forcedAt);
    QVERIFY(QFile(dir.filePath(s("统计-分布.csv"))).size() > 0);
    for (const char* name : {"统计-年代.png", "统计-节月.png", "统计-时辰.png"}) {
      QVERIFY2(QImage(dir.filePath(s(name))).width() >= 1600, name);
    }
  }

  // A fresh window explores: the statistics read the exploration half.
  void theExplorationHalfIsTheFirstChoice() {
    WindowHarness fresh;
    QCOMPARE(fresh.find<QComboBox>(s("组合框_统计半库")).currentText(), s("探索"));
    QVERIFY(fresh.window().workbench().statisticsChoices().half == Half::Exploration);
  }

  // Each half reads its own charts, matches and collection alike; the note
  // and every row of the export say which, the whole collection as 全部.
  void eachHalfReadsItsOwnCharts_data() {
    QTest::addColumn<QString>("choice");
    QTest::addColumn<std::optional<Half>>("half");
    QTest::addColumn<QString>("noted");
    QTest::newRow("exploration") << s("探索") << std::optional(Half::Exploration) << s("探索半库");
    QTest::newRow("validation") << s("验证") << std::optional(Half::Validation) << s("验证半库");
    QTest::newRow("whole") << s("全部") << std::optional<Half>() << s("全部命例（不分半库）");
  }
  void eachHalfReadsItsOwnCharts() {
    QFETCH(QString, choice);
    QFETCH(std::optional<Half>, half);
    QFETCH(QString, noted);
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_统计半库")), choice));
    queryYearStemJiaWithBirths();
    page().finishPending();
    const RecordTable& records = harness_->workspace().records;
    uint64_t charts = 0, matches = 0;
    for (size_t r = 1; r <= records.recordCount(); ++r) {
      if (half && halfOf(records.recordAt(r)) != *half) continue;
      ++charts;
      matches += r <= 4 ? 1 : 0;  // 甲 on the year stem
    }
    QVERIFY(!half || (charts > 0 && charts < 8));
    if (matches == 0) {
      QCOMPARE(note().text(), noted + s("  没有符合条件的命例，无可统计。"));
      return;
    }
    QVERIFY2(note().text().startsWith(noted + s("  符合条件：%1 个命例  ").arg(matches)),
             qPrintable(note().text()));
    QCOMPARE(page().rows().front().n, matches);
    QCOMPARE(page().rows().front().N, charts);
    QTemporaryDir dir;
    QVERIFY(page().exportTo(dir.filePath(s("统计.csv"))));
    QFile csv(dir.filePath(s("统计.csv")));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(csv.readAll()).split(s("\r\n"), Qt::SkipEmptyParts);
    QVERIFY(lines[0].endsWith(s(",half")));
    for (int i = 1; i < lines.size(); ++i) {
      // The events' rows count the events of the whole collection.
      const bool events = lines[i].startsWith(s("流年")) || lines[i].startsWith(s("大运"));
      QVERIFY2(lines[i].endsWith(QLatin1Char(',') + (half && !events ? choice : s("全部"))),
               qPrintable(lines[i]));
    }
  }

  // Every run from the window is one more in the collection's log, the file
  // the command line writes too; the page, its list and its export count them.
  void everyRunIsLoggedAndCounted() {
    queryYearStemJia();
    page().finishPending();
    const auto first = static_cast<qulonglong>(page().rows().size() - forcedCount());
    QCOMPARE(logCount().text(), s("本库已做 1 次统计，共比较 %1 项特征").arg(first));
    QVERIFY(!harness_->find<QLabel>(s("统计日志警告")).isVisibleTo(&page()));
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_统计基准")), s("本库其余")));
    page().finishPending();
    const auto second = static_cast<qulonglong>(page().rows().size() - forcedCount());
    QCOMPARE(logCount().text(), s("本库已做 2 次统计，共比较 %1 项特征").arg(first + second));

    const QString folder = qEnvironmentVariable("XDG_DATA_HOME") + s("/bazi-query/统计日志");
    QCOMPARE(QDir(folder).entryList({s("*.sqlite")}, QDir::Files).size(), 1);

    QTemporaryDir dir;
    QVERIFY(page().exportTo(dir.filePath(s("统计.csv"))));
    QFile csv(dir.filePath(s("统计.csv")));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(csv.readAll()).split(s("\r\n"));
    QVERIFY2(lines[0].endsWith(s(",log_runs,log_features,half")), qPrintable(lines[0]));
    QVERIFY2(lines[1].endsWith(s(",2,%1,全部").arg(first + second)), qPrintable(lines[1]));

    QTest::mouseClick(&harness_->find<QPushButton>(s("按钮_统计日志")), Qt::LeftButton);
    auto& list = harness_->find<QTableWidget>(s("统计日志表"));
    QCOMPARE(list.rowCount(), 2);
    QCOMPARE(list.item(0, 1)->text(), s("全部"));
    QCOMPARE(list.item(0, 2)->text(), s("5"));
    QCOMPARE(list.item(0, 3)->text(), s("3"));
    QCOMPARE(list.item(0, 4)->text(), QString::number(first));
    QCOMPARE(list.item(0, 5)->text(), s("collection"));  // no births: no calendar
    QCOMPARE(harness_->find<QLabel>(s("统计日志总数")).text(), logCount().text());

    // The same files loaded again are the same collection, with its log.
    harness_->load({files_.first, files_.second});
    QCOMPARE(logCount().text(), s("本库已做 2 次统计，共比较 %1 项特征").arg(first + second));
  }

  // A log that cannot be written warns on the page; the run stands.
  void aLogThatCannotBeWrittenNeverFailsTheRun() {
    QTemporaryDir dir;
    QFile blocker(dir.filePath(s("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QByteArray kept = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(blocker.fileName()));  // no folder can go there
    queryYearStemJia();
    page().finishPending();
    qputenv("XDG_DATA_HOME", kept);
    QVERIFY(note().text().contains(s("符合条件：3 个命例")));
    QVERIFY(!page().rows().empty());
    auto& warning = harness_->find<QLabel>(s("统计日志警告"));
    QVERIFY(warning.isVisibleTo(&page()));
    QVERIFY2(warning.text().startsWith(s("注意：这次统计没能记入统计日志")),
             qPrintable(warning.text()));
    QCOMPARE(logCount().text(), s("本库已做 0 次统计，共比较 0 项特征"));  // as loaded
  }

  // Features marked in the exploration are tested on the validation half:
  // the marked rows get their verdict, the others none; the run is logged,
  // and a second confirmation with the same conditions is a repeat.
  void markedFeaturesAreConfirmedOnTheValidationHalf() {
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_统计半库")), s("探索")));
    harness_->load({repeated(5)});
    queryYearStemJia();
    page().finishPending();
    auto& confirm = harness_->find<QPushButton>(s("按钮_验证"));
    QVERIFY(!confirm.isEnabled());  // nothing marked
    harness_->find<QSpinBox>(s("数字_前N")).setValue(3);
    QTest::mouseClick(&harness_->find<QPushButton>(s("按钮_标记前N")), Qt::LeftButton);
    QCOMPARE(page().marked().size(), size_t{3});
    int checked = 0;
    for (int r = 0; r < table().model()->rowCount(); ++r) {
      checked += table().model()->index(r, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
    }
    QCOMPARE(checked, 3);
    QVERIFY(confirm.isEnabled());
    QTest::mouseClick(&confirm, Qt::LeftButton);
    page().finishPending();

    const ConfirmationShown& done = harness_->window().workbench().confirmation();
    QCOMPARE(done.phase, FollowUp::Done);
    QCOMPARE(done.rows.size(), size_t{3});
    QAbstractItemModel& model = *table().model();
    QCOMPARE(model.columnCount(), kStatsColumnCount + 5);
    QCOMPARE(model.headerData(kStatsColumnCount + 3, Qt::Horizontal).toString(), s("验证结果"));
    int verdicts = 0;
    for (int r = 0; r < model.rowCount(); ++r) {
      const QString verdict = cell(r, kStatsColumnCount + 3);
      const bool marked = page().marked().count(toGbk(cell(r, 0))) > 0;
      QCOMPARE(!verdict.isEmpty(), marked);
      if (marked) {
        QVERIFY(verdict == s("已验证") || verdict == s("未验证"));
        QVERIFY(cell(r, kStatsColumnCount + 4).isEmpty());  // the first confirmation
        ++verdicts;
      }
    }
    QCOMPARE(verdicts, 3);
    auto& said = harness_->find<QLabel>(s("验证说明"));
    QVERIFY2(said.text().startsWith(s("验证半库：3 项特征中 ")), qPrintable(said.text()));
    QVERIFY(logCount().text().startsWith(s("本库已做 2 次统计")));

    QTest::mouseClick(&confirm, Qt::LeftButton);
    page().finishPending();
    for (int r = 0; r < model.rowCount(); ++r) {
      if (page().marked().count(toGbk(cell(r, 0))) == 0) continue;
      QVERIFY2(cell(r, kStatsColumnCount + 4).startsWith(s("重复验证：先前")),
               qPrintable(cell(r, kStatsColumnCount + 4)));
    }
    QVERIFY(said.text().contains(s("其中 3 项以同样的条件验证过")));

    // The reruns add their columns beside the confirmation's.
    QTest::mouseClick(&harness_->find<QPushButton>(s("按钮_重跑")), Qt::LeftButton);
    page().finishPending();
    QCOMPARE(model.columnCount(), kStatsColumnCount + 5 + 6);
    QCOMPARE(model.headerData(kStatsColumnCount + 5, Qt::Horizontal).toString(), s("稳健性"));
    QVERIFY(logCount().text().startsWith(s("本库已做 4 次统计")));  // the rerun is a test too

    // The export writes the columns the command line writes, and the count
    // after the last confirmation.
    QTemporaryDir dir;
    QVERIFY(page().exportTo(dir.filePath(s("验证.csv"))));
    QFile csv(dir.filePath(s("验证.csv")));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(csv.readAll()).split(s("\r\n"));
    QVERIFY2(lines[0].endsWith(s(",forced,exploration_lift,exploration_q,confirm_p,confirm_q,"
                                 "confirmed,repeat,earlier_confirmed,earlier_q,earlier_time,"
                                 "sens_midnight,sens_off_boundary,sens_grade_a,sens_four_pillars,"
                                 "sens_solar_time,log_runs,log_features,half")),
             qPrintable(lines[0]));
    int repeats = 0;
    for (const QString& line : lines) repeats += line.contains(s(",重复验证,")) ? 1 : 0;
    QCOMPARE(repeats, 3);
    QVERIFY2(lines[1].contains(s(",4,")) && lines[1].endsWith(s(",探索")), qPrintable(lines[1]));
  }

  // 取消 stops a confirmation and a rerun as it stops the statistics.
  void cancelStopsAConfirmationAndARerun() {
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_统计半库")), s("探索")));
    harness_->load({repeated(5)});
    queryYearStemJia();
    page().finishPending();
    QTest::mouseClick(&harness_->find<QPushButton>(s("按钮_标记前N")), Qt::LeftButton);
    auto& cancel = harness_->find<QPushButton>(s("按钮_取消统计"));
    const struct {
      const char* button;
      const char* note;
      const char* said;
    } cases[] = {{"按钮_验证", "验证说明", "验证已取消。"},
                 {"按钮_重跑", "重跑说明", "重跑已取消。"}};
    for (const auto& c : cases) {
      QTest::mouseClick(&harness_->find<QPushButton>(s(c.button)), Qt::LeftButton);
      QVERIFY2(cancel.isVisibleTo(&page()), c.button);
      QTest::mouseClick(&cancel, Qt::LeftButton);
      page().finishPending();
      QCOMPARE(harness_->find<QLabel>(s(c.note)).text(), s(c.said));
      QVERIFY(!cancel.isVisibleTo(&page()));
      QCOMPARE(table().model()->columnCount(), kStatsColumnCount);
    }
  }

  // 分层 splits the statistics by a field of the record: the strata are
  // listed, and each feature gets its pooled odds ratio, in the table and the
  // export; the log names the strata among the baselines.
  void theStatisticsSplitByAField() {
    queryYearStemJiaWithBirths();
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_分层")), s("性别")));
    page().finishPending();
    QCOMPARE(harness_->find<QLabel>(s("分层说明")).text(),
             s("按性别分层（符合/命例）：“男” 4/8。表末四列：各层合成的比值比、95% 区间和 "
               "Breslow–Day p"));
    QAbstractItemModel& model = *table().model();
    QCOMPARE(model.columnCount(), kStatsColumnCount + 4);
    QCOMPARE(model.headerData(kStatsColumnCount, Qt::Horizontal).toString(), s("MH比值比"));
    const int row = static_cast<int>(column(0).indexOf(s("日主:戊")));
    QVERIFY(row >= 0);
    QVERIFY(!cell(row, kStatsColumnCount).isEmpty());
    // One stratum: the pooled ratio is the ratio.
    QVERIFY2(cell(row, kOddsRatioColumn).startsWith(cell(row, kStatsColumnCount) + s(" (")),
             qPrintable(cell(row, kStatsColumnCount)));
    QTemporaryDir dir;
    QVERIFY(page().exportTo(dir.filePath(s("分层.csv"))));
    QFile csv(dir.filePath(s("分层.csv")));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QVERIFY(csv.readLine().trimmed().endsWith(
        ",forced,mh_or,mh_low,mh_high,breslow_day_p,log_runs,log_features,half"));
    QTest::mouseClick(&harness_->find<QPushButton>(s("按钮_统计日志")), Qt::LeftButton);
    auto& list = harness_->find<QTableWidget>(s("统计日志表"));
    QVERIFY2(list.item(list.rowCount() - 1, 5)->text().endsWith(s("strata 性别")),
             qPrintable(list.item(list.rowCount() - 1, 5)->text()));

    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_分层")), s("不分层")));
    page().finishPending();
    QCOMPARE(table().model()->columnCount(), kStatsColumnCount);
    QVERIFY(!harness_->find<QLabel>(s("分层说明")).isVisibleTo(&page()));
  }

  // 分层 also splits by how sure the birth is, by the records' birth
  // details; a record that does not say is in the stratum 不详.
  void theStatisticsSplitByHowSureTheBirthIs_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("strata");
    QTest::newRow("grade") << s("资料来源") << s("“AA” 2/2；“B” 1/3；“不详” 1/3");
    QTest::newRow("precision") << s("时间精度") << s("“不详” 1/4；“分钟” 2/2；“时辰” 1/2");
  }
  void theStatisticsSplitByHowSureTheBirthIs() {
    QFETCH(QString, field);
    QFETCH(QString, strata);
    const QString file = births();
    const auto detailsOf = [](const char* grade, const char* precision) {
      BirthDetails details;
      details[kGradeDetail] = grade;
      details[kPrecisionDetail] = toGbk(s(precision));
      return details;
    };
    // 赵一 to 赵四 (rows 1 to 4) match.
    testing::storeDetails(toNativePath(file), {{1, detailsOf("AA", "分钟")},
                                               {2, detailsOf("AA", "分钟")},
                                               {3, detailsOf("B", "时辰")},
                                               {5, detailsOf("B", "时辰")},
                                               {6, detailsOf("B", "")}});
    harness_->load({file});
    auto& split = harness_->find<QComboBox>(s("组合框_分层"));
    QCOMPARE(split.itemText(1), s("资料来源"));
    QCOMPARE(split.itemText(2), s("时间精度"));
    QCOMPARE(split.itemText(3), s("姓名"));
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_干1")), s("甲")));
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_位置干1")), s("年干")));
    harness_->query();
    QVERIFY(chooseItem(split, field));
    page().finishPending();
    QCOMPARE(harness_->find<QLabel>(s("分层说明")).text(),
             s("按%1分层（符合/命例）：%2。表末四列：各层合成的比值比、95% 区间和 "
               "Breslow–Day p")
                 .arg(field, strata));
    QCOMPARE(table().model()->columnCount(), kStatsColumnCount + 4);
    const int row = static_cast<int>(column(0).indexOf(s("日主:戊")));
    QVERIFY(row >= 0);
    QVERIFY(!cell(row, kStatsColumnCount).isEmpty());
    QTest::mouseClick(&harness_->find<QPushButton>(s("按钮_统计日志")), Qt::LeftButton);
    auto& list = harness_->find<QTableWidget>(s("统计日志表"));
    QVERIFY2(list.item(list.rowCount() - 1, 5)->text().endsWith(s("strata ") + field),
             qPrintable(list.item(list.rowCount() - 1, 5)->text()));
  }

  // Only an exploration is confirmed: the whole collection has no fresh half.
  void theWholeCollectionIsNotConfirmed() {
    queryYearStemJia();
    page().finishPending();
    QTest::mouseClick(&harness_->find<QPushButton>(s("按钮_标记前N")), Qt::LeftButton);
    QVERIFY(!page().marked().empty());
    QVERIFY(!harness_->find<QPushButton>(s("按钮_验证")).isEnabled());
    QVERIFY(!harness_->window().workbench().confirmStatistics({"x"}));
  }

  // The marked features rerun under the other readings of the births: a
  // column each, 稳 or 不稳 where the rerun judged, empty where the records
  // cannot feed it (no grades, no longitudes) or the feature is not marked.
  void theMarkedFeaturesAreRerunUnderTheOtherReadings() {
    harness_->load({repeated(10)});
    queryYearStemJia();
    page().finishPending();
    auto& rerun = harness_->find<QPushButton>(s("按钮_重跑"));
    QVERIFY(!rerun.isEnabled());
    harness_->find<QSpinBox>(s("数字_前N")).setValue(3);
    QTest::mouseClick(&harness_->find<QPushButton>(s("按钮_标记前N")), Qt::LeftButton);
    QVERIFY(rerun.isEnabled());
    QTest::mouseClick(&rerun, Qt::LeftButton);
    page().finishPending();

    QCOMPARE(harness_->window().workbench().sensitivity().phase, FollowUp::Done);
    QAbstractItemModel& model = *table().model();
    QCOMPARE(model.columnCount(), kStatsColumnCount + 6);
    const QStringList titles = {s("稳健性"),       s("sens_midnight"),     s("sens_off_boundary"),
                                s("sens_grade_a"), s("sens_four_pillars"), s("sens_solar_time")};
    for (int c = 0; c < titles.size(); ++c) {
      QCOMPARE(model.headerData(kStatsColumnCount + c, Qt::Horizontal).toString(), titles[c]);
    }
    const QStringList verdicts = {s("稳"), s("不稳")};
    for (int r = 0; r < model.rowCount(); ++r) {
      const bool marked = page().marked().count(toGbk(cell(r, 0))) > 0;
      const QString overall = cell(r, kStatsColumnCount);
      QVERIFY2(marked ? verdicts.contains(overall) : overall.isEmpty(), qPrintable(cell(r, 0)));
      QCOMPARE(verdicts.contains(cell(r, kStatsColumnCount + 1)), marked);  // 40 matches
      QCOMPARE(verdicts.contains(cell(r, kStatsColumnCount + 4)), marked);
      QVERIFY(cell(r, kStatsColumnCount + 3).isEmpty());  // no grades
      QVERIFY(cell(r, kStatsColumnCount + 5).isEmpty());  // no longitudes
      const bool anyUnstable = cell(r, kStatsColumnCount + 1) == s("不稳") ||
                               cell(r, kStatsColumnCount + 2) == s("不稳") ||
                               cell(r, kStatsColumnCount + 4) == s("不稳");
      QCOMPARE(overall == s("不稳"), anyUnstable);
    }
    QVERIFY2(harness_->find<QLabel>(s("重跑说明")).text().startsWith(s("重跑（3 项特征")),
             qPrintable(harness_->find<QLabel>(s("重跑说明")).text()));
    QTemporaryDir dir;
    QVERIFY(page().exportTo(dir.filePath(s("重跑.csv"))));
    QFile csv(dir.filePath(s("重跑.csv")));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QVERIFY(csv.readLine().trimmed().endsWith(
        ",forced,sens_midnight,sens_off_boundary,sens_grade_a,sens_four_pillars,sens_solar_time,"
        "log_runs,log_features,half"));
  }

  // Records that carry a grade and a longitude feed the reruns by grade and
  // at true solar time as well.
  void theRerunsReadTheRecordsBirthDetails() {
    const QString file = repeated(10);
    BirthDetails graded;
    graded[kGradeDetail] = "A";
    graded[kLongitudeDetail] = "120.00";
    std::map<int64_t, BirthDetails> details;
    for (int64_t row = 1; row <= 80; ++row) details[row] = graded;
    testing::storeDetails(toNativePath(file), details);
    harness_->load({file});
    queryYearStemJia();
    page().finishPending();
    harness_->find<QSpinBox>(s("数字_前N")).setValue(3);
    QTest::mouseClick(&harness_->find<QPushButton>(s("按钮_标记前N")), Qt::LeftButton);
    QTest::mouseClick(&harness_->find<QPushButton>(s("按钮_重跑")), Qt::LeftButton);
    page().finishPending();

    QCOMPARE(harness_->window().workbench().sensitivity().phase, FollowUp::Done);
    QCOMPARE(table().model()->columnCount(), kStatsColumnCount + 6);
    const QStringList verdicts = {s("稳"), s("不稳")};
    for (int r = 0; r < table().model()->rowCount(); ++r) {
      const bool marked = page().marked().count(toGbk(cell(r, 0))) > 0;
      QVERIFY2(verdicts.contains(cell(r, kStatsColumnCount + 3)) == marked,  // sens_grade_a
               qPrintable(cell(r, 0)));
      QVERIFY2(verdicts.contains(cell(r, kStatsColumnCount + 5)) == marked,  // sens_solar_time
               qPrintable(cell(r, 0)));
    }
  }

  void theSecondQueryOnTheSameChartsGivesTheSameTable() {
    queryYearStemJia();
    page().finishPending();
    const std::vector<FeatureStat> first = page().rows();
    harness_->query();  // the collection's counts are kept, the matches counted afresh
    page().finishPending();
    QCOMPARE(page().rows().size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
      QCOMPARE(page().rows()[i].feature, first[i].feature);
      QCOMPARE(page().rows()[i].K, first[i].K);
      QCOMPARE(page().rows()[i].p, first[i].p);
    }
  }

 private:
  // Eight charts with births; 甲 is the year stem of the first four.
  QString births() {
    return fixtures_->database(s("出生.edb"),
                               {{"赵一", "甲子 丙寅 丙寅 庚寅", "1984-02-15 05:30"},
                                {"赵二", "甲戌 丙寅 戊辰 庚申", "1994-03-01 16:10"},
                                {"赵三", "甲辰 丙子 壬申 癸卯", "1964-12-20 06:00"},
                                {"赵四", "甲午 丙寅 戊辰 庚申", "1954-02-20 15:00"},
                                {"钱一", "乙丑 丁亥 己巳 辛未", "1985-11-20 14:00"},
                                {"钱二", "丙寅 戊戌 庚午 壬午", "1986-10-20 12:00"},
                                {"钱三", "丁卯 壬寅 丙子 戊子", "1987-02-10 23:30"},
                                {"钱四", "戊辰 甲寅 庚辰 丙子", "1988-02-20 00:30"}});
  }
  // The eight charts of births() `times` times over, under other names.
  QString repeated(int times) {
    static const char* const kCharts[][2] = {
        {"甲子 丙寅 丙寅 庚寅", "1984-02-15 05:30"}, {"甲戌 丙寅 戊辰 庚申", "1994-03-01 16:10"},
        {"甲辰 丙子 壬申 癸卯", "1964-12-20 06:00"}, {"甲午 丙寅 戊辰 庚申", "1954-02-20 15:00"},
        {"乙丑 丁亥 己巳 辛未", "1985-11-20 14:00"}, {"丙寅 戊戌 庚午 壬午", "1986-10-20 12:00"},
        {"丁卯 壬寅 丙子 戊子", "1987-02-10 23:30"}, {"戊辰 甲寅 庚辰 丙子", "1988-02-20 00:30"}};
    std::vector<std::string> names;
    for (int i = 0; i < 8 * times; ++i) names.push_back(s("命例%1").arg(i).toStdString());
    std::vector<FixtureChart> records;
    for (int i = 0; i < 8 * times; ++i) {
      records.push_back({names[i].c_str(), kCharts[i % 8][0], kCharts[i % 8][1]});
    }
    return fixtures_->database(s("重复%1.edb").arg(times), records);
  }
  void queryYearStemJiaWithBirths() {
    harness_->load({births()});
    queryYearStemJia();
  }

  // Queries 甲 on 年干 over the charts loaded, the two fixtures when none are.
  void queryYearStemJia() {
    if (harness_->workspace().records.recordCount() == 0) {
      harness_->load({files_.first, files_.second});
    }
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_干1")), s("甲")));
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_位置干1")), s("年干")));
    harness_->query();
  }

  StatsPage& page() { return harness_->find<StatsPage>(s("统计页")); }
  FeatureChartView& chartArea() { return harness_->find<FeatureChartView>(s("统计图区")); }
  QLabel& note() { return harness_->find<QLabel>(s("统计说明")); }
  QLabel& logCount() { return harness_->find<QLabel>(s("统计日志计数")); }
  size_t forcedCount() {
    return static_cast<size_t>(std::count_if(page().rows().begin(), page().rows().end(),
                                             [](const FeatureStat& row) { return row.forced; }));
  }
  QTableView& table() { return harness_->find<QTableView>(s("统计表")); }
  QChart& chart() { return *harness_->find<QChartView>(s("统计图")).chart(); }
  QString cell(int row, int column) {
    return table().model()->index(row, column).data().toString();
  }
  QStringList column(int c) {
    QStringList cells;
    for (int r = 0; r < table().model()->rowCount(); ++r) cells << cell(r, c);
    return cells;
  }
};

QTEST_MAIN(StatsPageTest)
#include "stats_page_test.moc"
