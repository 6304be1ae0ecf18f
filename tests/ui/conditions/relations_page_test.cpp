// The page "条件6—关系" as the user edits it: its rows take the focus in
// reading order; a row's combos take input only while its subject is set,
// the element only for a kind that forms one; positions of the other number
// of pillars cannot be picked; a fixed position presets "非0"; clearing the
// subject puts every combo of the row back to its first state.

#include <QStandardItemModel>
#include <QTabWidget>
#include <QTest>

#include "window_harness.h"

using namespace bazi;
using namespace bazi::ui::test;

namespace {

// Builds a QString from a UTF-8 literal, so the Chinese object names and item texts in this file
// compare equal to the strings the widgets hold.
QString s(const char* utf8) { return QString::fromUtf8(utf8); }

// Joins a column prefix and a row number into a combo's object name; for example ("组合框_关系", 3)
// gives "组合框_关系3", the third relation row's combo in that column.
QString named(const char* prefix, int k) { return s(prefix) + QString::number(k); }

// The items of a combo the user can pick.
QStringList enabledItems(QComboBox& combo) {
  // A greyed-out item stays in the combo's list but is disabled in its standard model, so finding
  // it needs the model as well as the combo.
  auto* items = qobject_cast<QStandardItemModel*>(combo.model());
  QStringList enabled;
  for (int i = 0; i < combo.count(); ++i) {
    // If the model is not a QStandardItemModel, no item can be seen as disabled, so every item
    // counts as enabled.
    if (items == nullptr || items->item(i)->isEnabled()) enabled << combo.itemText(i);
  }
  return enabled;
}

// Positions that suit any kind of relation: unfixed, or containing one given pillar.
const QStringList kAnyPlace = {s("不固定"), s("含年柱"), s("含月柱"), s("含日柱"), s("含时柱")};
// Pairs of pillars, offered only for kinds formed by two pillars, such as 地支六冲 below.
const QStringList kPairs = {s("年月"), s("年日"), s("年时"), s("月日"), s("月时"), s("日时")};
// Triples of pillars, offered only for kinds formed by three pillars, such as 三会 below.
const QStringList kTriples = {s("年月日"), s("年月时"), s("年日时"), s("月日时")};

// Takes a sorted copy, so list comparisons ignore the order in which the combo lists its items.
QStringList sorted(QStringList items) {
  items.sort();
  return items;
}

}  // namespace

// init builds a fresh window for each test function and cleanup drops it, so choices made in one
// test never carry into the next.
class RelationsPageTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { harness_ = std::make_unique<WindowHarness>(); }
  void cleanup() { harness_.reset(); }

  // Follows the focus chain once round from the first relation combo and keeps only this page's
  // combos. They must come row by row: every column of row 1, then row 2, through 7 relation rows,
  // 4 长生 rows and 4 纳音 rows.
  void theFocusGoesAlongEachRowThenDown() {
    QStringList expected;
    // The 纳音 group has only three columns; the nullptr fills its fourth slot and is skipped when
    // the expected names are built.
    const struct {
      const char* prefixes[4];
      int rows;
    } groups[] = {{{"组合框_关系", "组合框_位置关系", "组合框_五行关系", "组合框_关系数量"}, 7},
                  {{"组合框_长生", "组合框_参照长生", "组合框_位置长生", "组合框_长生数量"}, 4},
                  {{"组合框_纳音", "组合框_位置纳音", "组合框_纳音数量", nullptr}, 4}};
    for (const auto& group : groups) {
      for (int k = 1; k <= group.rows; ++k) {
        for (const char* prefix : group.prefixes) {
          if (prefix != nullptr) expected << named(prefix, k);
        }
      }
    }
    auto& tabs = harness_->find<QTabWidget>(s("高级选择夹1"));
    // Tab 6 is taken to be this page, and the title check on the next line guards that index.
    QWidget& page = *tabs.widget(6);
    QCOMPARE(tabs.tabText(6), s("条件6—关系"));
    QStringList chain;
    QWidget* first = &combo("组合框_关系1");
    // Widgets that are not combos, or lie outside the page, are still followed but not recorded;
    // the loop ends when the chain returns to where it started.
    for (QWidget* w = first;;) {
      if (qobject_cast<QComboBox*>(w) != nullptr && page.isAncestorOf(w)) chain << w->objectName();
      w = w->nextInFocusChain();
      if (w == first) break;
    }
    QCOMPARE(chain, expected);
  }

  void aRelationRowTakesWhatItsKindAllows() {
    auto& subject = combo("组合框_关系3");
    auto& position = combo("组合框_位置关系3");
    auto& element = combo("组合框_五行关系3");
    auto& count = combo("组合框_关系数量3");
    // Before a subject is chosen, only the subject combo takes input.
    QVERIFY(subject.isEnabled());
    QVERIFY(!position.isEnabled() && !element.isEnabled() && !count.isEnabled());

    // 地支六冲 is a two-pillar kind with no element, so position and count open, the element stays
    // closed, and the positions offer only the any-place items and the pairs.
    QVERIFY(chooseItem(subject, s("地支六冲")));
    QVERIFY(position.isEnabled() && count.isEnabled());
    QVERIFY(!element.isEnabled());
    QCOMPARE(sorted(enabledItems(position)), sorted(kAnyPlace + kPairs));

    // A three-pillar kind that forms an element opens the element combo and offers the triples in
    // place of the pairs.
    QVERIFY(chooseItem(subject, s("三会")));
    QVERIFY(element.isEnabled());
    QCOMPARE(sorted(enabledItems(position)), sorted(kAnyPlace + kTriples));
    // Fixing a position presets the count to 非0.
    QVERIFY(chooseItem(position, s("年月日")));
    QCOMPARE(count.currentText(), s("非0"));
    QVERIFY(chooseItem(element, s("木")));
    // The element choice reaches row 3 of the panel's Relations group, not only the combo.
    QCOMPARE(panelRow(Group::Relations, 3).element, 2);

    // A kind of two pillars and no element: the triple and the element go.
    QVERIFY(chooseItem(subject, s("六害")));
    // 年月日 is not offered for a pair kind, so the position falls back to 不固定, while the count keeps
    // the 非0 it was given.
    QCOMPARE(position.currentText(), s("不固定"));
    QCOMPARE(element.currentText(), s("-"));
    QVERIFY(!element.isEnabled());
    QCOMPARE(count.currentText(), s("非0"));
    // The model row agrees with the combos: position and element are both back to 0.
    const ConditionRow& row = panelRow(Group::Relations, 3);
    QCOMPARE(row.position, 0);
    QCOMPARE(row.element, 0);

    // "含…" fits every kind and stays.
    QVERIFY(chooseItem(position, s("含时柱")));
    QVERIFY(chooseItem(subject, s("三刑")));
    QCOMPARE(position.currentText(), s("含时柱"));
  }

  void clearingAnyRowOfThePageResetsAndDisablesIt_data() {
    QTest::addColumn<QStringList>("combos");  // subject, then the others
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QStringList>("initial");
    QTest::newRow("I") << QStringList{s("组合框_关系7"), s("组合框_位置关系7"),
                                      s("组合框_五行关系7"), s("组合框_关系数量7")}
                       << QStringList{s("半合"), s("日时"), s("火"), s(">=2")}
                       << QStringList{s("-"), s("不固定"), s("-"), s("0")};
    QTest::newRow("J") << QStringList{s("组合框_长生2"), s("组合框_参照长生2"),
                                      s("组合框_位置长生2"), s("组合框_长生数量2")}
                       << QStringList{s("墓"), s("本柱"), s("日支"), s("<=1")}
                       << QStringList{s("-"), s("日主"), s("不固定"), s("0")};
    QTest::newRow("K") << QStringList{s("组合框_纳音4"), s("组合框_位置纳音4"),
                                      s("组合框_纳音数量4")}
                       << QStringList{s("纳音土"), s("时柱"), s("非0")}
                       << QStringList{s("-"), s("不固定"), s("0")};
  }
  void clearingAnyRowOfThePageResetsAndDisablesIt() {
    QFETCH(QStringList, combos);
    QFETCH(QStringList, chosen);
    QFETCH(QStringList, initial);
    // The choices are made in list order, subject first, because the other combos take input only
    // once the subject is set.
    for (qsizetype c = 0; c < combos.size(); ++c) {
      QVERIFY2(chooseItem(harness_->find<QComboBox>(combos[c]), chosen[c]), qPrintable(combos[c]));
    }
    // A filled row counts as exactly one condition of the panel.
    QCOMPARE(harness_->panel().conditionCount(), 1);
    // Setting the subject back to "-" clears the whole row.
    QVERIFY(chooseItem(harness_->find<QComboBox>(combos[0]), s("-")));
    for (qsizetype c = 0; c < combos.size(); ++c) {
      auto& control = harness_->find<QComboBox>(combos[c]);
      QCOMPARE(control.currentText(), initial[c]);
      // After the clear, only entry 0, the subject, stays enabled.
      QCOMPARE(control.isEnabled(), c == 0);
    }
    QCOMPARE(harness_->panel().conditionCount(), 0);
  }

  // One row from each group, each with a fixed place that can be picked for it.
  void aFixedPositionPresetsNotZeroOnEveryGroupOfThePage_data() {
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("count");
    QTest::newRow("I") << s("组合框_关系1") << s("天干五合") << s("组合框_位置关系1") << s("年时")
                       << s("组合框_关系数量1");
    QTest::newRow("J") << s("组合框_长生4") << s("长生") << s("组合框_位置长生4") << s("时支")
                       << s("组合框_长生数量4");
    QTest::newRow("K") << s("组合框_纳音2") << s("海中金") << s("组合框_位置纳音2") << s("月柱")
                       << s("组合框_纳音数量2");
  }
  void aFixedPositionPresetsNotZeroOnEveryGroupOfThePage() {
    QFETCH(QString, subject);
    QFETCH(QString, item);
    QFETCH(QString, position);
    QFETCH(QString, place);
    QFETCH(QString, count);
    QVERIFY(chooseItem(harness_->find<QComboBox>(subject), item));
    // The count is set to >=2 first, so the later 非0 shows the preset overriding a value the user
    // chose.
    QVERIFY(chooseItem(harness_->find<QComboBox>(count), s(">=2")));
    QVERIFY(chooseItem(harness_->find<QComboBox>(position), place));
    QCOMPARE(harness_->find<QComboBox>(count).currentText(), s("非0"));
    // Going back to 不固定 does not undo the preset: the count stays 非0.
    QVERIFY(chooseItem(harness_->find<QComboBox>(position), s("不固定")));
    QCOMPARE(harness_->find<QComboBox>(count).currentText(), s("非0"));
  }

  void theStageReferenceAndTheNaYinReachTheModel() {
    QVERIFY(chooseItem(combo("组合框_长生1"), s("帝旺")));
    // Once a 长生 row's subject is chosen, its reference starts at 日主.
    QCOMPARE(combo("组合框_参照长生1").currentText(), s("日主"));
    QVERIFY(chooseItem(combo("组合框_参照长生1"), s("月干")));
    QVERIFY(chooseItem(combo("组合框_纳音3"), s("大海水")));
    // Both rows reach the model as indexes, and the two filled rows make two conditions.
    const ConditionRow& stage = panelRow(Group::Stages, 1);
    QCOMPARE(stage.subject, 5);
    QCOMPARE(stage.reference, 2);
    QCOMPARE(panelRow(Group::NaYin, 3).subject, 30);
    QCOMPARE(harness_->panel().conditionCount(), 2);
  }

 private:
  // Looks a combo up by object name in the current test's window.
  QComboBox& combo(const char* name) { return harness_->find<QComboBox>(s(name)); }
  const ConditionRow& panelRow(Group group, int k) { return harness_->panel().row(group, k); }

  std::unique_ptr<WindowHarness> harness_;
};

QTEST_MAIN(RelationsPageTest)
#include "relations_page_test.moc"
