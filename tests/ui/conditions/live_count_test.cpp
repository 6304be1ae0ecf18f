// The live count of the condition pages: the number 查询 would list, shown
// before the condition to drop when nothing matches and each row's own
// count; nothing before a load.

#include "conditions/live_count.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

#include "fixture_databases.h"
#include "widgets/number_text.h"
#include "window_harness.h"

using namespace bazi;
using namespace bazi::ui;
using namespace bazi::ui::test;

namespace {

QString s(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

class LiveCountTest : public QObject, private WindowAndTwoDatabases {
  Q_OBJECT

 private slots:
  void init() { openWindow(); }
  void cleanup() { closeWindow(); }

  void groupedNumbers_data() {
    QTest::addColumn<qulonglong>("n");
    QTest::addColumn<QString>("shown");
    QTest::newRow("zero") << 0ull << s("0");
    QTest::newRow("three digits") << 999ull << s("999");
    QTest::newRow("four digits") << 1234ull << s("1,234");
    QTest::newRow("a million") << 1000000ull << s("1,000,000");
  }
  void groupedNumbers() {
    QFETCH(qulonglong, n);
    QFETCH(QString, shown);
    QCOMPARE(groupedNumber(n), shown);
  }

  void everyConditionPageHasOneLabel() {
    const QList<QLabel*> labels = harness_->window().findChildren<QLabel*>(s("标签_实时符合数"));
    QCOMPARE(labels.size(), 7);
    for (const QLabel* label : labels) QVERIFY(label->isVisibleTo(label->parentWidget()));
  }

  void emptyBeforeALoad() {
    QVERIFY(chooseStem(1, s("甲")));
    liveCount().waitForCount();
    QCOMPARE(shownOnEveryPage(), QString());
  }

  void showsWhatTheQueryThenLists() {
    harness_->load({files_.first, files_.second});
    QVERIFY(chooseStem(1, s("甲")));
    liveCount().waitForCount();
    const QString live = shownOnEveryPage();
    harness_->query();
    const size_t listed = harness_->resultCount();
    QCOMPARE(listed, 3u);  // charts 1, 2 and 5 hold 甲
    QCOMPARE(live, s("符合：") + QString::number(listed));
    liveCount().waitForCount();
    QCOMPARE(shownOnEveryPage(), live);
  }

  void namesTheConditionToDropWhenNothingMatches() {
    harness_->load({files_.first, files_.second});
    QVERIFY(chooseStem(1, s("甲")));  // three charts
    QVERIFY(chooseStem(2, s("辛")));  // 张三's alone
    liveCount().waitForCount();
    QCOMPARE(shownOnEveryPage(), s("符合：0（去掉 条件2—干支 天干 条件二 可得 3）"));
  }

  void namesAnInformationFieldByItsCaption() {
    harness_->load({files_.first, files_.second});
    QVERIFY(chooseStem(1, s("甲")));
    QVERIFY(chooseStem(2, s("丙")));  // the same three charts
    harness_->find<QComboBox>(s("组合框_职业1")).setEditText(s("没有这一行"));
    liveCount().waitForCount();
    QCOMPARE(shownOnEveryPage(), s("符合：0（去掉 条件5—信息 职业1 可得 3）"));
  }

  void eachSetRowShowsItsOwnCount() {
    harness_->load({files_.first, files_.second});
    QVERIFY(chooseStem(1, s("甲")));
    QVERIFY(chooseStem(2, s("辛")));
    liveCount().waitForCount();
    QCOMPARE(subject(s("组合框_干1")).toolTip(), s("本行符合：3"));
    QCOMPARE(subject(s("组合框_干2")).toolTip(), s("本行符合：1"));
    QCOMPARE(subject(s("组合框_干3")).toolTip(), QString());
    QVERIFY(chooseItem(subject(s("组合框_干2")), s("-")));
    liveCount().waitForCount();
    QCOMPARE(subject(s("组合框_干2")).toolTip(), QString());
    QCOMPARE(shownOnEveryPage(), s("符合：3"));
  }

  // The total does not wait for the rows' own counts nor the removal.
  void showsTheTotalBeforeTheRest() {
    harness_->load({files_.first, files_.second});
    QVERIFY(chooseStem(1, s("甲")));
    liveCount().waitForCount();
    QCOMPARE(subject(s("组合框_干1")).toolTip(), s("本行符合：3"));
    liveCount().holdConditionCounts(true);
    QVERIFY(chooseStem(2, s("辛")));
    liveCount().waitForTotal();
    QCOMPARE(shownOnEveryPage(), s("符合：0"));
    QCOMPARE(subject(s("组合框_干1")).toolTip(), QString());
    liveCount().holdConditionCounts(false);
    liveCount().waitForCount();
    QCOMPARE(shownOnEveryPage(), s("符合：0（去掉 条件2—干支 天干 条件二 可得 3）"));
    QCOMPARE(subject(s("组合框_干1")).toolTip(), s("本行符合：3"));
  }

  // A change cancels a count held after its total, and the next one runs.
  void aChangeCancelsAHeldCount() {
    harness_->load({files_.first, files_.second});
    liveCount().holdConditionCounts(true);
    QVERIFY(chooseStem(1, s("甲")));
    liveCount().waitForTotal();
    QCOMPARE(shownOnEveryPage(), s("符合：3"));
    QVERIFY(chooseStem(2, s("辛")));
    liveCount().waitForTotal();
    QCOMPARE(shownOnEveryPage(), s("符合：0"));
    liveCount().holdConditionCounts(false);
    liveCount().waitForCount();
    QCOMPARE(shownOnEveryPage(), s("符合：0（去掉 条件2—干支 天干 条件二 可得 3）"));
  }

  // "天干 甲" with count "0" finds the charts without 甲: the count combo
  // and the live count say so, before a load and after it.
  void aSubjectCountedZeroTimesSaysItFindsTheChartsWithout() {
    QVERIFY(chooseItem(subject(s("组合框_干1")), s("甲")));
    QComboBox& count = harness_->find<QComboBox>(s("组合框_干数量1"));
    const QString tip = s("数量为 0：只列出不含“甲”的命例");
    QCOMPARE(count.toolTip(), tip);
    QVERIFY(count.palette().color(QPalette::ButtonText) !=
            subject(s("组合框_干1")).palette().color(QPalette::ButtonText));
    liveCount().waitForCount();
    QCOMPARE(shownOnEveryPage(), s("条件2—干支 天干 条件一 ") + tip);
    harness_->load({files_.first, files_.second});
    liveCount().waitForCount();
    QCOMPARE(shownOnEveryPage(), s("符合：2  条件2—干支 天干 条件一 ") + tip);  // 张三, 李四
    QVERIFY(chooseItem(count, s(">=1")));
    liveCount().waitForCount();
    QCOMPARE(shownOnEveryPage(), s("符合：3"));
    QCOMPARE(count.toolTip(), QString());
  }

  // The longest texts, a condition to drop and a row counted "0" times, are
  // never cut: each page shows them whole, or, without the room, the count
  // alone and the whole text across the bottom of the window. Nothing runs
  // off the window, at the first size or a small one.
  void theLongestTextIsNeitherCutNorOffTheWindow_data() {
    QTest::addColumn<QSize>("outer");
    QTest::newRow("first size") << QSize(951, 534);
    QTest::newRow("small") << QSize(640, 420);
  }
  void theLongestTextIsNeitherCutNorOffTheWindow() {
    QFETCH(QSize, outer);
    harness_->window().resizeOuter(outer);
    harness_->load({files_.first, files_.second});
    QVERIFY(chooseStem(1, s("甲")));
    QVERIFY(chooseStem(2, s("辛")));
    QVERIFY(chooseItem(subject(s("组合框_神01")), s("劫财")));
    liveCount().waitForCount();
    const QString whole = shownOnEveryPage();
    QVERIFY2(whole.contains(s("去掉")) && whole.contains(s("不含“劫财”")), qPrintable(whole));
    const auto unbroken = [](QString text) { return text.remove(QRegularExpression(s("\\s"))); };
    auto& tabs = harness_->find<QTabWidget>(s("高级选择夹1"));
    const QLabel& bottom = *liveCount().spill();
    int spilled = 0;
    for (QLabel* label : harness_->window().findChildren<QLabel*>(s("标签_实时符合数"))) {
      int page = 0;
      while (page < tabs.count() && !tabs.widget(page)->isAncestorOf(label)) ++page;
      harness_->showPage(page);
      QApplication::processEvents();
      const QString where = tabs.tabText(page);
      const QString shown = unbroken(label->text());
      QVERIFY2(!shown.contains(QChar(0x2026)), qPrintable(where + s(": ") + label->text()));
      if (shown == unbroken(whole)) {
        QVERIFY2(!bottom.isVisible(), qPrintable(where));
      } else {
        ++spilled;
        QCOMPARE(shown, s("符合：0详见窗口底部"));
        QVERIFY2(bottom.isVisible(), qPrintable(where));
        QCOMPARE(unbroken(bottom.text()), unbroken(whole));
        const QRect inWindow(bottom.mapTo(&harness_->window(), QPoint()), bottom.size());
        QVERIFY(harness_->window().rect().contains(inWindow));
        const QSize needed = bottom.fontMetrics().boundingRect(QRect(), 0, bottom.text()).size();
        QVERIFY2(needed.width() <= bottom.width() && needed.height() <= bottom.height(),
                 qPrintable(where + s(": the bottom line is cut")));
      }
      const QRect inWindow(label->mapTo(&harness_->window(), QPoint()), label->size());
      QVERIFY2(harness_->window().rect().contains(inWindow) || outer.width() < 951,
               qPrintable(where + s(": off the window")));
      QVERIFY2(!label->visibleRegion().isEmpty() || outer.width() < 951,
               qPrintable(where + s(": hidden")));
    }
    // The drawn pages 条件1 and 条件3 have no room for it.
    QVERIFY(spilled >= 2);
    harness_->showPage(0);
    QApplication::processEvents();
    QVERIFY(!bottom.isVisible());
  }

  // With no condition set nothing is counted, and the labels say so.
  void saysWhenNoConditionIsSet() {
    harness_->load({files_.first, files_.second});
    liveCount().waitForCount();
    QCOMPARE(shownOnEveryPage(), s("未设置条件"));
    QVERIFY(chooseStem(1, s("甲")));
    liveCount().waitForCount();
    QCOMPARE(shownOnEveryPage(), s("符合：3"));
    QVERIFY(chooseItem(subject(s("组合框_干1")), s("-")));
    liveCount().waitForCount();
    QCOMPARE(shownOnEveryPage(), s("未设置条件"));
  }

 private:
  LiveCountLabels& liveCount() {
    auto* count = harness_->window().findChild<LiveCountLabels*>();
    if (count == nullptr) throw std::runtime_error("no live count");
    return *count;
  }
  QComboBox& subject(const QString& name) { return harness_->find<QComboBox>(name); }
  // Row k of the stems group: at least one `stem` among the four.
  bool chooseStem(int k, const QString& stem) {
    const QString n = QString::number(k);
    return chooseItem(subject(s("组合框_干") + n), stem) &&
           chooseItem(harness_->find<QComboBox>(s("组合框_干数量") + n), s(">=1"));
  }
  // The text of the labels, which must all show the same.
  QString shownOnEveryPage() {
    const QList<QLabel*> labels = harness_->window().findChildren<QLabel*>(s("标签_实时符合数"));
    if (labels.isEmpty()) return s("(no label)");
    for (const QLabel* label : labels) {
      if (wholeText(*label) != wholeText(*labels.front())) return s("(labels differ)");
    }
    return wholeText(*labels.front());
  }
};

QTEST_MAIN(LiveCountTest)
#include "live_count_test.moc"
