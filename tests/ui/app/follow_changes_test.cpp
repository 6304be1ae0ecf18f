// What the window shows follows every change of its collection: the find
// and its count after a removal, an add and an import; the number of
// records in the status bar after a query, an add and an import, and the
// status bar's message after a new load; Delete on every selected row; and
// the live count, the statistics and the event statistics that were counted
// for the records before an edit never shown after it.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "collection/collection_commands.h"
#include "conditions/live_count.h"
#include "fixture_databases.h"
#include "ports/qt_text.h"
#include "window_harness.h"

using namespace bazi;
using namespace bazi::ui;
using namespace bazi::ui::test;

namespace {

QString s(const char* utf8) { return QString::fromUtf8(utf8); }

// What the window's observers were told of after an edit.
class Shown : public WorkbenchObserver {
 public:
  explicit Shown(const Workbench& bench) : bench_(bench) {}
  void liveCountChanged() override {
    if (bench_.liveCount().phase != LiveCountShown::Phase::Counting) {
      liveCounts.push_back(bench_.liveCount().count.matches);
    }
  }
  void statisticsChanged() override {
    if (bench_.statistics().phase == StatisticsShown::Phase::Done) {
      statisticsMatches.push_back(bench_.statistics().rows.front().n);
    }
  }
  void eventStatisticsChanged() override {
    eventMatches.push_back(bench_.eventStatistics().matches.yearEvents);
  }
  std::vector<size_t> liveCounts;
  std::vector<uint64_t> statisticsMatches;
  std::vector<uint64_t> eventMatches;

 private:
  const Workbench& bench_;
};

}  // namespace

class FollowChangesTest : public QObject, private WindowAndTwoDatabases {
  Q_OBJECT

 private slots:
  void init() {
    openWindow();
    harness_->load({files_.first, files_.second});
    harness_->showPage(0);
  }
  void cleanup() { closeWindow(); }

  // The count of the find says what the grid shows, whatever changed.
  void theFindFollowsEveryChange() {
    find(s("张"));
    expectFound(3);
    selectRows({1});  // 张二
    harness_->pressKeys(Qt::Key_Delete);
    expectFound(2);
    find(s("张一"));
    expectFound(1);
    selectRows({0});
    harness_->pressKeys(Qt::Key_Delete);
    expectFound(0);

    find(s("张"));
    expectFound(1);
    add(s("王六"));
    expectFound(1);  // not a 张: not shown under the find
    add(s("张七"));
    expectFound(2);
    QTemporaryDir folder;
    harness_->dialogs.nextPath =
        writeNamesSheet(folder.filePath(s("导入.csv")), {s("赵八"), s("张九"), s("钱十")});
    harness_->questions.nextChoice = 0;
    harness_->find<QAction>(s("命令_导入表格")).trigger();
    expectFound(3);
    QCOMPARE(harness_->workspace().records.recordCount(), size_t{8});
    harness_->pressKeys(Qt::CTRL | Qt::Key_Z);  // the add of 张七
    expectFound(2);
  }

  // The number of records loaded stays in sight, after a query too, and
  // follows each add and import; a new load clears the message of a file
  // written before it.
  void countsAndStatusFollowEveryChange() {
    QLabel& total = harness_->find<QLabel>(s("标签_记录总数"));
    QCOMPARE(total.text(), s("共有记录5条"));
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_干1")), s("甲")));
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_位置干1")), s("年干")));
    harness_->query();
    QCOMPARE(wholeText(harness_->find<QLabel>(s("标签19"))), s("条件数：1  符合数：3"));
    QCOMPARE(total.text(), s("共有记录5条"));
    add(s("王六"));
    QCOMPARE(total.text(), s("共有记录6条"));
    QCOMPARE(wholeText(harness_->find<QLabel>(s("标签19"))),
             s("条件数：1  符合数：3  （命例已改）"));
    QTemporaryDir folder;
    harness_->dialogs.nextPath =
        writeNamesSheet(folder.filePath(s("导入.csv")), {s("赵八"), s("钱十")});
    harness_->questions.nextChoice = 1;
    harness_->find<QAction>(s("命令_导入表格")).trigger();
    QCOMPARE(total.text(), s("共有记录8条"));

    harness_->dialogs.nextPath = folder.filePath(s("结果.csv"));
    harness_->pressKeys(Qt::CTRL | Qt::Key_E);
    QVERIFY(harness_->window().statusBar()->currentMessage().startsWith(s("已导出")));
    harness_->load({files_.second});
    QCOMPARE(harness_->window().statusBar()->currentMessage(), QString());
    QCOMPARE(total.text(), s("共有记录4条"));  // 李四, 李五 and the two imported
  }

  // Delete with rows selected removes every one of them, after one question
  // naming how many and which file; one undo brings them all back.
  void deleteActsOnEverySelectedRow() {
    selectRows({0, 2});  // 张一, 张三
    harness_->pressKeys(Qt::Key_Delete);
    QCOMPARE(harness_->questions.asked.size(), 1);
    const QString question = harness_->questions.asked.back();
    QVERIFY2(question.contains(s("2 条")) && question.contains(s("记录一")), qPrintable(question));
    QCOMPARE(harness_->workspace().records.recordCount(), size_t{3});
    QCOMPARE(toQString(harness_->workspace().records.recordAt(1).field(0)), s("张二"));
    harness_->pressKeys(Qt::CTRL | Qt::Key_Z);
    QCOMPARE(harness_->workspace().records.recordCount(), size_t{5});
    QCOMPARE(toQString(harness_->workspace().records.recordAt(3).field(0)), s("张三"));
  }

  // The jobs have counted the records as they were, and their answers wait
  // for the window's thread; an edit comes first, and what they counted is
  // never shown: each counts again, the records as they now are.
  void anEditDropsTheAnswersOfJobsForTheRecordsBefore() {
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_统计半库")), s("全部")));
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_干1")), s("甲")));
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_位置干1")), s("年干")));
    harness_->query();
    QCOMPARE(harness_->resultCount(), size_t{3});
    Workbench& bench = harness_->window().workbench();
    Shown shown(bench);
    const Observation watching(bench, shown);
    bench.waitForJobs();  // the answers for five records are on their way

    selectRows({0});  // 张一, a match
    harness_->pressKeys(Qt::Key_Delete);
    harness_->window().settleJobs();
    QCOMPARE(shown.liveCounts, (std::vector<size_t>{2, 2}));  // the total, then the whole count
    QCOMPARE(shown.statisticsMatches, (std::vector<uint64_t>{2}));
    QCOMPARE(shown.eventMatches.size(), size_t{1});
    QCOMPARE(harness_->find<LiveCountLabels>(s("liveCount")).text(), s("符合：2"));
  }

 private:
  void find(const QString& text) {
    auto& box = harness_->find<QLineEdit>(s("编辑_查找"));
    box.setText(text);
    QTest::keyClick(&box, Qt::Key_Return);
  }
  void expectFound(int count) {
    QCOMPARE(harness_->find<QLabel>(s("标签_找到")).text(), s("找到 %1 条").arg(count));
    QCOMPARE(grid().model()->rowCount(), count + 1);  // and the empty row
  }
  QTableView& grid() { return harness_->find<QTableView>(s("高级表格_记录")); }
  void selectRows(const std::vector<int>& rows) {
    harness_->showPage(0);
    QTableView& view = grid();
    view.setFocus();
    view.clearSelection();
    for (const int row : rows) {
      view.selectionModel()->select(view.model()->index(row, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    view.selectionModel()->setCurrentIndex(view.model()->index(rows.front(), 0),
                                           QItemSelectionModel::NoUpdate);
  }
  // 新建命例… into 记录一, a name and a birth, nothing else.
  void add(const QString& name) {
    harness_->window().collectionCommands().newRecord();
    auto* dialog = harness_->window().findChild<QDialog*>(s("命例对话框"));
    QVERIFY(dialog != nullptr);
    const auto type = [dialog](const char* field, const QString& text) {
      QLineEdit& edit = *dialog->findChild<QLineEdit*>(s(field));
      edit.setFocus();
      QInputMethodEvent typed;
      typed.setCommitString(text);
      QApplication::sendEvent(&edit, &typed);
    };
    type("编辑_姓名", name);
    type("编辑_阳历生日", s("2001-06-29 02:30"));
    QVERIFY(chooseItem(*dialog->findChild<QComboBox*>(s("组合框_命例库")), s("记录一")));
    QVERIFY(click(*dialog->findChild<QPushButton*>(s("按钮_保存"))));
    QTRY_VERIFY(harness_->window().findChild<QDialog*>(s("命例对话框")) == nullptr);
  }
};

QTEST_MAIN(FollowChangesTest)
#include "follow_changes_test.moc"
