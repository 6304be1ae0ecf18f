// The page "统计" of the window: empty before a query, filled after one from
// the matches against the loaded charts, sortable, exported as CSV and PNG.

#include "stats/stats_page.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QFileInfo>
#include <QHorizontalBarSeries>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "fixture_databases.h"
#include "ports/qt_text.h"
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
  void init() { openWindow(); }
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
    const QStringList titles = {s("特征"),     s("符合数"), s("含此特征"), s("占比"),
                                s("全库占比"), s("提升"),   s("p"),        s("q")};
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
    QCOMPARE(note().text(), s("符合条件：3 个命例  全部：5 个命例  特征：%1  （q < 0.05 的特征："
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
