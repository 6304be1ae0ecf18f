// The page "统计" of the window: empty before a query, filled after one from
// the matches against the loaded charts, sortable, exported as CSV and PNG.

#include "stats_page.h"

#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QHorizontalBarSeries>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "fixture_databases.h"
#include "window_harness.h"

using namespace bazi;
using namespace bazi::ui;
using namespace bazi::ui::test;

namespace {

QString s(const char* utf8) { return QString::fromUtf8(utf8); }

const int kStatsTab = 7;

}  // namespace

class StatsPageTest : public QObject, private WindowAndTwoDatabases {
  Q_OBJECT

 private slots:
  void init() { openWindow(); }
  void cleanup() { closeWindow(); }

  void theLastPageSaysNoQueryYet() {
    auto& tabs = harness_->find<QTabWidget>(s("高级选择夹1"));
    QCOMPARE(tabs.tabText(kStatsTab), s("统计"));
    QCOMPARE(tabs.tabText(6), s("查询结果"));
    QVERIFY(note().text().startsWith(s("尚未查询")));
    QCOMPARE(table().model()->rowCount(), 0);
    QVERIFY(!harness_->find<QPushButton>(s("按钮_导出统计")).isEnabled());
  }

  void aQueryFillsThePageAfterTheResults() {
    queryYearStemJia();
    // The query still brings the results to the front.
    QCOMPARE(harness_->find<QTabWidget>(s("高级选择夹1")).currentIndex(), 6);
    page().finishPending();

    // Charts 1, 2 and 5 of five match; their day stems are 丙, 戊 and 壬.
    QCOMPARE(note().text(), s("符合数：3  全部：5  特征：%1  （q < 0.05 的特征：表中粗体，图中 *）")
                                .arg(page().rows().size()));
    QCOMPARE(table().model()->rowCount(), static_cast<int>(page().rows().size()));
    const QStringList features = column(0);
    QVERIFY(features.contains(s("日主:丙")));
    QVERIFY(!features.contains(s("日主:甲")));  // no chart has it
    const int men = static_cast<int>(features.indexOf(s("性别:男")));
    QVERIFY(men >= 0);
    QCOMPARE(cell(men, 1), s("3"));
    QCOMPARE(cell(men, 2), s("3"));
    QCOMPARE(cell(men, 5), s("5"));
    QCOMPARE(cell(men, 7), s("1.000000"));
    QCOMPARE(cell(men, 8), s("1.00000e+00"));
    QVERIFY(harness_->find<QPushButton>(s("按钮_导出统计")).isEnabled());

    // Two bars per charted feature, at most fifteen features.
    const auto series = chart().series();
    QCOMPARE(series.size(), 1);
    const auto* bars = qobject_cast<QHorizontalBarSeries*>(series.front());
    QVERIFY(bars != nullptr);
    QCOMPARE(bars->count(), 2);
    QCOMPARE(bars->barSets()[0]->count(),
             static_cast<int>(std::min<size_t>(15, page().rows().size())));
  }

  void theTableSortsByAnyColumn() {
    queryYearStemJia();
    page().finishPending();
    table().sortByColumn(5, Qt::DescendingOrder);  // K
    const QStringList totals = column(5);
    for (int r = 1; r < totals.size(); ++r) QVERIFY(totals[r - 1].toInt() >= totals[r].toInt());
    table().sortByColumn(0, Qt::AscendingOrder);
    const QStringList names = column(0);
    for (int r = 1; r < names.size(); ++r) QVERIFY(names[r - 1] <= names[r]);
  }

  void exportWritesTheTableAndTheChart() {
    queryYearStemJia();
    page().finishPending();
    QTemporaryDir dir;
    const QString csvPath = dir.filePath(s("统计.csv"));
    page().setExportPathChooser([&] { return csvPath; });
    QTest::mouseClick(&harness_->find<QPushButton>(s("按钮_导出统计")), Qt::LeftButton);

    QFile csv(csvPath);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QByteArray text = csv.readAll();
    QVERIFY(text.startsWith("feature,n,k,share,N,K,base_share,lift,p,q\r\n"));
    QCOMPARE(text.count("\r\n"), static_cast<qsizetype>(page().rows().size() + 1));
    QVERIFY(text.contains(s("\r\n性别:男,3,3,1.000000,5,5,1.000000,1.000000,").toUtf8()));
    QVERIFY(!QImage(dir.filePath(s("统计.png"))).isNull());
    QVERIFY(harness_->messages.shown.empty());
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
