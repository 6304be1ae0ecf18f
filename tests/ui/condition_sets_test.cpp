// Condition sets kept in files: 保存条件… and 打开条件… (and Ctrl+S, Ctrl+O)
// reproduce the whole panel, a bad file changes nothing, and a set saved in
// the window gives bazi-query-cli the matches 查询 lists.

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "fixture_databases.h"
#include "panel_snapshot.h"
#include "window_harness.h"

using namespace bazi;
using namespace bazi::ui::test;

namespace {

// Converts the UTF-8 object names and item texts these tests use.
QString s(const char* utf8) { return QString::fromUtf8(utf8); }

// Returns false when the item or the click cannot be made, so a chain of && stops at the first
// failing control and QVERIFY reports it.
bool choose(WindowHarness& w, const char* combo, const char* item) {
  return chooseItem(w.find<QComboBox>(s(combo)), s(item));
}
bool press(WindowHarness& w, const char* button) {
  return click(w.find<QAbstractButton>(s(button)));
}

// A row or more in every group, every kind of control touched.
bool fillEveryGroup(WindowHarness& w) {
  // Combos, radio buttons and check boxes in the condition groups and the info fields are all set,
  // so the snapshot comparison covers every kind.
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
         choose(w, "组合框_职业1", "医生") && choose(w, "组合框_事件1", "律师");
}

}  // namespace

class ConditionSetsTest : public QObject {
  Q_OBJECT

 private slots:
  // Each test function gets a fresh temporary folder, and the folder and its files go away in
  // cleanup.
  void init() { dir_ = std::make_unique<QTemporaryDir>(); }
  void cleanup() { dir_.reset(); }

  void saveThenOpenReproducesThePanel() {
    WindowHarness saving;
    QVERIFY(fillEveryGroup(saving));
    saving.showPage(3);
    // The save must add ".json" itself, as the next checks confirm.
    saving.dialogs.nextPath = dir_->filePath(s("一组条件"));  // typed without ".json"
    QVERIFY(press(saving, "按钮_保存条件"));
    // The save dialog starts in the program folder's 条件 subfolder.
    QCOMPARE(saving.dialogs.folder, saving.programFolder() + s("/条件"));
    QVERIFY(QFile::exists(dir_->filePath(s("一组条件.json"))));

    WindowHarness opening;
    // These values are not in the saved set, so an equal snapshot later proves opening replaces
    // the panel instead of merging into it.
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
    // Without this check, two failed saves would compare equal as two empty results.
    QVERIFY(!contentsOf(dir_->filePath(s("按键.json"))).isEmpty());
    QCOMPARE(contentsOf(dir_->filePath(s("按键.json"))),
             contentsOf(dir_->filePath(s("按钮.json"))));
  }

  void theKeysWorkWhileTypingInATextField() {
    WindowHarness w;
    w.showPage(5);
    // The focus sits in the editable combo's line edit, where a key press could be taken as
    // typing.
    QLineEdit& typed = *w.find<QComboBox>(s("组合框_学历")).lineEdit();
    typed.setFocus();
    w.dialogs.nextPath.clear();
    for (QKeyCombination keys :
         {Qt::CTRL | Qt::Key_O, Qt::CTRL | Qt::Key_S, Qt::CTRL | Qt::Key_E}) {
      // The window and focus are restored before every key, so each shortcut starts from the same
      // place. Three dialog calls then show that none was swallowed.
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
    // An empty path acts as a cancelled dialog. It must show no message and leave the panel as it
    // was.
    w.dialogs.nextPath.clear();
    w.pressKeys(Qt::CTRL | Qt::Key_O);
    w.pressKeys(Qt::CTRL | Qt::Key_S);
    QCOMPARE(w.dialogs.calls, 2);
    QVERIFY(w.messages.shown.empty());
    QCOMPARE(panelSnapshot(w.window()), before);
  }

  // Every case expects the same message prefix. The test also requires text beyond it, so the
  // message names the mistake.
  void aBadFileChangesNothing_data() {
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("message");
    const QString mistaken = s("条件文件有误，条件未改动：");
    QTest::newRow("no JSON") << QByteArray("{\"rows\": [") << mistaken;
    QTest::newRow("a list") << QByteArray("[]") << mistaken;
    QTest::newRow("unknown group")
        << QByteArray(R"({"rows": [{"group": "Z", "row": 1, "subject": "金"}]})") << mistaken;
    QTest::newRow("row out of its group")
        << QByteArray(R"({"rows": [{"group": "A", "row": 6, "subject": "金"}]})") << mistaken;
    QTest::newRow("subject outside the list")
        << s(R"({"rows": [{"group": "A", "row": 1, "subject": "铁"}]})").toUtf8() << mistaken;
    // The first row is valid, so an unchanged panel shows that no row is applied unless all are.
    QTest::newRow("a later row wrong") << s(R"({"rows": [{"group": "A", "row": 1, "subject": "金"},
                          {"group": "C", "row": 1, "subject": "金"}]})")
                                              .toUtf8()
                                       << mistaken;
    QTest::newRow("sex neither") << s(R"({"info": {"性别": "男女"}})").toUtf8() << mistaken;
  }
  void aBadFileChangesNothing() {
    QFETCH(QByteArray, contents);
    QFETCH(QString, message);
    const QString path = dir_->filePath(s("坏.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
    file.close();

    WindowHarness w;
    // A non-default panel makes the unchanged snapshot meaningful.
    QVERIFY(choose(w, "组合框_干1", "乙") && choose(w, "组合框_位置干1", "月干"));
    const auto before = panelSnapshot(w.window());
    w.dialogs.nextPath = path;
    w.pressKeys(Qt::CTRL | Qt::Key_O);
    QCOMPARE(w.messages.shown.size(), size_t(1));
    QVERIFY2(w.messages.shown[0].text.startsWith(message), qPrintable(w.messages.shown[0].text));
    QVERIFY(w.messages.shown[0].text.size() > message.size());  // names the mistake
    QCOMPARE(w.messages.shown[0].kind, MessageKind::Error);
    QCOMPARE(panelSnapshot(w.window()), before);
  }

  // Reading a missing file and writing into a missing folder each give exactly one message with
  // its own prefix.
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

  // The same conditions and databases must make the exported CSV and the command line's standard
  // output equal byte for byte.
  void theCommandLineFindsWhatTheWindowFinds() {
    FixtureFolder fixtures;
    const TwoDatabases files = writeTwoDatabases(fixtures);
    WindowHarness w;
    w.load({files.first, files.second});
    QVERIFY(choose(w, "组合框_干1", "甲") && choose(w, "组合框_干数量1", ">=1") &&
            press(w, "选择框1") && choose(w, "组合框_神1", "偏印") &&
            choose(w, "组合框_神数量1", ">=1") && choose(w, "组合框_性别", "男"));
    const QString conditions = dir_->filePath(s("查询.json"));
    w.dialogs.nextPath = conditions;
    w.pressKeys(Qt::CTRL | Qt::Key_S);
    w.query();
    // A non-empty result keeps the byte comparison from passing on two empty outputs.
    QVERIFY(w.workspace().results.recordCount() > 0);
    const QString exported = dir_->filePath(s("结果.csv"));
    w.dialogs.nextPath = exported;
    w.pressKeys(Qt::CTRL | Qt::Key_E);

    QProcess cli;
    cli.start(w.programFolder() + s("/bazi-query-cli"),
              {s("--conditions"), conditions, s("--format"), s("csv"), files.first, files.second});
    // The wait is 60 seconds. It returns false on a timeout or when the program cannot start.
    QVERIFY(cli.waitForFinished(60000));
    QCOMPARE(cli.exitCode(), 0);
    QCOMPARE(cli.readAllStandardOutput(), contentsOf(exported));
  }

 private:
  // Recreated for each test function by init.
  std::unique_ptr<QTemporaryDir> dir_;
};

QTEST_MAIN(ConditionSetsTest)
#include "condition_sets_test.moc"
