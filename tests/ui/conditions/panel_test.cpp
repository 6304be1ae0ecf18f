// The panel as the user edits it: the rules run on the user's choices in the
// subject and position combos of every group and nowhere else, and every
// control writes the model the query reads.

#include <QCheckBox>
#include <QRadioButton>
#include <QTest>

#include "ports/qt_text.h"
#include "window_harness.h"

using namespace bazi;
using namespace bazi::ui::test;

namespace {

// Every widget name and item text below is a UTF-8 literal, read through this helper so the
// Chinese text reaches Qt intact.
QString s(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

// Unlike the other condition tests, this one loads no database: every check runs on the panel and
// its model alone.
class PanelTest : public QObject {
  Q_OBJECT

 private slots:
  // A fresh window before each test, so the rules start from a cleared panel and no choice carries
  // over from an earlier test.
  void init() { harness_ = std::make_unique<WindowHarness>(); }
  void cleanup() { harness_.reset(); }

  // Row 2 of the hidden-elements group: a subject enables its position, count and 不透 box, and
  // clearing it resets all three, disables them and zeroes the model row.
  void clearingRowB2ResetsAndDisablesItsControls() {
    auto& subject = combo("组合框_行02");
    auto& position = combo("组合框_位置行02");
    auto& count = combo("组合框_行数量02");
    auto& notRevealed = harness_->find<QCheckBox>(s("选择框_行透02"));

    QVERIFY(chooseItem(subject, s("金")));
    QVERIFY(position.isEnabled() && count.isEnabled() && notRevealed.isEnabled());
    // A fixed position presets the count to "非0", checked on the next line.
    QVERIFY(chooseItem(position, s("日柱")));
    QCOMPARE(count.currentText(), s("非0"));
    QVERIFY(click(notRevealed));
    QVERIFY(notRevealed.isChecked());
    // The check box writes the model row at once, with no query needed.
    QVERIFY(panelRow(Group::HiddenElements, 2).notRevealed);

    QVERIFY(chooseItem(subject, s("-")));
    QCOMPARE(position.currentText(), s("不固定"));
    QCOMPARE(count.currentText(), s("0"));
    QVERIFY(!notRevealed.isChecked());
    QVERIFY(!position.isEnabled() && !count.isEnabled() && !notRevealed.isEnabled());
    QCOMPARE(panelRow(Group::HiddenElements, 2).position, 0);
    QCOMPARE(panelRow(Group::HiddenElements, 2).count, 0);
    QVERIFY(!panelRow(Group::HiddenElements, 2).notRevealed);

    // Choosing a subject again re-enables the controls but keeps the reset values rather than
    // restoring 日柱, "非0" and the check.
    QVERIFY(chooseItem(subject, s("金")));
    QVERIFY(position.isEnabled() && count.isEnabled() && notRevealed.isEnabled());
    QCOMPARE(position.currentText(), s("不固定"));
    QCOMPARE(count.currentText(), s("0"));
    QVERIFY(!notRevealed.isChecked());
  }

  void clearingRowA1ChecksUnrestrictedAgain() {
    QVERIFY(chooseItem(combo("组合框_行1"), s("木")));
    // Radios 1 to 5 belong to row A 1; radio 1 is the one the model reads as Unrestricted, as the
    // checks after clearing show.
    auto& revealed = radio(2);  // "透干" of row A 1
    QVERIFY(click(revealed));
    QVERIFY(revealed.isChecked());
    QCOMPARE(panelRow(Group::ChartElements, 1).reveal, RevealOption::Revealed);

    QVERIFY(chooseItem(combo("组合框_行1"), s("-")));
    QVERIFY(radio(1).isChecked());
    for (int n : {2, 3, 4, 5}) QVERIFY(!radio(n).isChecked());
    for (int n = 1; n <= 5; ++n) QVERIFY(!radio(n).isEnabled());
    QCOMPARE(panelRow(Group::ChartElements, 1).reveal, RevealOption::Unrestricted);
  }

  // A fixed position replaces the chosen ">=2" with "非0", and going back to 不固定 leaves "非0" in
  // place.
  void positionOverwritesAChosenCountAndFreeLeavesIt() {
    QVERIFY(chooseItem(combo("组合框_神3"), s("正财")));
    QVERIFY(chooseItem(combo("组合框_神数量3"), s(">=2")));
    QVERIFY(chooseItem(combo("组合框_位置神3"), s("月干")));
    QCOMPARE(combo("组合框_神数量3").currentText(), s("非0"));
    QCOMPARE(combo("组合框_神数量3").currentIndex(), 8);
    QVERIFY(chooseItem(combo("组合框_位置神3"), s("不固定")));
    QCOMPARE(combo("组合框_神数量3").currentText(), s("非0"));
    // The model keeps the count as the combo's index: "非0" sits at 8 in this group.
    QCOMPARE(panelRow(Group::ChartTenGods, 3).count, 8);
  }

  // notZero is the index of "非0" in each group's count combo. It differs by group: 9 in A, 8 in F,
  // 7 in H to K, 5 in the rest.
  void notZeroPresetInEveryGroup_data() {
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("count");
    QTest::addColumn<int>("notZero");
    QTest::newRow("A") << s("组合框_行5") << s("土") << s("组合框_位置行5") << s("组合框_行数量5")
                       << 9;
    QTest::newRow("B") << s("组合框_行05") << s("水") << s("组合框_位置行05")
                       << s("组合框_行数量05") << 5;
    QTest::newRow("C") << s("组合框_干2") << s("庚") << s("组合框_位置干2") << s("组合框_干数量2")
                       << 5;
    QTest::newRow("D") << s("组合框_支3") << s("午") << s("组合框_位置支3") << s("组合框_支数量3")
                       << 5;
    QTest::newRow("E") << s("组合框_藏4") << s("癸") << s("组合框_位置藏4") << s("组合框_藏数量4")
                       << 5;
    QTest::newRow("F") << s("组合框_神7") << s("比肩") << s("组合框_位置神7") << s("组合框_神数量7")
                       << 8;
    QTest::newRow("G") << s("组合框_神06") << s("劫财") << s("组合框_位置神06")
                       << s("组合框_神数量06") << 5;
    QTest::newRow("H") << s("组合框_神煞12") << s("空亡") << s("组合框_位置神煞12")
                       << s("组合框_神煞数12") << 7;
    QTest::newRow("I") << s("组合框_关系2") << s("地支六冲") << s("组合框_位置关系2")
                       << s("组合框_关系数量2") << 7;
    QTest::newRow("J") << s("组合框_长生1") << s("帝旺") << s("组合框_位置长生1")
                       << s("组合框_长生数量1") << 7;
    QTest::newRow("K") << s("组合框_纳音3") << s("海中金") << s("组合框_位置纳音3")
                       << s("组合框_纳音数量3") << 7;
  }
  void notZeroPresetInEveryGroup() {
    QFETCH(QString, subject);
    QFETCH(QString, item);
    QFETCH(QString, position);
    QFETCH(QString, count);
    QFETCH(int, notZero);
    QVERIFY(chooseItem(harness_->find<QComboBox>(subject), item));
    // Counting the subject "0" times finds the charts without it: red.
    QVERIFY(markedAsZero(harness_->find<QComboBox>(count)));
    auto& positions = harness_->find<QComboBox>(position);
    // Walk back from the last item to the last enabled one, so the choice is a fixed position the
    // rules allow.
    int fixed = positions.count() - 1;
    while (!positionEnabled(positions, fixed)) --fixed;
    QVERIFY(chooseItem(positions, positions.itemText(fixed)));
    QCOMPARE(harness_->find<QComboBox>(count).currentIndex(), notZero);
    QCOMPARE(harness_->find<QComboBox>(count).currentText(), s("非0"));
    // The preset "非0" is no count of 0.
    QVERIFY(!markedAsZero(harness_->find<QComboBox>(count)));
  }

  // 透干 puts the subject on a stem, as a position would: a count of "0"
  // becomes "非0" (and stops being red); a count chosen before stays.
  void revealedPresetsNotZero_data() {
    // revealed and unrestricted name the 透干 radio and the radio it is switched back to for the
    // same row.
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("revealed");
    QTest::addColumn<QString>("unrestricted");
    QTest::addColumn<QString>("count");
    QTest::newRow("A") << s("组合框_行2") << s("金") << s("单选框9") << s("单选框10")
                       << s("组合框_行数量2");
    QTest::newRow("F") << s("组合框_神3") << s("正官") << s("单选框39") << s("单选框40")
                       << s("组合框_神数量3");
  }
  void revealedPresetsNotZero() {
    QFETCH(QString, subject);
    QFETCH(QString, item);
    QFETCH(QString, revealed);
    QFETCH(QString, unrestricted);
    QFETCH(QString, count);
    auto& counts = harness_->find<QComboBox>(count);
    QVERIFY(chooseItem(harness_->find<QComboBox>(subject), item));
    auto& button = harness_->find<QRadioButton>(revealed);
    QCOMPARE(button.text(), s("透干"));
    QVERIFY(click(button));
    // 透干 acts like a fixed position: the count leaves "0" for "非0" and loses its zero mark.
    QCOMPARE(counts.currentText(), s("非0"));
    QVERIFY(!markedAsZero(counts));
    QVERIFY(chooseItem(counts, s("2")));
    QVERIFY(click(harness_->find<QRadioButton>(unrestricted)));
    // Clicking 透干 a second time leaves the chosen "2" alone; only a count of "0" is preset.
    QVERIFY(click(button));
    QCOMPARE(counts.currentText(), s("2"));
  }

  // On 条件7—运程 a row reads 事件, 项目, 内容: the event keyword takes input
  // before the subject is chosen, and stays when the item changes.
  void theEventKeywordIsTheTimingRowsFirstField() {
    // The event field is enabled before any subject or item is chosen.
    auto& event = combo("组合框_事件运程1");
    QVERIFY(event.isEnabled());
    typeText(event, s("结婚"));
    // Choosing the item does not clear the typed keyword.
    QVERIFY(chooseItem(combo("组合框_项目运程1"), s("流年与日支")));
    QCOMPARE(event.currentText(), s("结婚"));
    QVERIFY(chooseItem(combo("组合框_运程1"), s("地支六冲")));
    // The model holds the keyword as text that ui::toQString turns back into "结婚".
    QCOMPARE(ui::toQString(panelRow(Group::Timing, 1).event), s("结婚"));
    // The keyword, the item and the subject of this row together make a single condition.
    QCOMPARE(harness_->panel().conditionCount(), 1);
    QVERIFY(!markedAsZero(combo("组合框_运程数量1")));
  }

  // Swapping 金 for 水 must keep the row's position, count and 通根 choice.
  void changingTheSubjectKeepsTheRowsSettings() {
    QVERIFY(chooseItem(combo("组合框_行3"), s("金")));
    QVERIFY(chooseItem(combo("组合框_位置行3"), s("天干")));
    QVERIFY(chooseItem(combo("组合框_行数量3"), s("3")));
    QVERIFY(click(radio(12)));  // "通根" of row A 3

    QVERIFY(chooseItem(combo("组合框_行3"), s("水")));
    QCOMPARE(combo("组合框_位置行3").currentText(), s("天干"));
    QCOMPARE(combo("组合框_行数量3").currentText(), s("3"));
    QVERIFY(radio(12).isChecked());
    const ConditionRow& row = panelRow(Group::ChartElements, 3);
    // The model stores item indexes: 水 at 3, 天干 at 9 and the count "3" at 3.
    QCOMPARE(row.subject, 3);
    QCOMPARE(row.position, 9);
    QCOMPARE(row.count, 3);
    QCOMPARE(row.reveal, RevealOption::Rooted);
  }

  // Shensha rows use the same enable, preset and reset rules as the other groups.
  void shenshaRowsFollowTheSameRules() {
    auto& subject = combo("组合框_神煞7");
    auto& position = combo("组合框_位置神煞7");
    auto& count = combo("组合框_神煞数7");
    QVERIFY(!position.isEnabled() && !count.isEnabled());
    // While the row has no subject its position combo is disabled, so the choice fails.
    QVERIFY(!chooseItem(position, s("年柱")));

    QVERIFY(chooseItem(subject, s("将星")));
    QVERIFY(position.isEnabled() && count.isEnabled());
    QCOMPARE(position.currentText(), s("不固定"));
    QCOMPARE(count.currentText(), s("0"));
    QVERIFY(chooseItem(position, s("年柱")));
    QCOMPARE(count.currentText(), s("非0"));
    QVERIFY(chooseItem(count, s(">=2")));
    QVERIFY(chooseItem(subject, s("驿马")));  // another subject keeps the settings
    QCOMPARE(position.currentText(), s("年柱"));
    QCOMPARE(count.currentText(), s(">=2"));
    // 驿马 is index 6 and ">=2" is count index 16 in the shensha combos.
    QCOMPARE(panelRow(Group::Shensha, 7).subject, 6);
    QCOMPARE(panelRow(Group::Shensha, 7).position, 1);
    QCOMPARE(panelRow(Group::Shensha, 7).count, 16);
    QCOMPARE(harness_->panel().conditionCount(), 1);

    QVERIFY(chooseItem(subject, s("-")));
    QCOMPARE(position.currentText(), s("不固定"));
    QCOMPARE(count.currentText(), s("0"));
    QVERIFY(!position.isEnabled() && !count.isEnabled());
    QCOMPARE(panelRow(Group::Shensha, 7).position, 0);
    QCOMPARE(panelRow(Group::Shensha, 7).count, 0);
    // Clearing the only set row leaves no condition.
    QCOMPARE(harness_->panel().conditionCount(), 0);
  }

  // Setting the count to "0" after a fixed position, or ticking the hidden-stem box, changes no
  // other control: neither is a rule trigger.
  void countsAndCheckBoxesRunNoRule() {
    QVERIFY(chooseItem(combo("组合框_干1"), s("甲")));
    QVERIFY(chooseItem(combo("组合框_位置干1"), s("月干")));
    QVERIFY(chooseItem(combo("组合框_干数量1"), s("0")));
    QVERIFY(click(harness_->find<QCheckBox>(s("选择框_干藏1"))));
    QCOMPARE(combo("组合框_位置干1").currentText(), s("月干"));
    QCOMPARE(combo("组合框_干数量1").currentText(), s("0"));
    const ConditionRow& row = panelRow(Group::Stems, 1);
    QCOMPARE(row.count, 0);
    // The 选择框_干藏1 box reaches the model as noHiddenStem.
    QVERIFY(row.noHiddenStem);
  }

  // "不指定" is a subject too, so it counts; a row counts once whatever its group.
  void everySubjectCountsAsACondition() {
    QVERIFY(chooseItem(combo("组合框_行1"), s("不指定")));
    QVERIFY(chooseItem(combo("组合框_支4"), s("亥")));
    QVERIFY(chooseItem(combo("组合框_神煞12"), s("空亡")));
    QCOMPARE(harness_->panel().conditionCount(), 3);
    QVERIFY(chooseItem(combo("组合框_支4"), s("-")));
    QCOMPARE(harness_->panel().conditionCount(), 2);
  }

  // 选择框1 sets the yin-yang swap flag.
  void swapBoxAndInformationFieldsReachTheModel() {
    QVERIFY(click(harness_->find<QCheckBox>(s("选择框1"))));
    QVERIFY(harness_->panel().yinYangSwap);
    QVERIFY(chooseItem(combo("组合框_性别"), s("女")));
    typeText(combo("组合框_事件2"), s("升职"));
    QCOMPARE(combo("组合框_事件2").currentText(), s("升职"));
    // infoTexts holds each field's text in GBK, indexed by InfoField, so the expected value is
    // converted the same way.
    const std::string expected = ui::toGbk(s("升职"));
    QCOMPARE(harness_->panel().infoTexts[static_cast<int>(InfoField::Event2)], expected);
    QCOMPARE(harness_->panel().infoTexts[static_cast<int>(InfoField::Gender)], ui::toGbk(s("女")));
    // The sex choice and the event keyword are two conditions, while the swap box adds none.
    QCOMPARE(harness_->panel().conditionCount(), 2);  // each set information field counts
  }

 private:
  // Any non-empty tooltip counts as the zero mark; the tests use it for the red "0" state.
  static bool markedAsZero(const QComboBox& count) { return !count.toolTip().isEmpty(); }
  // Reads the item's model flags, because the rules disable position items rather than remove
  // them.
  static bool positionEnabled(const QComboBox& positions, int index) {
    return positions.model()->flags(positions.model()->index(index, 0)) & Qt::ItemIsEnabled;
  }
  QComboBox& combo(const char* name) { return harness_->find<QComboBox>(s(name)); }
  QRadioButton& radio(int n) {
    return harness_->find<QRadioButton>(s("单选框") + QString::number(n));
  }
  // Rows are numbered from 1 within a group, as in the widget names.
  const ConditionRow& panelRow(Group group, int k) { return harness_->panel().row(group, k); }

  // The harness owns the window; resetting it in cleanup closes the window between tests.
  std::unique_ptr<WindowHarness> harness_;
};

QTEST_MAIN(PanelTest)
#include "panel_test.moc"
