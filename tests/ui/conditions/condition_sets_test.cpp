// Condition sets kept in files: 保存条件… and 打开条件… (and Ctrl+S, Ctrl+O)
// reproduce the whole panel, a bad file changes nothing, a set saved before
// the later shensha opens as it did, and a set saved in the window gives
// bazi-query-cli the matches 查询 lists, relation, stage and 纳音 rows too.

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "fixture_databases.h"
#include "panel_snapshot.h"
#include "window_harness.h"

using namespace bazi;
using namespace bazi::ui::test;

namespace {

QString s(const char* utf8) { return QString::fromUtf8(utf8); }

bool choose(WindowHarness& w, const char* combo, const char* item) {
  return chooseItem(w.find<QComboBox>(s(combo)), s(item));
}
bool press(WindowHarness& w, const char* button) {
  return click(w.find<QAbstractButton>(s(button)));
}
// Types into an editable combo, as a user can only while it is enabled.
bool typed(WindowHarness& w, const char* combo, const char* text) {
  QComboBox& box = w.find<QComboBox>(s(combo));
  if (!box.isEnabled()) return false;
  typeText(box, s(text));
  return true;
}
QStringList twoDatabases(FixtureFolder& fixtures) {
  const TwoDatabases files = writeTwoDatabases(fixtures);
  return {files.first, files.second};
}
bool writeFile(const QString& path, const QByteArray& contents) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// A row or more in every group, every kind of control touched.
bool fillEveryGroup(WindowHarness& w) {
  return choose(w, "组合框_行1", "木") && choose(w, "组合框_位置行1", "天干") &&
         press(w, "单选框2") && choose(w, "组合框_行数量1", ">=2") &&
         choose(w, "组合框_行03", "水") && choose(w, "组合框_位置行03", "时柱") &&
         press(w, "选择框_行透03") && choose(w, "组合框_干2", "甲") && press(w, "选择框_干藏2") &&
         choose(w, "组合框_支4", "不指定") && choose(w, "组合框_支数量4", "<=2") &&
         choose(w, "组合框_藏1", "丙") && press(w, "选择框_干天1") &&
         choose(w, "组合框_神7", "偏财") && choose(w, "组合框_位置神7", "地支") &&
         press(w, "单选框57") && choose(w, "组合框_神05", "正官") && press(w, "选择框_干透05") &&
         choose(w, "组合框_神煞12", "空亡") && press(w, "选择框1") &&
         choose(w, "组合框_性别", "女") && choose(w, "组合框_学历", "本科") &&
         choose(w, "组合框_职业1", "医生") && choose(w, "组合框_事件1", "出国") &&
         choose(w, "组合框_关系2", "三合") && choose(w, "组合框_位置关系2", "含日柱") &&
         choose(w, "组合框_五行关系2", "水") && choose(w, "组合框_长生3", "长生") &&
         choose(w, "组合框_参照长生3", "本柱") && choose(w, "组合框_纳音4", "大海水") &&
         choose(w, "组合框_位置纳音4", "时柱") && choose(w, "组合框_项目运程5", "大运与日支") &&
         choose(w, "组合框_运程5", "六害") && typed(w, "组合框_事件运程5", "升职");
}

// Charts with dated events: 王一 and 王三 (辛巳 甲午 癸亥 癸丑, born
// 2001-06-29 02:30, backward luck 癸巳 from 2009, 壬辰 from 2019) married in
// 2010 庚寅 and 2022 壬寅, whose 寅 combines with the day branch 亥; 王二's
// day branch 寅 does not, and its birth does not cast its month (no luck).
QStringList eventDatabases(FixtureFolder& fixtures) {
  return {fixtures.database(QStringLiteral("事件.edb"),
                            {{"王一", "辛巳 甲午 癸亥 癸丑", "2001-06-29 02:30", "2010年结婚"},
                             {"王二", "甲子 乙丑 丙寅 丁卯", "1984-02-20 06:00", "2010年结婚"},
                             {"王三", "辛巳 甲午 癸亥 癸丑", "2001-06-29 02:30", "2022年结婚"}})};
}

}  // namespace

class ConditionSetsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { dir_ = std::make_unique<QTemporaryDir>(); }
  void cleanup() { dir_.reset(); }

  void saveThenOpenReproducesThePanel() {
    WindowHarness saving;
    QVERIFY(fillEveryGroup(saving));
    saving.showPage(3);
    saving.dialogs.nextPath = dir_->filePath(s("一组条件"));  // typed without ".json"
    QVERIFY(press(saving, "按钮_保存条件"));
    // The folder of conditions, with a name to keep or type over.
    QCOMPARE(saving.dialogs.folder, saving.programFolder() + s("/条件/条件.json"));
    QVERIFY(QFile::exists(dir_->filePath(s("一组条件.json"))));

    WindowHarness opening;
    QVERIFY(choose(opening, "组合框_支2", "丑"));  // replaced by the set
    QVERIFY(choose(opening, "组合框_职业3", "银行"));
    opening.dialogs.nextPath = dir_->filePath(s("一组条件.json"));
    opening.pressKeys(Qt::CTRL | Qt::Key_O);
    QCOMPARE(opening.dialogs.calls, 1);
    QVERIFY(opening.messages.shown.empty());
    QCOMPARE(panelSnapshot(opening.window()), panelSnapshot(saving.window()));
    QCOMPARE(opening.panel().conditionCount(), saving.panel().conditionCount());
    QCOMPARE(opening.panel().yinYangSwap, true);
    QCOMPARE(opening.panel().infoTexts, saving.panel().infoTexts);
  }

  void ctrlSSavesWhatTheButtonSaves() {
    WindowHarness w;
    QVERIFY(choose(w, "组合框_干1", "乙"));
    w.dialogs.nextPath = dir_->filePath(s("按键.json"));
    w.pressKeys(Qt::CTRL | Qt::Key_S);
    w.dialogs.nextPath = dir_->filePath(s("按钮.json"));
    w.showPage(3);
    QVERIFY(press(w, "按钮_保存条件"));
    QVERIFY(!contentsOf(dir_->filePath(s("按键.json"))).isEmpty());
    QCOMPARE(contentsOf(dir_->filePath(s("按键.json"))),
             contentsOf(dir_->filePath(s("按钮.json"))));
  }

  void theKeysWorkWhileTypingInATextField() {
    WindowHarness w;
    w.showPage(5);
    QLineEdit& typed = *w.find<QComboBox>(s("组合框_学历")).lineEdit();
    typed.setFocus();
    w.dialogs.nextPath.clear();
    for (QKeyCombination keys :
         {Qt::CTRL | Qt::Key_O, Qt::CTRL | Qt::Key_S, Qt::CTRL | Qt::Key_E}) {
      QApplication::setActiveWindow(&w.window());
      typed.setFocus();
      QTest::keyClick(&typed, keys.key(), keys.keyboardModifiers());
    }
    QCOMPARE(w.dialogs.calls, 3);
  }

  void cancellingChangesNothing() {
    WindowHarness w;
    QVERIFY(choose(w, "组合框_干1", "乙"));
    const auto before = panelSnapshot(w.window());
    w.dialogs.nextPath.clear();
    w.pressKeys(Qt::CTRL | Qt::Key_O);
    w.pressKeys(Qt::CTRL | Qt::Key_S);
    QCOMPARE(w.dialogs.calls, 2);
    QVERIFY(w.messages.shown.empty());
    QCOMPARE(panelSnapshot(w.window()), before);
  }

  // The mistake in the window's words: the row as its page names it, the
  // field as the panel calls it, no name from the code.
  void aBadFileChangesNothing_data() {
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("message");
    const QString mistaken = s("条件文件有误，条件未改动：");
    QTest::newRow("no JSON") << QByteArray("{\"rows\": [") << mistaken + s("文件不是有效的 JSON。");
    QTest::newRow("a list") << QByteArray("[]") << mistaken + s("文件的结构不对。");
    QTest::newRow("unknown group")
        << QByteArray(R"({"rows": [{"group": "Z", "row": 1, "subject": "金"}]})")
        << mistaken + s("没有分组“Z”（分组为 A 到 L）。");
    QTest::newRow("row out of its group")
        << QByteArray(R"({"rows": [{"group": "A", "row": 6, "subject": "金"}]})")
        << mistaken + s("条件1—五行 八字没有第 6 行。");
    QTest::newRow("subject outside the list")
        << s(R"({"rows": [{"group": "A", "row": 1, "subject": "铁"}]})").toUtf8()
        << mistaken + s("条件1—五行 八字 条件一「条件」不能是“铁”，可选的有：“-”、“不指定”、"
                        "“金”、“水”、“木”、“火”、“土”。");
    QTest::newRow("a later row wrong")
        << s(R"({"rows": [{"group": "A", "row": 1, "subject": "金"},
                          {"group": "C", "row": 1, "subject": "甲木"}]})")
               .toUtf8()
        << mistaken +
               s("条件2—干支 天干 条件一「条件」不能是“甲木”，可选的有：“-”、“不指定”、“甲”");
    QTest::newRow("a count of another list")
        << s(R"({"rows": [{"group": "H", "row": 2, "subject": "天医", "count": "7"}]})").toUtf8()
        << mistaken + s("条件4—神煞 神煞 条件二「数量」不能是“7”");
    QTest::newRow("a field the group lacks")
        << s(R"({"rows": [{"group": "D", "row": 1, "subject": "子", "reveal": "透干"}]})").toUtf8()
        << mistaken + s("条件2—干支 地支 条件一有不认识的项「reveal」。");
    QTest::newRow("a position of another kind")
        << s(R"({"rows": [{"group": "I", "row": 1, "subject": "地支六冲", "position": "年月日"}]})")
               .toUtf8()
        << mistaken + s("条件6—关系 关系 条件一「位置」“年月日”与所选的关系不相配。");
    QTest::newRow("an element on a kind without one")
        << s(R"({"rows": [{"group": "I", "row": 2, "subject": "六害", "element": "金"}]})").toUtf8()
        << mistaken + s("条件6—关系 关系 条件二所选的关系不成五行，「五行」不能是“金”。");
    QTest::newRow("sex neither") << s(R"({"info": {"性别": "男女"}})").toUtf8()
                                 << mistaken + s("「性别」只能是“男”或“女”，不能是“男女”。");
    QTest::newRow("four occupations")
        << s(R"({"info": {"职业": ["医生", "教师", "司机", "律师"]}})").toUtf8()
        << mistaken + s("「职业」最多 3 个关键字，文件里有 4 个。");
  }
  void aBadFileChangesNothing() {
    QFETCH(QByteArray, contents);
    QFETCH(QString, message);
    const QString path = dir_->filePath(s("坏.json"));
    QVERIFY(writeFile(path, contents));

    WindowHarness w;
    QVERIFY(choose(w, "组合框_干1", "乙") && choose(w, "组合框_位置干1", "月干"));
    const auto before = panelSnapshot(w.window());
    w.dialogs.nextPath = path;
    w.pressKeys(Qt::CTRL | Qt::Key_O);
    QCOMPARE(w.messages.shown.size(), size_t(1));
    QVERIFY2(w.messages.shown[0].text.startsWith(message), qPrintable(w.messages.shown[0].text));
    QVERIFY(!w.messages.shown[0].text.contains(s("List")));
    QCOMPARE(w.messages.shown[0].kind, MessageKind::Error);
    QCOMPARE(panelSnapshot(w.window()), before);
  }

  void savingSaysWhereTheSetWent() {
    WindowHarness w;
    QVERIFY(choose(w, "组合框_干1", "甲"));
    w.dialogs.nextPath = dir_->filePath(s("一组"));
    w.pressKeys(Qt::CTRL | Qt::Key_S);
    QCOMPARE(w.window().statusBar()->currentMessage(),
             s("条件已保存到 ") + QDir::toNativeSeparators(dir_->filePath(s("一组.json"))));
  }

  void aMissingFileOrFolderIsOneMessage() {
    WindowHarness w;
    w.dialogs.nextPath = dir_->filePath(s("没有.json"));
    w.pressKeys(Qt::CTRL | Qt::Key_O);
    w.dialogs.nextPath = dir_->filePath(s("没有的文件夹/条件.json"));
    w.pressKeys(Qt::CTRL | Qt::Key_S);
    QCOMPARE(w.messages.shown.size(), size_t(2));
    QVERIFY(w.messages.shown[0].text.startsWith(s("无法读取条件文件：")));
    QVERIFY(w.messages.shown[1].text.startsWith(s("无法写入条件文件：")));
  }

  void theCommandLineFindsWhatTheWindowFinds() {
    expectTheCommandLineToFindWhatTheWindowFinds(
        [](WindowHarness& w) {
          return choose(w, "组合框_干1", "甲") && choose(w, "组合框_干数量1", ">=1") &&
                 press(w, "选择框1") && choose(w, "组合框_神1", "偏印") &&
                 choose(w, "组合框_神数量1", ">=1") && choose(w, "组合框_性别", "男");
        },
        0);
  }

  // 张二 (甲午 丙寅 戊辰 庚申) and 张三 (乙丑 丁亥 己巳 辛未) have a 地支六冲
  // that takes in the hour pillar (寅申, 丑未), a day stem in 帝旺 (戊 on 午,
  // 己 on 巳) and a year 纳音 of 金 (沙中金, 海中金); only 张三 has one pillar
  // whose stem is in 帝旺 on its own branch (己巳).
  void aSetOfRelationStageAndNaYinRowsFindsTheSameOnTheCommandLine() {
    expectTheCommandLineToFindWhatTheWindowFinds(
        [](WindowHarness& w) {
          return choose(w, "组合框_关系1", "地支六冲") && choose(w, "组合框_位置关系1", "含时柱") &&
                 choose(w, "组合框_长生1", "帝旺") && choose(w, "组合框_长生数量1", "非0") &&
                 choose(w, "组合框_长生2", "帝旺") && choose(w, "组合框_参照长生2", "本柱") &&
                 choose(w, "组合框_长生数量2", "1") && choose(w, "组合框_纳音1", "纳音金") &&
                 choose(w, "组合框_位置纳音1", "年柱");
        },
        1);
  }

  // Both 王一 and 王三 married in a 寅 year; only 王一 in a 比肩 (癸) luck.
  void aSetOfEventTimingRowsFindsTheSameOnTheCommandLine() {
    expectTheCommandLineToFindWhatTheWindowFinds(
        [](WindowHarness& w) {
          return choose(w, "组合框_项目运程1", "流年与日支") &&
                 choose(w, "组合框_运程1", "地支六合") && typed(w, "组合框_事件运程1", "结婚") &&
                 choose(w, "组合框_项目运程2", "大运天干十神") && choose(w, "组合框_运程2", "比肩");
        },
        1, eventDatabases);
  }

  // 羊刃 of 戊 on 张二's 午 year, of 己 on 张三's 巳 day, of 壬 on 李五's 子
  // month; no 魁罡 day among them.
  void aSetOfLaterShenshaFindsTheSameOnTheCommandLine() {
    expectTheCommandLineToFindWhatTheWindowFinds(
        [](WindowHarness& w) {
          return choose(w, "组合框_神煞1", "羊刃") && choose(w, "组合框_神煞数1", "非0") &&
                 choose(w, "组合框_神煞2", "魁罡") && choose(w, "组合框_神煞数2", "0");
        },
        3);
  }

  // A set saved before the later shensha were added names only the first
  // thirteen, which keep their places in the list: it opens as it always
  // did, and saving it again writes the same file.
  void aSetOfTheFirstThirteenShenshaOpensUnchanged() {
    const QByteArray saved = QByteArray(R"({
  "rows": [
    {
      "count": "非0",
      "group": "H",
      "position": "年柱",
      "row": 1,
      "subject": "天乙贵人"
    },
    {
      "count": ">=2",
      "group": "H",
      "position": "不固定",
      "row": 5,
      "subject": "童子"
    },
    {
      "count": "1",
      "group": "H",
      "position": "时柱",
      "row": 11,
      "subject": "卷舌"
    },
    {
      "count": "<=1",
      "group": "H",
      "position": "不固定",
      "row": 12,
      "subject": "空亡"
    }
  ],
  "yinYangSwap": false
}
)");
    const QString old = dir_->filePath(s("旧条件.json"));
    QVERIFY(writeFile(old, saved));

    WindowHarness w;
    w.dialogs.nextPath = old;
    w.pressKeys(Qt::CTRL | Qt::Key_O);
    QVERIFY(w.messages.shown.empty());
    const struct {
      int row;
      int subject;
      const char* shown;
    } rows[] = {{1, 1, "天乙贵人"}, {5, 9, "童子"}, {11, 12, "卷舌"}, {12, 13, "空亡"}};
    for (const auto& row : rows) {
      QCOMPARE(w.panel().row(Group::Shensha, row.row).subject, row.subject);
      QCOMPARE(w.find<QComboBox>(s("组合框_神煞") + QString::number(row.row)).currentText(),
               s(row.shown));
    }
    QCOMPARE(w.panel().conditionCount(), 4);
    w.dialogs.nextPath = dir_->filePath(s("再存.json"));
    w.pressKeys(Qt::CTRL | Qt::Key_S);
    QCOMPARE(contentsOf(dir_->filePath(s("再存.json"))), saved);
  }

 private:
  // Loads the two fixture databases, sets the conditions, saves them, runs
  // 查询 and exports the results; the command line given the saved file
  // writes the same bytes. `matches`, when not 0, is how many charts the
  // query must list.
  void expectTheCommandLineToFindWhatTheWindowFinds(
      const std::function<bool(WindowHarness&)>& setConditions, size_t matches,
      const std::function<QStringList(FixtureFolder&)>& databases = twoDatabases) {
    FixtureFolder fixtures;
    const QStringList files = databases(fixtures);
    WindowHarness w;
    w.load(files);
    QVERIFY(setConditions(w));
    const QString conditions = dir_->filePath(s("查询.json"));
    w.dialogs.nextPath = conditions;
    w.pressKeys(Qt::CTRL | Qt::Key_S);
    w.query();
    QVERIFY(w.resultCount() > 0);
    if (matches != 0) QCOMPARE(w.resultCount(), matches);
    const QString exported = dir_->filePath(s("结果.csv"));
    w.dialogs.nextPath = exported;
    w.pressKeys(Qt::CTRL | Qt::Key_E);

    QProcess cli;
    cli.start(w.programFolder() + s("/bazi-query-cli"),
              QStringList{s("--conditions"), conditions, s("--format"), s("csv")} + files);
    QVERIFY(cli.waitForFinished(60000));
    QCOMPARE(cli.exitCode(), 0);
    QCOMPARE(cli.readAllStandardOutput(), contentsOf(exported));
  }

  std::unique_ptr<QTemporaryDir> dir_;
};

QTEST_MAIN(ConditionSetsTest)
#include "condition_sets_test.moc"
