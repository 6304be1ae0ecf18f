// Labels that show a number show all of it: a text too wide for the label is
// broken into lines where there is room below, and elided in the middle with
// the whole text as tooltip where there is none.

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>

#include "fixture_databases.h"
#include "widgets/whole_text_label.h"
#include "widgets/widget_factory.h"
#include "window_harness.h"

using namespace bazi;
using namespace bazi::ui;
using namespace bazi::ui::test;

namespace {

QString s(const char* utf8) { return QString::fromUtf8(utf8); }

// Nothing of what the label shows lies outside it.
bool showsAllItHolds(const QLabel& label) {
  const QFontMetrics metrics = label.fontMetrics();
  const QRect room = label.contentsRect();
  if (!label.wordWrap()) return metrics.horizontalAdvance(label.text()) <= room.width();
  const QRect needed =
      metrics.boundingRect(QRect(0, 0, room.width(), 10000), Qt::TextWordWrap, label.text());
  return needed.width() <= room.width() && needed.height() <= room.height();
}

}  // namespace

class WholeTextTest : public QObject {
  Q_OBJECT

 private slots:
  void shownWithoutCuttingANumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("room");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("tooltip");
    QTest::newRow("fits") << s("共有记录5条") << 0 << s("共有记录5条") << false;
    // 标签19 after a query over 100,320 charts, with the room below it.
    QTest::newRow("count label") << s("条件数：4  符合数：1173") << 0
                                 << s("条件数：4\n符合数：1173") << false;
    QTest::newRow("no room below") << s("条件数：4  符合数：1173") << 20 << QString() << true;
  }
  void shownWithoutCuttingANumber() {
    QFETCH(QString, text);
    QFETCH(int, room);
    QFETCH(QString, shown);
    QFETCH(bool, tooltip);
    QWidget parent;
    parent.resize(200, 120);
    QFont font = parent.font();
    font.setPixelSize(12);
    parent.setFont(font);
    WholeTextLabel* label = placeWholeTextLabel(parent, s("标签19"), {38, 60, 120, 20}, room);
    label->showWholeText(text);
    QCOMPARE(label->wholeText(), text);
    QVERIFY2(showsAllItHolds(*label), qPrintable(label->text()));
    QCOMPARE(label->pos(), QPoint(38, 60));
    QCOMPARE(label->width(), 120);
    if (!shown.isEmpty()) {
      QCOMPARE(label->text(), shown);
      QVERIFY(label->height() >= label->fontMetrics().height() * shown.count(QLatin1Char('\n')));
      QVERIFY(label->geometry().bottom() < parent.height());
    } else {
      QVERIFY(label->text().contains(QChar(0x2026)));  // …
      QVERIFY(label->text().endsWith(s("1173")));
      QCOMPARE(label->height(), 20);
    }
    QCOMPARE(label->toolTip(), tooltip ? text : QString());
    // A shorter text afterwards takes the label back to its height.
    label->showWholeText(s("共有记录5条"));
    QCOMPARE(label->height(), 20);
    QCOMPARE(label->text(), s("共有记录5条"));
  }

  // The live count on page 1 has no room below: its hint is elided in the
  // middle, so the count it ends with still shows.
  void theLiveCountsHintKeepsItsNumber() {
    FixtureFolder fixtures;
    const TwoDatabases files = writeTwoDatabases(fixtures);
    WindowHarness w;
    w.load({files.first, files.second});
    QVERIFY(chooseItem(w.find<QComboBox>(s("组合框_干1")), s("甲")));
    QVERIFY(chooseItem(w.find<QComboBox>(s("组合框_干数量1")), s(">=1")));
    QVERIFY(chooseItem(w.find<QComboBox>(s("组合框_干2")), s("辛")));
    QVERIFY(chooseItem(w.find<QComboBox>(s("组合框_干数量2")), s(">=1")));
    const QString whole = s("符合：0（去掉 条件2—干支 天干 条件二 可得 3）");
    QTRY_COMPARE(wholeText(*w.window().findChild<QLabel*>(s("标签_实时符合数"))), whole);
    for (QLabel* label : w.window().findChildren<QLabel*>(s("标签_实时符合数"))) {
      QVERIFY2(showsAllItHolds(*label), qPrintable(label->text()));
      QVERIFY2(label->text().endsWith(s("可得 3）")), qPrintable(label->text()));
      if (label->text() != whole) QCOMPARE(label->toolTip(), whole);
    }
  }
};

QTEST_MAIN(WholeTextTest)
#include "whole_text_test.moc"
