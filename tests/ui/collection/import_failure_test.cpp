// An import that fails half-way (the disk full at a row): the progress
// dialog has closed when the message comes, the message stands alone, and
// the window goes on as it was: the same records, the file as it was, and
// the next command runs.

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTest>

#include "fixture_databases.h"
#include "ports/qt_text.h"
#include "window_harness.h"

using namespace bazi;
using namespace bazi::ui;
using namespace bazi::ui::test;

namespace {

QString s(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

class ImportFailureTest : public QObject, private WindowAndTwoDatabases {
  Q_OBJECT

 private slots:
  void init() {
    openWindow();
    harness_->window().setProgressDelay(std::chrono::milliseconds(0));
    harness_->load({files_.first, files_.second});
  }
  void cleanup() { closeWindow(); }

  void aFullDiskMidImportLeavesTheWindowUsable() {
    QTemporaryDir folder;
    QStringList names;
    for (int r = 1; r <= 6000; ++r) names << s("name%1").arg(r);
    harness_->dialogs.nextPath = writeNamesSheet(folder.filePath(s("多行.csv")), names);
    harness_->questions.nextChoice = 0;  // 记录一
    harness_->editor.diskFullAtRow = 4000;
    const QByteArray before = contentsOf(files_.first);
    harness_->find<QAction>(s("命令_导入表格")).trigger();

    QCOMPARE(harness_->messages.shown.size(), size_t{1});
    const ShownMessage& told = harness_->messages.shown.back();
    QVERIFY2(!told.overProgress, "the message came while the progress dialog was up");
    QCOMPARE(told.kind, MessageKind::Error);
    QVERIFY2(told.text.contains(s("记录一")), qPrintable(told.text));
    QVERIFY(harness_->window().findChild<QProgressDialog*>() == nullptr);
    QCOMPARE(harness_->workspace().records.recordCount(), size_t{5});
    QCOMPARE(contentsOf(files_.first), before);

    // The window takes commands again.
    harness_->editor.diskFullAtRow = 0;
    QCOMPARE(harness_->find<QLabel>(s("标签18")).text(), s("载入数据完毕！"));
    QVERIFY(harness_->find<QAbstractButton>(s("按钮_查询")).isEnabled());
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_干1")), s("甲")));
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_位置干1")), s("年干")));
    harness_->query();
    QCOMPARE(harness_->resultCount(), size_t{3});
    harness_->find<QAction>(s("命令_导入表格")).trigger();
    QCOMPARE(harness_->workspace().records.recordCount(), size_t{6005});
  }
};

QTEST_MAIN(ImportFailureTest)
#include "import_failure_test.moc"
