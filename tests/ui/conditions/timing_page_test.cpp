// The page 条件7—运程: its six rows, the item picking the subject list and
// clearing the row but its event keyword, the subject presetting the count, the event words the
// loaded records offer, and a query with a row of it.

#include "conditions/timing_page.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "conditions/panel_rules.h"
#include "fixture_databases.h"
#include "ports/qt_text.h"
#include "stats/stats_page.h"
#include "window_harness.h"

using namespace bazi;
using namespace bazi::ui;
using namespace bazi::ui::test;

namespace {

QString s(const char* utf8) { return QString::fromUtf8(utf8); }

// Index of the 条件7—运程 tab in 高级选择夹1; the first test checks its title and that the relations page
// sits right before it.
constexpr int kTimingTab = 7;

// Every item text, enabled or not, in list order.
QStringList itemsOf(const QComboBox& combo) {
  QStringList items;
  for (int i = 0; i < combo.count(); ++i) items << combo.itemText(i);
  return items;
}

}  // namespace

// harness_ is new for each test; fixtures_ is set only by tests that call loadEventCharts. cleanup
// resets the window before the fixtures, the same order as WindowAndTwoDatabases::closeWindow.
class TimingPageTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { harness_ = std::make_unique<WindowHarness>(); }
  void cleanup() {
    harness_.reset();
    fixtures_.reset();
  }

  // In each of the six rows the event combo is editable, the item combo holds kTimingItems
  // entries, and the count is the only combo that starts disabled.
  void sixRowsAfterTheRelationsPage() {
    auto& tabs = harness_->find<QTabWidget>(s("高级选择夹1"));
    QCOMPARE(tabs.tabText(kTimingTab), s("条件7—运程"));
    QCOMPARE(tabs.tabText(kTimingTab - 1), s("条件6—关系"));
    QCOMPARE(harness_->find<QGroupBox>(s("分组框_运程")).title(), s("运程"));
    for (int k = 1; k <= 6; ++k) {
      const QString n = QString::number(k);
      QVERIFY(harness_->find<QComboBox>(s("组合框_事件运程") + n).isEditable());
      QCOMPARE(harness_->find<QComboBox>(s("组合框_项目运程") + n).count(), kTimingItems);
      QVERIFY(harness_->find<QComboBox>(s("组合框_项目运程") + n).isEnabled());
      QVERIFY(harness_->find<QComboBox>(s("组合框_运程") + n).isEnabled());
      QVERIFY(!harness_->find<QComboBox>(s("组合框_运程数量") + n).isEnabled());
      // The row reads 事件, 项目, 内容: the keyword comes first.
      QVERIFY(harness_->find<QComboBox>(s("组合框_事件运程") + n).isEnabled());
    }
  }

  void theItemPicksTheSubjectsAndClearsTheRowButTheKeyword() {
    harness_->showPage(kTimingTab);
    auto& item = harness_->find<QComboBox>(s("组合框_项目运程2"));
    auto& subject = harness_->find<QComboBox>(s("组合框_运程2"));
    auto& count = harness_->find<QComboBox>(s("组合框_运程数量2"));
    auto& event = harness_->find<QComboBox>(s("组合框_事件运程2"));

    // This item fills the subject combo with the branch relations, "-" first.
    QVERIFY(chooseItem(item, s("流年与日支")));
    QCOMPARE(itemsOf(subject),
             (QStringList{s("-"), s("地支六合"), s("地支六冲"), s("半合"), s("相刑"), s("自刑"),
                          s("六害"), s("六破"), s("暗合")}));
    // Choosing a subject presets the count to 非0 and opens it.
    QVERIFY(chooseItem(subject, s("地支六冲")));
    QCOMPARE(count.currentText(), s("非0"));
    QVERIFY(count.isEnabled());
    QVERIFY(event.isEnabled());
    // The typed keyword reaches the model as GBK bytes, the form toGbk gives.
    typeText(event, s("结婚"));
    QCOMPARE(harness_->panel().row(Group::Timing, 2).event, toGbk(s("结婚")));
    QCOMPARE(harness_->panel().conditionCount(), 1);

    // Switching the item loads another subject list (first entry after "-" is 长生), resets the
    // subject to "-" and the count to 0, and closes the count; the row then no longer counts as a
    // condition.
    QVERIFY(chooseItem(item, s("日主于大运支")));
    QCOMPARE(subject.currentText(), s("-"));
    QCOMPARE(subject.itemText(1), s("长生"));
    QCOMPARE(count.currentText(), s("0"));
    QVERIFY(!count.isEnabled());
    // The keyword is the row's first field, chosen before the item: it stays.
    QVERIFY(event.isEnabled());
    QCOMPARE(event.currentText(), s("结婚"));
    QCOMPARE(harness_->panel().conditionCount(), 0);
  }

  // The event words come from the records' event fields with the leading year stripped, each word
  // listed once. The fixture's two "2010年结婚" records give one 结婚, and "1999年参军" gives 参军.
  void theEventWordsOfTheRecordsWithoutTheirYears() {
    loadEventCharts();
    harness_->showPage(kTimingTab);
    const QStringList items = itemsOf(harness_->find<QComboBox>(s("组合框_事件运程1")));
    QCOMPARE(items.first(), s("-"));
    QVERIFY(items.contains(s("结婚")));
    QVERIFY(items.contains(s("参军")));
    QVERIFY(!items.contains(s("1999年参军")));
    QCOMPARE(items.count(s("结婚")), 1);
  }

  // A query with item 流年与日支, subject 地支六合 and keyword 结婚 over the three fixture records.
  void aQueryOnTheYearOfAnEvent() {
    loadEventCharts();
    harness_->showPage(kTimingTab);
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_项目运程1")), s("流年与日支")));
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_运程1")), s("地支六合")));
    typeText(harness_->find<QComboBox>(s("组合框_事件运程1")), s("结婚"));
    harness_->query();
    // 2010 庚寅: 寅 combines with 王一's day branch 亥, not with 王二's 寅.
    QCOMPARE(harness_->resultCount(), size_t{1});
    // After the query, the tab widget is at index 8.
    QCOMPARE(harness_->find<QTabWidget>(s("高级选择夹1")).currentIndex(), 8);

    // The statistics compare the ten gods of the match's 2010 (庚, 正印 to 癸)
    // with those of every event; typing a keyword no event holds empties them.
    harness_->window().settleJobs();
    // The first column of the statistics table holds feature names such as 流年:正印.
    const QAbstractItemModel& events = *harness_->find<QTableView>(s("事件统计表")).model();
    QVERIFY(events.rowCount() > 0);
    QStringList features;
    for (int r = 0; r < events.rowCount(); ++r) features << events.index(r, 0).data().toString();
    QVERIFY(features.contains(s("流年:正印")));
    const QString csv = dir_.filePath(s("统计.csv"));
    QVERIFY(harness_->window().findChild<StatsPage*>() != nullptr);
    harness_->window().findChild<StatsPage*>()->finishPending();
    // exportTo must succeed, and the CSV it writes must hold the same 流年:正印 row as the table.
    QVERIFY(harness_->window().findChild<StatsPage*>()->exportTo(csv));
    QVERIFY(QString::fromUtf8(contentsOf(csv)).contains(s("流年:正印")));
    auto& keyword = harness_->find<QLineEdit>(s("输入框_事件关键字"));
    keyword.setText(s("出国"));
    // setText alone does not emit editingFinished, so the test emits it as if the user had left
    // the field.
    emit keyword.editingFinished();
    harness_->window().settleJobs();
    QCOMPARE(events.rowCount(), 0);
  }

 private:
  // Three records: two carry the same event with the same year, and the third carries another
  // event. The keyword list thus has a duplicate to merge, and the query has records that do not
  // match.
  void loadEventCharts() {
    fixtures_ = std::make_unique<FixtureFolder>();
    const QString path = fixtures_->database(
        s("事件.edb"), {{"王一", "辛巳 甲午 癸亥 癸丑", "2001-06-29 02:30", "2010年结婚"},
                        {"王二", "甲子 乙丑 丙寅 丁卯", "1984-02-20 06:00", "2010年结婚"},
                        {"王三", "甲子 乙丑 丙寅 丁卯", "1984-02-20 06:00", "1999年参军"}});
    harness_->load({path});
  }

  std::unique_ptr<WindowHarness> harness_;
  std::unique_ptr<FixtureFolder> fixtures_;
  // Holds the exported CSV. It belongs to the test object, so it is shared by all test functions.
  QTemporaryDir dir_;
};

QTEST_MAIN(TimingPageTest)
#include "timing_page_test.moc"
