// Loading chart databases and querying them through the window: the grids,
// the file list, the labels, the messages and the tab switch.

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include "fixture_databases.h"
#include "ports/qt_text.h"
#include "window_harness.h"

using namespace bazi;
using namespace bazi::ui::test;

namespace {

QString s(const char* utf8) { return QString::fromUtf8(utf8); }

QString cell(const QTableView& grid, int row, int column) {
  return grid.model()->index(row, column).data().toString();
}
QString title(const QTableView& grid, int column) {
  return grid.model()->headerData(column, Qt::Horizontal).toString();
}

}  // namespace

class LoadQueryTest : public QObject, private WindowAndTwoDatabases {
  Q_OBJECT

 private slots:
  void init() { openWindow(); }
  void cleanup() { closeWindow(); }

  // Loading both fixture files checks everything a successful load touches: how the chooser was
  // asked, the records grid, the file tree, both labels, and that no message was raised.
  void loadListsEveryChartAndFile() {
    harness_->load({files_.first, files_.second});

    // Each load asks the chooser exactly once, with the .edb filter, starting in the 记录 folder
    // beneath the program folder.
    QCOMPARE(harness_->chooser.calls, 1);
    QCOMPARE(QString::fromStdString(harness_->chooser.filter), s("(*.edb)|*.edb"));
    QCOMPARE(ui::fromNativePath(harness_->chooser.initialFolder),
             harness_->programFolder() + s("/记录/"));

    auto& grid = records();
    QCOMPARE(grid.model()->rowCount(), 6);  // 5 charts and the empty trailing row
    QCOMPARE(grid.model()->columnCount(), 26);
    QCOMPARE(title(grid, 0), s("姓名"));
    QCOMPARE(title(grid, 5), s("八字"));
    QCOMPARE(title(grid, 25), s("备注"));
    // Names come in file order and then in each file's own order: 张一 to 张三 from the first file,
    // and 李四 and 李五 from the second. A later load of the second file alone puts 李四 in row 0, which
    // shows the same order.
    const QStringList names = {s("张一"), s("张二"), s("张三"), s("李四"), s("李五")};
    for (int r = 0; r < names.size(); ++r) QCOMPARE(cell(grid, r, 0), names[r]);
    QCOMPARE(cell(grid, 1, 5), s("甲午 丙寅 戊辰 庚申"));
    QCOMPARE(cell(grid, 4, 25), s("李五-25"));
    // Every one of the 26 columns of the trailing row is empty, so that row holds no chart.
    for (int c = 0; c < 26; ++c) QVERIFY(cell(grid, 5, c).isEmpty());

    auto& tree = harness_->find<QTreeWidget>(s("树型框1"));
    QCOMPARE(tree.topLevelItemCount(), 2);
    QCOMPARE(tree.topLevelItem(0)->text(0), s("记录一"));
    QCOMPARE(tree.topLevelItem(1)->text(0), s("记录二"));
    QCOMPARE(status(), s("载入数据完毕！"));
    QCOMPARE(count(), s("共有记录5条"));
    QVERIFY(harness_->messages.shown.empty());
  }

  void gridsKeepTheirRowHeightAndSetTheirWidths() {
    harness_->load({files_.first});
    auto& grid = records();
    QCOMPARE(grid.verticalHeader()->defaultSectionSize(), 24);
    QCOMPARE(grid.rowHeight(0), 24);
    QCOMPARE(grid.horizontalHeader()->height(), 24);
    QVERIFY(grid.verticalHeader()->isHidden());
    // Column 5, the 八字 column, is 120 wide. Columns 1, 4, 10, 12 and 14 are 30, and every other
    // column is 60. The results grid is checked against the same 120 and 30 later.
    const int widths[26] = {60, 30, 60, 60, 30, 120, 60, 60, 60, 60, 30, 60, 30,
                            60, 30, 60, 60, 60, 60,  60, 60, 60, 60, 60, 60, 60};
    for (int c = 0; c < 26; ++c) QCOMPARE(grid.columnWidth(c), widths[c]);
  }

  // Cancelling the dialog leaves the collection, its results and every
  // command as they were.
  void cancelledLoadChangesNothing() {
    harness_->load({files_.first, files_.second});
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_干1")), s("甲")));
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_位置干1")), s("年干")));
    harness_->query();
    const QString countBefore = count();
    // Loading with no paths is how the harness cancels the chooser. The chooser is still called,
    // which is why the count becomes 2.
    harness_->load({});
    QCOMPARE(harness_->chooser.calls, 2);
    // The status label still shows the query's message, not a load message, because nothing after
    // the cancel wrote to it.
    QCOMPARE(status(), s("查询列表完毕！"));
    QCOMPARE(count(), countBefore);
    QCOMPARE(records().model()->rowCount(), 6);
    QCOMPARE(title(records(), 0), s("姓名"));
    // Four rows means the three earlier matches plus the empty trailing row.
    QCOMPARE(results().model()->rowCount(), 4);
    QCOMPARE(harness_->find<QTreeWidget>(s("树型框1")).topLevelItemCount(), 2);

    // F5 runs the query again on the kept collection. Getting three results with no message proves
    // the conditions and charts both survived the cancel.
    harness_->pressKeys(Qt::Key_F5);
    QVERIFY(harness_->messages.shown.empty());
    QCOMPARE(harness_->resultCount(), size_t{3});
    // Ctrl+N opens the record dialog, and its collection combo must still offer both loaded files.
    harness_->pressKeys(Qt::CTRL | Qt::Key_N);
    auto* dialog = harness_->window().findChild<QDialog*>(s("命例对话框"));
    QVERIFY(dialog != nullptr);
    const QStringList offered = itemsOf(*dialog->findChild<QComboBox*>(s("组合框_命例库")));
    QVERIFY2(offered.contains(s("记录一")) && offered.contains(s("记录二")),
             qPrintable(offered.join(s(", "))));
    // The dialog is closed here so it is gone before cleanup closes the window.
    dialog->reject();
  }

  void aCancelledFirstLoadLeavesTheWindowEmpty() {
    // With nothing ever loaded, the status stays empty and the records grid holds only its
    // trailing row.
    harness_->load({});
    QCOMPARE(status(), QString());
    QCOMPARE(records().model()->rowCount(), 1);
    // A query after a cancelled first load is refused exactly as if no load had been tried.
    harness_->query();
    QCOMPARE(harness_->messages.shown.size(), size_t{1});
    QCOMPARE(harness_->messages.shown[0].text, s("请先载入列表！"));
  }

  // Refused files are not listed as if loaded; the warning names each with its reason.
  void unreadableFilesAreNamedWithTheirReasons() {
    // The inputs are a file that is not a database, a good file, a path that does not exist, and a
    // zero-byte file. Only the good file is loaded.
    const QString bad = fixtures_->notADatabase(s("坏文件.edb"));
    const QString folder = QFileInfo(bad).path();
    const QString missing = QDir(folder).filePath(s("不存在.edb"));
    const QString empty = QDir(folder).filePath(s("空文件.edb"));
    // Opening for writing creates the file with no bytes. The temporary QFile closes it when it is
    // destroyed at the end of the statement.
    QFile(empty).open(QIODevice::WriteOnly);
    harness_->load({bad, files_.second, missing, empty});

    // Only the second file's two charts remain, plus the trailing row.
    QCOMPARE(records().model()->rowCount(), 3);
    QCOMPARE(count(), s("共有记录2条"));
    auto& tree = harness_->find<QTreeWidget>(s("树型框1"));
    QCOMPARE(tree.topLevelItemCount(), 1);
    QCOMPARE(tree.topLevelItem(0)->text(0), s("记录二"));
    QCOMPARE(harness_->messages.shown.size(), size_t{1});
    const ShownMessage& warning = harness_->messages.shown[0];
    // The warning is one heading line followed by one line per refused file, in the order the
    // files were given. Each line is the path followed by its reason, and the loaded file is not
    // listed.
    QCOMPARE(warning.text.split(QLatin1Char('\n')),
             QStringList({s("以下文件没有载入或没有全部载入："), bad + s("：不是八字库文件"),
                          missing + s("：文件不存在"), empty + s("：是空文件")}));
    QCOMPARE(warning.kind, MessageKind::Warning);
    // Unlike the refusal before any load, this warning is owned by the main window.
    QVERIFY(warning.ownedByMainWindow);
  }

  void queryBeforeAnyLoadIsRefused() {
    harness_->query();
    QCOMPARE(harness_->messages.shown.size(), size_t{1});
    const ShownMessage& refusal = harness_->messages.shown[0];
    QCOMPARE(refusal.text, s("请先载入列表！"));
    QCOMPARE(refusal.kind, MessageKind::Notice);
    // This refusal is the only message in these tests that is not owned by the main window, and it
    // leaves both labels empty.
    QVERIFY(!refusal.ownedByMainWindow);
    QVERIFY(status().isEmpty());
    QVERIFY(count().isEmpty());
  }

  void queryWithoutConditionsSaysSo() {
    harness_->load({files_.first, files_.second});
    harness_->query();
    QCOMPARE(harness_->messages.shown.size(), size_t{1});
    const ShownMessage& message = harness_->messages.shown[0];
    QCOMPARE(message.text, s("未设置条件！"));
    QCOMPARE(message.kind, MessageKind::Notice);
    QVERIFY(message.ownedByMainWindow);
    // Even with zero conditions, the query still writes both labels and rebuilds the results grid
    // with its headers and a single empty row.
    QCOMPARE(status(), s("查询列表完毕！"));
    QCOMPARE(count(), s("条件数：0  符合数：0"));
    QCOMPARE(results().model()->rowCount(), 1);
    QCOMPARE(title(results(), 0), s("姓名"));
    // A query without matches lands on page 3. A query with matches goes to page 8, the results
    // page.
    QCOMPARE(tabs().currentIndex(), 3);
  }

  void matchesAreListedAndShown() {
    harness_->load({files_.first, files_.second});
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_干1")), s("甲")));
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_位置干1")), s("年干")));
    // 甲 as the year stem matches three charts, 张一, 张二 and 李五, and the results keep collection
    // order.
    harness_->query();

    QVERIFY(harness_->messages.shown.empty());
    QCOMPARE(tabs().currentIndex(), 8);
    QCOMPARE(status(), s("查询列表完毕！"));
    QCOMPARE(count(), s("条件数：1  符合数：3"));
    auto& grid = results();
    QCOMPARE(grid.model()->rowCount(), 4);
    QCOMPARE(cell(grid, 0, 0), s("张一"));
    QCOMPARE(cell(grid, 1, 0), s("张二"));
    QCOMPARE(cell(grid, 2, 0), s("李五"));
    // Result rows use the same columns as the records grid: column 5 holds the four pillars, and
    // the 120 and 30 widths match it.
    QCOMPARE(cell(grid, 2, 5), s("甲辰 丙子 壬申 癸卯"));
    QVERIFY(cell(grid, 3, 0).isEmpty());
    QCOMPARE(grid.columnWidth(5), 120);
    QCOMPARE(grid.columnWidth(14), 30);
  }

  // Results of earlier conditions say so; changed back, or queried again, they do not.
  void resultsOfEarlierConditionsSaySo() {
    harness_->load({files_.first, files_.second});
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_干1")), s("甲")));
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_位置干1")), s("年干")));
    harness_->query();
    QCOMPARE(tabs().tabText(8), s("查询结果"));
    auto& stem = harness_->find<QComboBox>(s("组合框_干2"));
    QVERIFY(chooseItem(stem, s("丙")));
    // The marker may only appear after the combo change is processed, so these checks poll with
    // QTRY_COMPARE.
    QTRY_COMPARE(count(), s("条件数：1  符合数：3  （条件已改）"));
    QCOMPARE(tabs().tabText(8), s("查询结果（条件已改）"));
    // Putting the second stem back to "-" restores the queried conditions, and the marker leaves
    // both the count label and the tab title.
    QVERIFY(chooseItem(stem, s("-")));
    QTRY_COMPARE(count(), s("条件数：1  符合数：3"));
    QCOMPARE(tabs().tabText(8), s("查询结果"));
    QVERIFY(chooseItem(stem, s("丙")));
    QTRY_COMPARE(tabs().tabText(8), s("查询结果（条件已改）"));
    // Querying again clears the marker, because the results now match the current conditions.
    harness_->query();
    QCOMPARE(count(), s("条件数：2  符合数：0"));  // 丙 counted 0 times: none without it
    QCOMPARE(tabs().tabText(8), s("查询结果"));
  }

  void queryWithoutMatchKeepsThePageAndSaysWhy() {
    harness_->load({files_.first, files_.second});
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_干1")), s("甲")));
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_位置干1")), s("年干")));
    harness_->query();
    // Page 4 holds the 神煞 combos, so it is shown before they are chosen.
    harness_->showPage(4);
    // 天医 is the branch before the month's, so never on the month pillar.
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_神煞1")), s("天医")));
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_位置神煞1")), s("月柱")));
    harness_->query();

    QCOMPARE(harness_->messages.shown.size(), size_t{1});
    const ShownMessage& message = harness_->messages.shown[0];
    QCOMPARE(message.text, s("没有找到符合条件的命例或条件冲突！"));
    QCOMPARE(message.kind, MessageKind::Notice);
    QVERIFY(message.ownedByMainWindow);
    // The earlier three matches are not kept. The grid falls back to its trailing row and the
    // window goes to page 3, not the results page.
    QCOMPARE(tabs().currentIndex(), 3);
    QCOMPARE(count(), s("条件数：2  符合数：0"));
    QCOMPARE(results().model()->rowCount(), 1);
  }

  // 天医 of a 丑 month is 子: only 张一 (甲子 乙丑 …) has it, on the year pillar.
  void shenshaRowsFindTheChartsThatCarryTheStar() {
    harness_->load({files_.first, files_.second});
    harness_->showPage(4);
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_神煞3")), s("天医")));
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_位置神煞3")), s("年柱")));
    // Row 3 of the 神煞 conditions is used on its own, giving one condition and one match.
    harness_->query();

    QVERIFY(harness_->messages.shown.empty());
    QCOMPARE(count(), s("条件数：1  符合数：1"));
    QCOMPARE(cell(results(), 0, 0), s("张一"));
  }

  // The results of files no longer loaded go with them: no row of them is
  // left to open, edit or print.
  void aSecondLoadReplacesTheFirstAndItsResults() {
    harness_->load({files_.first, files_.second});
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_干1")), s("甲")));
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_位置干1")), s("年干")));
    harness_->query();
    QCOMPARE(results().model()->rowCount(), 4);

    // Loading only the second file replaces the whole first load, including the tree, labels and
    // earlier results.
    harness_->load({files_.second});
    QCOMPARE(records().model()->rowCount(), 3);
    QCOMPARE(cell(records(), 0, 0), s("李四"));
    QCOMPARE(results().model()->rowCount(), 1);
    // The harness result count drops to zero and the tab title loses any marker.
    QCOMPARE(harness_->resultCount(), size_t{0});
    QCOMPARE(tabs().tabText(8), s("查询结果"));
    QCOMPARE(count(), s("共有记录2条"));
    QCOMPARE(status(), s("载入数据完毕！"));
    QCOMPARE(harness_->find<QTreeWidget>(s("树型框1")).topLevelItemCount(), 1);
    harness_->showPage(8);
    // Selecting the trailing result row and pressing F2 (edit) opens no dialog and raises no
    // message, because no result row is left.
    results().setCurrentIndex(results().model()->index(0, 0));
    harness_->pressKeys(Qt::Key_F2);
    QVERIFY(harness_->messages.shown.empty());
    QVERIFY(harness_->window().findChild<QDialog*>(s("命例对话框")) == nullptr);
  }

 private:
  // Collects a combo's item texts in order, for the collection check in the record dialog.
  static QStringList itemsOf(const QComboBox& combo) {
    QStringList items;
    for (int i = 0; i < combo.count(); ++i) items << combo.itemText(i);
    return items;
  }
  // These accessors look controls up by object name on every call, so they always reach the window
  // opened by the current init.
  QTableView& records() { return harness_->find<QTableView>(s("高级表格_记录")); }
  QTableView& results() { return harness_->find<QTableView>(s("高级表格_结果")); }
  QTabWidget& tabs() { return harness_->find<QTabWidget>(s("高级选择夹1")); }
  QString status() { return harness_->find<QLabel>(s("标签18")).text(); }
  // The count label is read with wholeText, while the status label uses plain text().
  QString count() { return wholeText(harness_->find<QLabel>(s("标签19"))); }
};

QTEST_MAIN(LoadQueryTest)
#include "load_query_test.moc"
