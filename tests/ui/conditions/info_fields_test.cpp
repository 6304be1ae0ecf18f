// The page "条件5—信息": typed keywords and the sex choice filter the charts
// when 查询 is pressed, with no Enter needed after typing.

#include <QComboBox>
#include <QLabel>
#include <QTableView>
#include <QTest>

#include "db_test_support.h"
#include "fixture_databases.h"
#include "ports/qt_text.h"
#include "window_harness.h"

using namespace bazi;
using namespace bazi::ui::test;

namespace {

QString s(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

class InfoFieldsTest : public QObject, private WindowAndTwoDatabases {
  Q_OBJECT

 private slots:
  void init() {
    // Field k of a fixture chart reads "<name>-<k>"; 性别 is "男".
    openWindow();
    harness_->load({files_.first, files_.second});
    harness_->showPage(5);
  }
  void cleanup() { closeWindow(); }

  void onlySexIsAFixedList() {
    QVERIFY(!combo("组合框_性别").isEditable());
    for (const char* name :
         {"组合框_学历", "组合框_职业1", "组合框_职业3", "组合框_事件1", "组合框_事件5"}) {
      QVERIFY2(combo(name).isEditable(), name);
    }
    QCOMPARE(combo("组合框_学历").itemText(8), s("硕士"));  // the list stays as suggestions
  }

  // After their lists, the combos offer what the loaded records hold there;
  // a new load offers its own, and what a combo shows stays.
  void suggestionsAddTheValuesOfTheRecords() {
    QStringList education;
    for (int i = 11; i < combo("组合框_学历").count(); ++i)
      education << combo("组合框_学历").itemText(i);
    QCOMPARE(education,
             (QStringList{s("张一-7"), s("张二-7"), s("张三-7"), s("李四-7"), s("李五-7")}));
    QCOMPARE(combo("组合框_职业3").itemText(8), s("张一-15"));
    QCOMPARE(combo("组合框_职业3").itemText(10), s("张一-17"));
    QCOMPARE(combo("组合框_职业3").count(), 8 + 15);
    QCOMPARE(combo("组合框_事件2").itemText(12), s("张一-18"));  // not an occupation
    QCOMPARE(combo("组合框_事件2").count(), 12 + 25);
    typeText(combo("组合框_职业1"), s("教"));
    harness_->load({files_.second});
    QCOMPARE(combo("组合框_职业3").count(), 8 + 6);
    QCOMPARE(combo("组合框_职业1").currentText(), s("教"));
  }

  void typedKeywordFiltersWithoutEnter() {
    typeText(combo("组合框_职业2"), s("李四-17"));  // 李四's 职业3, in no list
    harness_->query();
    QVERIFY(harness_->messages.shown.empty());
    QCOMPARE(names(), QStringList{s("李四")});
    QCOMPARE(countLabel(), s("条件数：1  符合数：1"));
  }

  void typedPrefixOfAnItemStaysAsTyped() {
    typeText(combo("组合框_职业1"), s("医"));  // a prefix of the item "医生"
    QCOMPARE(combo("组合框_职业1").currentText(), s("医"));
    typeText(combo("组合框_事件4"), s("五-2"));  // 李五's 流年事件3 "李五-20"
    harness_->query();
    QCOMPARE(countLabel(), s("条件数：2  符合数：0"));
    typeText(combo("组合框_职业1"), s("\u3000"));  // a full-width blank: no longer set
    harness_->query();
    QCOMPARE(names(), QStringList{s("李五")});
    QCOMPARE(countLabel(), s("条件数：1  符合数：1"));
  }

  // 时辰 keeps the charts of four pillars (已知) or of three (不详), and with
  // 全部 states no condition.
  void hourKeepsChartsByWhetherTheHourIsKnown() {
    const QString file = fixtures_->database(
        s("时辰.edb"), {{"四柱", "甲子 乙丑 丙寅 丁卯"}, {"三柱", "戊辰 乙卯 己巳"}});
    harness_->load({file});
    harness_->showPage(5);
    QCOMPARE(items("组合框_时辰"), (QStringList{s("全部"), s("已知"), s("不详")}));
    QVERIFY(!combo("组合框_时辰").isEditable());
    QVERIFY(chooseItem(combo("组合框_时辰"), s("已知")));
    harness_->query();
    QCOMPARE(names(), QStringList{s("四柱")});
    QCOMPARE(countLabel(), s("条件数：1  符合数：1"));
    QVERIFY(chooseItem(combo("组合框_时辰"), s("不详")));
    harness_->query();
    QCOMPARE(names(), QStringList{s("三柱")});
    QVERIFY(chooseItem(combo("组合框_性别"), s("男")));  // every fixture chart is 男
    harness_->query();
    QCOMPARE(countLabel(), s("条件数：2  符合数：1"));
    QVERIFY(chooseItem(combo("组合框_时辰"), s("全部")));
    harness_->query();
    QCOMPARE(names(), (QStringList{s("四柱"), s("三柱")}));
    QCOMPARE(countLabel(), s("条件数：1  符合数：2"));
  }

  // 时间精度 and 资料来源 keep the records whose birth details give them; a
  // record without details only at 全部.
  void birthDetailFieldsKeepRecordsByTheirDetails() {
    const QString file = fixtures_->database(s("资料.edb"), {{"有据", "甲子 乙丑 丙寅 丁卯"},
                                                             {"传闻", "戊辰 乙卯 己巳 己巳"},
                                                             {"不知", "甲子 乙丑 丙寅 丁卯"}});
    BirthDetails sure;
    sure[kPrecisionDetail] = ui::toGbk(s("分钟"));
    sure[kGradeDetail] = "AA";
    BirthDetails heard;
    heard[kPrecisionDetail] = ui::toGbk(s("时辰"));
    heard[kGradeDetail] = "B";
    testing::storeDetails(ui::toNativePath(file), {{1, sure}, {2, heard}});
    harness_->load({file});
    harness_->showPage(5);
    QCOMPARE(items("组合框_资料来源").first(), s("全部"));
    QVERIFY(chooseItem(combo("组合框_资料来源"), s("AA 出生证明或医院记录")));
    harness_->query();
    QCOMPARE(names(), QStringList{s("有据")});
    QCOMPARE(countLabel(), s("条件数：1  符合数：1"));
    QVERIFY(chooseItem(combo("组合框_资料来源"), s("全部")));
    QVERIFY(chooseItem(combo("组合框_时间精度"), s("时辰")));
    harness_->query();
    QCOMPARE(names(), QStringList{s("传闻")});
    QVERIFY(chooseItem(combo("组合框_资料来源"), s("AA 出生证明或医院记录")));
    harness_->query();
    QCOMPARE(countLabel(), s("条件数：2  符合数：0"));
  }

  void sexAndEducationJoinTheChartRows() {
    QVERIFY(chooseItem(combo("组合框_性别"), s("男")));
    typeText(combo("组合框_学历"), s("张二-7"));
    harness_->query();
    QCOMPARE(names(), QStringList{s("张二")});
    QCOMPARE(countLabel(), s("条件数：2  符合数：1"));

    harness_->showPage(2);
    QVERIFY(chooseItem(combo("组合框_干1"), s("庚")));  // 张二's hour stem
    QVERIFY(chooseItem(combo("组合框_干数量1"), s("非0")));
    harness_->query();
    QCOMPARE(countLabel(), s("条件数：3  符合数：1"));
    QVERIFY(chooseItem(combo("组合框_干1"), s("壬")));
    harness_->query();
    QCOMPARE(countLabel(), s("条件数：3  符合数：0"));

    harness_->showPage(5);
    QVERIFY(chooseItem(combo("组合框_性别"), s("女")));
    QVERIFY(chooseItem(combo("组合框_干1"), s("-")));
    harness_->query();
    QCOMPARE(countLabel(), s("条件数：2  符合数：0"));
  }

 private:
  QComboBox& combo(const char* name) { return harness_->find<QComboBox>(s(name)); }
  QStringList items(const char* name) {
    QStringList texts;
    for (int i = 0; i < combo(name).count(); ++i) texts << combo(name).itemText(i);
    return texts;
  }
  QString countLabel() { return wholeText(harness_->find<QLabel>(s("标签19"))); }
  QStringList names() {
    const auto& grid = harness_->find<QTableView>(s("高级表格_结果"));
    QStringList found;
    for (int r = 0; r + 1 < grid.model()->rowCount(); ++r) {
      found << grid.model()->index(r, 0).data().toString();
    }
    return found;
  }
};

QTEST_MAIN(InfoFieldsTest)
#include "info_fields_test.moc"
