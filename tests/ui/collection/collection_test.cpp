// Keeping the collection in the window, against real chart databases: every
// add, edit, removal, undo and import read back from its file (and by
// bazi-db, which must show exactly what the window shows); refused writes
// leave file and window as they were; the find box over four-byte names;
// the import's report; a chart printed to a PDF whose text holds the chart.

#include <sqlite3.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <map>

#include "app/dialog_places.h"
#include "calendar/birth_text.h"
#include "calendar/chart_caster.h"
#include "calendar/date_time_text.h"
#include "calendar/solar_terms.h"
#include "chart_view/chart_view.h"
#include "collection/collection_commands.h"
#include "collection/record_dialog.h"
#include "conditions/live_count.h"
#include "db_test_support.h"
#include "fault_injection.h"
#include "fixture_databases.h"
#include "ports/qt_text.h"
#include "records/load.h"
#include "stats/stats_page.h"
#include "text/csv.h"
#include "typed_births.h"
#include "window_harness.h"

using namespace bazi;
using namespace bazi::ui;
using namespace bazi::ui::test;

namespace {

QString s(const char* utf8) { return QString::fromUtf8(utf8); }
QString utf8(const char8_t* text) { return QString::fromUtf8(reinterpret_cast<const char*>(text)); }

bool isRed(const QLabel& label) {
  return label.palette().color(QPalette::WindowText) == QColor(0xb0, 0x20, 0x20);
}

// 𠀀 and 𠀁 (U+20000, U+20001): four bytes each in GB18030.
const QString kRare1 = QString::fromUcs4(U"\U00020000");
const QString kRare2 = QString::fromUcs4(U"\U00020001");

using Rows = QList<QStringList>;

// The records of a file as the window's load reads them.
Rows storedRecords(const QString& path) {
  EdbReader reader;
  Rows rows;
  if (!reader.open(toNativePath(path), kAccessPassword)) return {{s("(cannot open)")}};
  for (size_t n = 1; n <= reader.recordCount(); ++n) {
    reader.goToRecord(n);
    QStringList fields;
    for (int k = 1; k <= kFieldCount; ++k) fields << toQString(reader.readField(k));
    rows << fields;
  }
  return rows;
}

// The birth details a file keeps, by row: 出生地 … 资料来源 joined by "|".
std::map<int64_t, QString> storedDetails(const QString& path) {
  EdbReader reader;
  std::map<int64_t, QString> found;
  if (!reader.open(toNativePath(path), kAccessPassword)) return found;
  for (const auto& [row, details] : reader.readDetails()) {
    QStringList texts;
    for (const std::string& text : details) texts << toQString(text);
    found[row] = texts.join(QLatin1Char('|'));
  }
  return found;
}

// What bazi-db prints for `arguments`, and its exit status.
std::pair<std::string, int> runBaziDb(const QStringList& arguments) {
  QProcess program;
  program.start(QStringLiteral(BAZI_DB_PROGRAM), arguments);
  program.waitForFinished(30000);
  return {program.readAllStandardOutput().toStdString(), program.exitCode()};
}

// The records as bazi-db export writes them, title row left out.
Rows exportedRecords(const QString& path) {
  const std::string text = runBaziDb({s("export"), path}).first;
  csv::Reader reader(text);
  std::vector<std::string> fields;
  Rows rows;
  reader.next(fields);
  while (reader.next(fields)) {
    QStringList row;
    for (const std::string& field : fields) row << QString::fromStdString(field);
    rows << row;
  }
  return rows;
}

QString integrityOf(const QString& path) {
  sqlite3* connection = nullptr;
  sqlite3_open_v2(toNativePath(path).c_str(), &connection, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* check = nullptr;
  sqlite3_prepare_v2(connection, "PRAGMA integrity_check", -1, &check, nullptr);
  QString result = s("no answer");
  if (sqlite3_step(check) == SQLITE_ROW) {
    result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)));
  }
  sqlite3_finalize(check);
  sqlite3_close(connection);
  return result;
}

void runSql(const QString& path, const char* sql) {
  sqlite3* connection = nullptr;
  sqlite3_open(toNativePath(path).c_str(), &connection);
  sqlite3_exec(connection, sql, nullptr, nullptr, nullptr);
  sqlite3_close(connection);
}

// Typing through an input method, the way Chinese is typed.
void typeInto(QLineEdit& edit, const QString& text) {
  edit.setFocus();
  edit.selectAll();
  QInputMethodEvent typed;
  typed.setCommitString(text);
  QApplication::sendEvent(&edit, &typed);
}

QString utf8TitleRow() {
  QStringList titles;
  for (int k = 0; k < kFieldCount; ++k) titles << toQString(ColumnTitles[k]);
  return titles.join(QLatin1Char(',')) + QLatin1Char('\n');
}

QString sheetRow(const QString& name, const QString& birth, int fields = kFieldCount) {
  QStringList row;
  for (int k = 0; k < fields; ++k) row << QString();
  if (fields > 0) row[0] = name;
  if (fields > 2) row[2] = birth;
  return row.join(QLatin1Char(',')) + QLatin1Char('\n');
}

}  // namespace

class CollectionTest : public QObject, private WindowAndTwoDatabases {
  Q_OBJECT

 private slots:
  void init() {
    openWindow();
    harness_->load({files_.first, files_.second});
    harness_->showPage(0);
  }
  void cleanup() { closeWindow(); }

  void addEditRemoveAndUndoLandInTheFile() {
    const Rows before = storedRecords(files_.second);
    // 新建命例…
    harness_->pressKeys(Qt::CTRL | Qt::Key_N);
    RecordDialog& dialog = openDialog();
    typeInto(field(dialog, "编辑_姓名"), s("王") + kRare1);
    QVERIFY(chooseItem(*dialog.findChild<QComboBox*>(s("组合框_性别")), s("女")));
    typeInto(birth(dialog), s("2001-06-29 02:30"));
    QCOMPARE(label(dialog, "标签_八字"), s("辛巳 甲午 癸亥 癸丑"));
    QCOMPARE(label(dialog, "标签_农历"), s("二〇〇一年五月初九"));
    QVERIFY(chooseItem(*dialog.findChild<QComboBox*>(s("组合框_命例库")), s("记录二")));
    typeInto(field(dialog, "编辑_籍贯"), s("广州"));
    QVERIFY(click(*dialog.findChild<QPushButton*>(s("按钮_保存"))));
    QTRY_VERIFY(harness_->window().findChild<RecordDialog*>() == nullptr);

    QCOMPARE(harness_->workspace().records.recordCount(), 6u);
    Rows after = storedRecords(files_.second);
    QCOMPARE(after.size(), before.size() + 1);
    const QStringList added = after.back();
    QCOMPARE(added[0], s("王") + kRare1);
    QCOMPARE(added[1], s("女"));
    QCOMPARE(added[2], s("2001-06-29 02:30"));
    QCOMPARE(added[5], s("辛巳 甲午 癸亥 癸丑"));
    QCOMPARE(added[6], s("广州"));
    expectFileAsShown(files_.second);
    QCOMPARE(harness_->find<QLabel>(s("标签19")).text(), s("共有记录6条"));

    // 编辑… on the new record: a new name; the chart stays as cast.
    selectRecord(6);
    harness_->pressKeys(Qt::Key_F2);
    RecordDialog& editing = openDialog();
    QVERIFY(!editing.findChild<QCheckBox*>(s("选择框_保留原八字"))->isChecked());
    typeInto(field(editing, "编辑_姓名"), s("王五"));
    QVERIFY(click(*editing.findChild<QPushButton*>(s("按钮_保存"))));
    QTRY_VERIFY(harness_->window().findChild<RecordDialog*>() == nullptr);
    QCOMPARE(storedRecords(files_.second).back()[0], s("王五"));
    expectFileAsShown(files_.second);

    // 删除 of 李四, asked once by name.
    selectRecord(4);
    harness_->pressKeys(Qt::Key_Delete);
    QCOMPARE(harness_->questions.asked.size(), 1);
    QVERIFY(harness_->questions.asked.back().contains(s("李四")));
    QCOMPARE(storedRecords(files_.second).size(), 2);
    expectFileAsShown(files_.second);

    // 撤销 three times: the file is as it was, row for row.
    const EditHistory& history = harness_->window().workbench().history();
    for (int i = 0; i < 3; ++i) harness_->pressKeys(Qt::CTRL | Qt::Key_Z);
    QVERIFY(!history.canUndo());
    QCOMPARE(storedRecords(files_.second), before);
    QCOMPARE(harness_->workspace().records.recordCount(), 5u);
    QCOMPARE(toQString(harness_->workspace().records.recordAt(4).field(0)), s("李四"));
    expectFileAsShown(files_.second);
    // 重做 three times: as after the three changes.
    for (int i = 0; i < 3; ++i) harness_->pressKeys(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    after = storedRecords(files_.second);
    QCOMPARE(after.size(), 2);
    QCOMPARE(after.back()[0], s("王五"));
    expectFileAsShown(files_.second);
    QCOMPARE(storedRecords(files_.first).size(), 3);  // the other file never changed
  }

  void aPersonSavedAgainIsAskedAbout() {
    const QString born = s("2001-06-29 02:30");
    addThroughTheDialog(s("王五"), born);
    QCOMPARE(harness_->questions.asked.size(), 0);
    QCOMPARE(harness_->workspace().records.recordCount(), 6u);

    // The same name and birth again: asked; "no" keeps the dialog open.
    harness_->questions.nextAnswer = false;
    harness_->window().collectionCommands().newRecord();
    RecordDialog& dialog = openDialog();
    typeInto(field(dialog, "编辑_姓名"), s("王五"));
    typeInto(birth(dialog), born);
    auto& save = *dialog.findChild<QPushButton*>(s("按钮_保存"));
    QVERIFY(click(save));
    QCOMPARE(harness_->questions.asked.size(), 1);
    QVERIFY(harness_->questions.asked.back().contains(s("王五")));
    QVERIFY(harness_->questions.asked.back().contains(s("第 6 条")));
    QVERIFY(harness_->window().findChild<RecordDialog*>() != nullptr);
    QCOMPARE(harness_->workspace().records.recordCount(), 6u);
    // "Yes" saves the second record.
    harness_->questions.nextAnswer = true;
    QVERIFY(click(save));
    QTRY_VERIFY(harness_->window().findChild<RecordDialog*>() == nullptr);
    QCOMPARE(harness_->workspace().records.recordCount(), 7u);
    QCOMPARE(harness_->questions.asked.size(), 2);

    // Editing one of them without touching its name or birth asks nothing;
    // giving 张三 the name and birth of 王五 asks.
    selectRecord(7);
    harness_->pressKeys(Qt::Key_F2);
    RecordDialog& editing = openDialog();
    typeInto(field(editing, "编辑_籍贯"), s("广州"));
    QVERIFY(click(*editing.findChild<QPushButton*>(s("按钮_保存"))));
    QTRY_VERIFY(harness_->window().findChild<RecordDialog*>() == nullptr);
    QCOMPARE(harness_->questions.asked.size(), 2);
    selectRecord(3);
    harness_->pressKeys(Qt::Key_F2);
    RecordDialog& renaming = openDialog();
    harness_->questions.nextAnswer = false;
    typeInto(field(renaming, "编辑_姓名"), s("王五"));
    typeInto(birth(renaming), born);
    QVERIFY(click(*renaming.findChild<QPushButton*>(s("按钮_保存"))));
    QCOMPARE(harness_->questions.asked.size(), 3);
    renaming.reject();
    QCOMPARE(toQString(harness_->workspace().records.recordAt(3).field(0)), s("张三"));
  }

  void aReadOnlyFileIsMarkedAndItsRowsCannotBeChanged() {
    QFile::setPermissions(files_.first, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    harness_->load({files_.first, files_.second});
    harness_->showPage(0);
    const QTreeWidget& list = harness_->find<QTreeWidget>(s("树型框1"));
    QCOMPARE(list.topLevelItem(0)->text(0), s("记录一（只读）"));
    QCOMPARE(list.topLevelItem(1)->text(0), s("记录二"));
    auto& edit = harness_->find<QAction>(s("命令_编辑命例"));
    auto& remove = harness_->find<QAction>(s("命令_删除命例"));

    selectRecord(1);
    QVERIFY(!edit.isEnabled());
    QVERIFY(!remove.isEnabled());
    harness_->pressKeys(Qt::Key_Delete);
    QCOMPARE(harness_->questions.asked.size(), 0);
    QCOMPARE(storedRecords(files_.first).size(), 3);
    // A row of the other file can be changed; new records go only there.
    selectRecord(4);
    QVERIFY(edit.isEnabled());
    QVERIFY(remove.isEnabled());
    QCOMPARE(harness_->window().workbench().writableFiles(), std::vector<uint32_t>{1});
  }

  void theIndexAndTheLiveCountFollow() {
    auto& count = *harness_->window().findChild<LiveCountLabels*>();
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_干1")), s("辛")));
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_干数量1")), s(">=1")));
    count.waitForCount();
    QCOMPARE(count.text(), s("符合：1"));
    addThroughTheDialog(s("赵六"), s("2001-06-29 02:30"));  // 辛巳 …
    count.waitForCount();
    QCOMPARE(count.text(), s("符合：2"));  // followed at once, without a walk
    count.recount();
    count.waitForCount();
    QCOMPARE(count.text(), s("符合：2"));  // as a count afresh gives it
    QCOMPARE(harness_->find<QComboBox>(s("组合框_干1")).toolTip(), s("本行符合：2"));
    const Workspace& workspace = harness_->workspace();
    QCOMPARE(workspace.index.chartCount(), 6u);
    QVERIFY(workspace.index.entryOf(workspace.records, 6) != nullptr);
    QCOMPARE(workspace.index.entryOf(workspace.records, 6)->indexed, 1);
    harness_->query();
    QCOMPARE(harness_->resultCount(), 2u);
  }

  // The collection's counts the statistics keep between queries follow an
  // added record: the next query's statistics are those of a window that
  // loads the files afresh.
  void theStatisticsCollectionCountsFollow() {
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_干1")), s("甲")));
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_干数量1")), s(">=1")));
    harness_->query();
    auto& stats = harness_->find<StatsPage>(s("统计页"));
    stats.finishPending();
    QCOMPARE(stats.rows().front().N, 5u);
    addThroughTheDialog(s("赵六"), s("1984-02-10 08:00"));  // 甲子 年
    selectRecord(2);
    harness_->window().collectionCommands().removeSelected();
    harness_->query();
    stats.finishPending();

    WindowHarness fresh;
    fresh.load({files_.first, files_.second});
    QVERIFY(chooseItem(fresh.find<QComboBox>(s("组合框_干1")), s("甲")));
    QVERIFY(chooseItem(fresh.find<QComboBox>(s("组合框_干数量1")), s(">=1")));
    fresh.query();
    auto& freshStats = fresh.find<StatsPage>(s("统计页"));
    freshStats.finishPending();
    QCOMPARE(stats.rows().size(), freshStats.rows().size());
    for (size_t i = 0; i < stats.rows().size(); ++i) {
      const FeatureStat& kept = stats.rows()[i];
      const FeatureStat& counted = freshStats.rows()[i];
      QCOMPARE(kept.feature, counted.feature);
      QCOMPARE(kept.N, counted.N);
      QCOMPARE(kept.K, counted.K);
      QCOMPARE(kept.k, counted.k);
    }
    QCOMPARE(stats.rows().front().N, 5u);
  }

  void theDialogSaysWhenTheBirthIsNearATerm() {
    harness_->pressKeys(Qt::CTRL | Qt::Key_N);
    RecordDialog& dialog = openDialog();
    // Ten minutes after 芒种 of 2001.
    const int64_t term = calendar::computeYearTerms(2001)[10];
    const calendar::CivilDateTime at = calendar::civilFromSeconds(term + int64_t{10} * 60);
    typeInto(birth(dialog), QString::fromStdString(calendar::dateTimeText(at)));
    const QString candidates = label(dialog, "标签_候选八字");
    QVERIFY2(candidates.startsWith(s("出生时刻距节气“芒种”10 分钟")), qPrintable(candidates));
    // 23:03: near the turn of 子 too, so three charts.
    QVERIFY2(candidates.contains(s("八字有 3 种可能")), qPrintable(candidates));
    QCOMPARE(candidates.count(QLatin1Char('\n')), 3);  // a line for each chart
    typeInto(birth(dialog), s("2001-06-29 02:30"));
    QCOMPARE(label(dialog, "标签_候选八字"), QString());
    QVERIFY(click(*dialog.findChild<QPushButton*>(s("按钮_保存"))));
    QCOMPARE(label(dialog, "标签_提示"), s("请填写姓名。"));  // nothing written without a name
    dialog.reject();
  }

  // Every typed birth of the shared table, typed into a new record's dialog:
  // what was understood shows beside the field as it is typed, and 保存
  // writes exactly that birth with the chart it casts — or refuses, saying
  // why beside the field and above the buttons, and writes nothing.
  void typedBirthsAreSavedAsReadOrRefused_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    for (const testing::TypedBirth& birth : testing::kTypedBirths) {
      const QString stored = s(birth.stored);
      QString shown = utf8(stored.isEmpty() ? birth.reason : birth.understood);
      if (!stored.isEmpty() && stored.size() == 10) shown += s("（时间不详，排三柱）");
      QTest::newRow(birth.name) << utf8(birth.text) << stored << shown;
    }
    for (const char8_t* text : testing::kNoDates) {
      QTest::newRow(reinterpret_cast<const char*>(text))
          << utf8(text) << QString()
          << s("无法识别为日期，可写作 1988-03-15 10:30、"
               "1988年3月15日10时30分或 198803151030");
    }
  }
  void typedBirthsAreSavedAsReadOrRefused() {
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    const Rows before = storedRecords(files_.second);
    harness_->pressKeys(Qt::CTRL | Qt::Key_N);
    RecordDialog& dialog = openDialog();
    typeInto(field(dialog, "编辑_姓名"), s("王试"));
    QVERIFY(chooseItem(*dialog.findChild<QComboBox*>(s("组合框_命例库")), s("记录二")));
    typeInto(birth(dialog), typed);
    QLabel& understood = *dialog.findChild<QLabel*>(s("标签_识别"));
    if (!typed.trimmed().isEmpty()) QCOMPARE(understood.text(), shown);
    QCOMPARE(isRed(understood), stored.isEmpty() && !typed.trimmed().isEmpty());
    QVERIFY(click(*dialog.findChild<QPushButton*>(s("按钮_保存"))));
    if (stored.isEmpty()) {
      QVERIFY(label(dialog, "标签_提示").startsWith(s("阳历生日无法保存：")));
      QCOMPARE(label(dialog, "标签_八字"), QString());
      QCOMPARE(storedRecords(files_.second), before);
      dialog.reject();
      return;
    }
    QTRY_VERIFY(harness_->window().findChild<RecordDialog*>() == nullptr);
    const QStringList added = storedRecords(files_.second).back();
    QCOMPARE(added[2], stored);
    calendar::ChartCaster caster;
    QCOMPARE(added[5], toQString(caster.cast(calendar::readBirthText(toGbk(stored)))->text()));
  }

  // Typed key by key, a birth is read at every key; one left half-typed is
  // refused, and nothing is cast from it.
  void aHalfTypedBirthIsNeverSaved() {
    harness_->pressKeys(Qt::CTRL | Qt::Key_N);
    RecordDialog& dialog = openDialog();
    typeInto(field(dialog, "编辑_姓名"), s("王试"));
    QLineEdit& typed = birth(dialog);
    typed.setFocus();
    QTest::keyClicks(&typed, s("1988-03-1"));
    QCOMPARE(label(dialog, "标签_识别"), s("1988年3月1日 星期二（时间不详，排三柱）"));
    QTest::keyClicks(&typed, s("5 10:"));
    QVERIFY(label(dialog, "标签_识别").startsWith(s("无法识别为日期")));
    QCOMPARE(label(dialog, "标签_八字"), QString());
    const Rows before = storedRecords(files_.first);
    QVERIFY(click(*dialog.findChild<QPushButton*>(s("按钮_保存"))));
    QVERIFY(label(dialog, "标签_提示").startsWith(s("阳历生日无法保存：无法识别为日期")));
    QCOMPARE(storedRecords(files_.first), before);
    QTest::keyClicks(&typed, s("30"));
    QCOMPARE(label(dialog, "标签_识别"), s("1988年3月15日 10:30 星期二"));
    QCOMPARE(label(dialog, "标签_八字"), s("戊辰 乙卯 己巳 己巳"));
    dialog.reject();
  }

  // A birthplace picked from the list gives its longitude, latitude and
  // zone, and the chart is cast on that zone's clock, which the dialog
  // names; a place not in the lists keeps its text and takes a longitude
  // typed by hand.
  void aBirthplacePickedCastsOnItsClock() {
    harness_->pressKeys(Qt::CTRL | Qt::Key_N);
    RecordDialog& dialog = openDialog();
    typeInto(birth(dialog), s("1970-07-01 13:30"));
    QCOMPARE(label(dialog, "标签_八字"), s("庚戌 壬午 壬午 丁未"));  // the Beijing clock
    QCOMPARE(label(dialog, "标签_时钟"), s("北京时间 UTC+8"));
    QLineEdit& place = field(dialog, "编辑_出生地");
    typeInto(place, s("香港"));
    QAbstractItemView& offered = *place.completer()->popup();
    QTRY_VERIFY(offered.isVisible());
    QCOMPARE(offered.model()->index(0, 0).data().toString(), s("香港"));
    QTest::keyClick(&offered, Qt::Key_Down);
    QTest::keyClick(&offered, Qt::Key_Return);
    QCOMPARE(place.text(), s("香港"));
    QCOMPARE(field(dialog, "编辑_经度").text(), s("114.08"));
    QCOMPARE(field(dialog, "编辑_纬度").text(), s("22.20"));
    QCOMPARE(dialog.findChild<QComboBox*>(s("组合框_时区"))->currentText(), s("Asia/Hong_Kong"));
    // Summer time: 12:30 standard time, 午 not 未.
    QCOMPARE(label(dialog, "标签_八字"), s("庚戌 壬午 壬午 丙午"));
    QCOMPARE(label(dialog, "标签_时钟"),
             s("Asia/Hong_Kong 标准时间 UTC+8（当时钟表为夏令时 HKST UTC+9）"));
    QVERIFY(!dialog.findChild<QCheckBox*>(s("选择框_夏令时"))->isEnabled());

    typeInto(place, s("石门坎村"));
    if (offered.isVisible()) QTest::keyClick(&offered, Qt::Key_Escape);  // none of those offered
    QCOMPARE(place.text(), s("石门坎村"));
    QVERIFY(chooseItem(*dialog.findChild<QComboBox*>(s("组合框_时区")), s("北京时间")));
    typeInto(field(dialog, "编辑_经度"), s("80"));
    QCheckBox& solar = *dialog.findChild<QCheckBox*>(s("选择框_真太阳时"));
    QVERIFY(!solar.isChecked());
    // On its box: the row is wider than the box and its caption.
    QTest::mouseClick(&solar, Qt::LeftButton, {}, QPoint(8, solar.height() / 2));
    QVERIFY(solar.isChecked());
    QCOMPARE(label(dialog, "标签_时钟"), s("真太阳时（东经 80.00°；钟表为北京时间 UTC+8）"));
    // About 10:46 true solar time: 巳, where the clock showed 未.
    QCOMPARE(label(dialog, "标签_八字"), s("庚戌 壬午 壬午 乙巳"));

    typeInto(field(dialog, "编辑_姓名"), s("王试"));
    typeInto(field(dialog, "编辑_经度"), s("东经104"));
    QVERIFY(click(*dialog.findChild<QPushButton*>(s("按钮_保存"))));
    QVERIFY2(label(dialog, "标签_提示").startsWith(s("经度须是")),
             qPrintable(label(dialog, "标签_提示")));
    dialog.findChild<QComboBox*>(s("组合框_时区"))->setEditText(s("Mars/Olympus"));
    typeInto(field(dialog, "编辑_经度"), s("104.05"));
    QVERIFY(isRed(*dialog.findChild<QLabel*>(s("标签_时钟"))));
    QVERIFY(click(*dialog.findChild<QPushButton*>(s("按钮_保存"))));
    QVERIFY2(label(dialog, "标签_提示").startsWith(s("时区“Mars/Olympus”不在")),
             qPrintable(label(dialog, "标签_提示")));
    dialog.reject();
  }

  // The place, the clock and how sure the birth is land in the file with
  // the record, come back in the dialog, and go and come back with undo.
  void birthDetailsAreSavedWithTheRecord() {
    QVERIFY(storedDetails(files_.second).empty());
    harness_->pressKeys(Qt::CTRL | Qt::Key_N);
    RecordDialog& dialog = openDialog();
    typeInto(field(dialog, "编辑_姓名"), s("王试"));
    QVERIFY(chooseItem(*dialog.findChild<QComboBox*>(s("组合框_命例库")), s("记录二")));
    typeInto(birth(dialog), s("1970-07-01 13:30"));
    typeInto(field(dialog, "编辑_出生地"), s("石门坎村"));
    typeInto(field(dialog, "编辑_经度"), s(" 104.05"));
    QComboBox& grade = *dialog.findChild<QComboBox*>(s("组合框_资料来源"));
    QVERIFY(grade.isVisibleTo(&dialog));
    QVERIFY(chooseItem(grade, s("B 传记或报道")));
    QVERIFY(chooseItem(*dialog.findChild<QComboBox*>(s("组合框_时间精度")), s("刻")));
    QVERIFY(click(*dialog.findChild<QPushButton*>(s("按钮_保存"))));
    QTRY_VERIFY(harness_->window().findChild<RecordDialog*>() == nullptr);
    const int64_t row = static_cast<int64_t>(storedRecords(files_.second).size());
    const QString kept = s("石门坎村|104.05|||刻|B");
    QCOMPARE(storedDetails(files_.second), (std::map<int64_t, QString>{{row, kept}}));

    selectRecord(6);
    harness_->pressKeys(Qt::Key_F2);
    RecordDialog& editing = openDialog();
    QCOMPARE(field(editing, "编辑_出生地").text(), s("石门坎村"));
    QCOMPARE(editing.findChild<QComboBox*>(s("组合框_资料来源"))->currentText(), s("B 传记或报道"));
    QVERIFY(chooseItem(*editing.findChild<QComboBox*>(s("组合框_资料来源")),
                       s("AA 出生证明或医院记录")));
    QVERIFY(click(*editing.findChild<QPushButton*>(s("按钮_保存"))));
    QTRY_VERIFY(harness_->window().findChild<RecordDialog*>() == nullptr);
    QCOMPARE(storedDetails(files_.second).at(row), s("石门坎村|104.05|||刻|AA"));

    harness_->pressKeys(Qt::CTRL | Qt::Key_Z);
    QCOMPARE(storedDetails(files_.second).at(row), kept);
    harness_->pressKeys(Qt::CTRL | Qt::Key_Z);
    QVERIFY(storedDetails(files_.second).empty());
  }

  void aStoredChartNotCastFromItsBirthIsKept() {
    // 张一's 八字 is not that of its 阳历生日 (a text that is no date).
    selectRecord(1);
    harness_->pressKeys(Qt::Key_F2);
    RecordDialog& dialog = openDialog();
    QVERIFY(dialog.findChild<QCheckBox*>(s("选择框_保留原八字"))->isChecked());
    typeInto(field(dialog, "编辑_备注"), s("改过"));
    QVERIFY(click(*dialog.findChild<QPushButton*>(s("按钮_保存"))));
    QTRY_VERIFY(harness_->window().findChild<RecordDialog*>() == nullptr);
    const QStringList stored = storedRecords(files_.first).front();
    QCOMPARE(stored[5], s("甲子 乙丑 丙寅 丁卯"));
    QCOMPARE(stored[2], s("张一-2"));
    QCOMPARE(stored[25], s("改过"));
  }

  // Each refused write: one message naming why, the file's bytes and the
  // window's records as they were.
  void refusedWritesChangeNothing_data() {
    QTest::addColumn<int>("refusal");
    QTest::addColumn<QString>("told");
    QTest::newRow("read-only file") << 0 << s("只读");
    QTest::newRow("locked by another program") << 1 << s("正被其他程序使用");
  }
  void refusedWritesChangeNothing() {
    QFETCH(int, refusal);
    QFETCH(QString, told);
    sqlite3* other = nullptr;
    if (refusal == 0) {
      QFile::setPermissions(files_.second, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    } else {
      sqlite3_open(toNativePath(files_.second).c_str(), &other);
      sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    const QByteArray bytes = contentsOf(files_.second);
    selectRecord(4);
    harness_->pressKeys(Qt::Key_Delete);
    QCOMPARE(harness_->messages.shown.size(), size_t{1});
    QVERIFY2(harness_->messages.shown.back().text.contains(told),
             qPrintable(harness_->messages.shown.back().text));
    QCOMPARE(contentsOf(files_.second), bytes);
    QCOMPARE(harness_->workspace().records.recordCount(), 5u);
    QVERIFY(!harness_->window().workbench().history().canUndo());
    if (other != nullptr) {
      sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(other);
    }
    QFile::setPermissions(files_.second, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  }

  // Another program added a record since the load: the window writes
  // nothing, asks to load again, and then shows the other program's record.
  void aFileChangedByAnotherProgramIsLoadedAgain() {
    runSql(files_.first, "INSERT INTO charts DEFAULT VALUES");
    const QByteArray bytes = contentsOf(files_.first);
    selectRecord(1);
    harness_->pressKeys(Qt::Key_Delete);
    QCOMPARE(contentsOf(files_.first), bytes);
    QTRY_COMPARE(harness_->questions.asked.size(), 2);
    QVERIFY(harness_->questions.asked.back().contains(s("重新载入")));
    QTRY_COMPARE(harness_->workspace().records.recordCount(), 6u);
    QCOMPARE(toQString(harness_->workspace().records.recordAt(1).field(0)), s("张一"));
  }

  void findShowsWholeCharactersOfFourByteNames() {
    auto& box = harness_->find<QLineEdit>(s("编辑_查找"));
    QTableView& grid = harness_->find<QTableView>(s("高级表格_记录"));
    addThroughTheDialog(s("王") + kRare1, s("1990-01-01 08:00"));
    addThroughTheDialog(kRare2 + s("明"), s("1991-01-01 08:00"));
    typeInto(box, kRare1);
    QTest::keyClick(&box, Qt::Key_Return);
    QCOMPARE(grid.model()->rowCount(), 2);  // the match and the empty row
    QCOMPARE(grid.model()->index(0, 0).data().toString(), s("王") + kRare1);
    QCOMPARE(harness_->find<QLabel>(s("标签_找到")).text(), s("找到 1 条"));
    typeInto(box, s("张"));
    QTest::keyClick(&box, Qt::Key_Return);
    QCOMPARE(grid.model()->rowCount(), 4);
    // A record removed while found leaves the view; the table keeps its order.
    grid.setCurrentIndex(grid.model()->index(1, 0));  // 张二
    harness_->window().collectionCommands().removeSelected();
    QCOMPARE(grid.model()->rowCount(), 3);
    QCOMPARE(grid.model()->index(1, 0).data().toString(), s("张三"));
    QTest::keyClick(&box, Qt::Key_Escape);
    QCOMPARE(grid.model()->rowCount(), 7);
    QCOMPARE(harness_->find<QLabel>(s("标签_找到")).text(), QString());
  }

  void anImportReportsTheLinesItRefused() {
    QTemporaryDir folder;
    const QString csv = folder.filePath(s("births.csv"));
    QFile file(csv);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write((utf8TitleRow() + sheetRow(s("甲一"), s("2001-06-29 02:30")) +
                sheetRow(s("甲二"), QString(), 25) + sheetRow(s("甲三"), s("不详")) +
                sheetRow(s("甲四"), s("1980/2/3 4:05")) + sheetRow(s("甲五"), QString(), 30))
                   .toUtf8());
    file.close();
    harness_->dialogs.nextPath = csv;
    harness_->questions.nextChoice = 0;  // 记录一
    triggerCommand("命令_导入表格");
    QCOMPARE(harness_->questions.choiceItems,
             QStringList({s("记录一"), s("记录二"), s("新建命例库…")}));
    QCOMPARE(harness_->messages.shown.size(), size_t{1});
    const QString report = harness_->messages.shown.back().text;
    QVERIFY2(report.contains(s("已导入 3 条命例到“记录一”，其中 2 条按阳历生日排出了八字")),
             qPrintable(report));
    QVERIFY(report.contains(s("第 3 行：25 列")));
    QVERIFY(report.contains(s("第 6 行：30 列")));
    QVERIFY2(report.contains(s("第 4 行：没有排出八字")), qPrintable(report));
    QCOMPARE(storedRecords(files_.first).size(), 6);
    QCOMPARE(storedRecords(files_.first)[3][5], s("辛巳 甲午 癸亥 癸丑"));
    expectFileAsShown(files_.first);

    // Into a new collection in 记录: it is listed and shown like a loaded one.
    const QString made = folder.filePath(s("新表.edb"));
    harness_->dialogs.queuedPaths = {csv, made};
    harness_->questions.nextChoice = 2;
    triggerCommand("命令_导入表格");
    QCOMPARE(storedRecords(made).size(), 3);
    QCOMPARE(harness_->find<QTreeWidget>(s("树型框1")).topLevelItemCount(), 3);
    QCOMPARE(harness_->workspace().records.recordCount(), 11u);
    expectFileAsShown(made);
  }

  // Birth details in columns after the 26 land with their records; a bad
  // one is named by line and column, its row left out.
  void anImportKeepsTheBirthDetailsOfItsRows() {
    QTemporaryDir folder;
    const QString csv = folder.filePath(s("births.csv"));
    QFile file(csv);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QString row = sheetRow(s("甲一"), s("2001-06-29 02:30"));
    file.write((utf8TitleRow().chopped(1) + s(",出生地,资料来源\n") + row.chopped(1) +
                s(",香港,AA\n") + row.chopped(1) + s(",澳门,Q\n") + row.chopped(1) + s(",,\n"))
                   .toUtf8());
    file.close();
    harness_->dialogs.nextPath = csv;
    harness_->questions.nextChoice = 1;  // 记录二
    triggerCommand("命令_导入表格");
    const QString report = harness_->messages.shown.back().text;
    QVERIFY2(report.contains(s("已导入 2 条命例")), qPrintable(report));
    QVERIFY2(report.contains(s("第 3 行：第 28 列（资料来源）“Q”不合格式")), qPrintable(report));
    const int64_t first = static_cast<int64_t>(storedRecords(files_.second).size()) - 1;
    QCOMPARE(storedDetails(files_.second), (std::map<int64_t, QString>{{first, s("香港|||||AA")}}));
    const size_t number = harness_->workspace().records.recordCount() - 1;
    QVERIFY(harness_->workspace().collection.detailsOf(number) != nullptr);
    QVERIFY(harness_->workspace().collection.detailsOf(number + 1) == nullptr);
  }

  void anImportNamesChartsThatDisagreeWithTheirBirth() {
    QTemporaryDir folder;
    const QString csv = folder.filePath(s("births.csv"));
    QFile file(csv);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const auto withChart = [](const QString& name, const QString& birth, const QString& chart) {
      QStringList row(kFieldCount);
      row[0] = name;
      row[2] = birth;
      row[5] = chart;
      return row.join(QLatin1Char(',')) + QLatin1Char('\n');
    };
    file.write((utf8TitleRow() +
                withChart(s("乙一"), s("2001-06-29 02:30"), s("辛巳 甲午 癸亥 癸丑")) +
                withChart(s("乙二"), s("2001-06-29 02:30"), s("辛巳 甲午 癸亥 甲寅")) +
                withChart(s("乙三"), s("1988-06-01 10:30"), QString()))
                   .toUtf8());
    file.close();
    harness_->dialogs.nextPath = csv;
    harness_->questions.nextChoice = 1;  // 记录二
    triggerCommand("命令_导入表格");
    QCOMPARE(harness_->messages.shown.size(), size_t{1});
    const QString report = harness_->messages.shown.back().text;
    QVERIFY2(report.contains(s("已导入 3 条命例到“记录二”")), qPrintable(report));
    QVERIFY2(report.contains(s("1 行的八字与按阳历生日排出的不同")), qPrintable(report));
    QVERIFY2(report.contains(s("第 3 行：八字“辛巳 甲午 癸亥 甲寅”，按阳历生日排出的是“辛巳 甲午 "
                               "癸亥 癸丑”")),
             qPrintable(report));
    QVERIFY2(report.contains(s("1 行的阳历生日在夏令时期间")), qPrintable(report));
    QVERIFY2(report.contains(s("第 4 行：阳历生日 1988-06-01 10:30")), qPrintable(report));
    QVERIFY(!report.contains(s("第 2 行")));
    // Imported as they are: the file keeps the 八字 the sheet gave.
    QCOMPARE(storedRecords(files_.second).size(), 5);
    QCOMPARE(storedRecords(files_.second)[3][5], s("辛巳 甲午 癸亥 甲寅"));
  }

  // The disk fills up while the window imports into a loaded collection
  // (at the first row, or half-way through the growth of the file):
  // the progress is gone before the one message, which says the file is as
  // it was, and it is; the window goes on to import once there is room.
  void aFullDiskDuringAnImportIsToldOnceTheProgressIsGone_data() {
    QTest::addColumn<int>("write");
    QTest::newRow("the first row, before the progress shows") << 1;
    QTest::newRow("the file's growth") << 12;
  }
  void aFullDiskDuringAnImportIsToldOnceTheProgressIsGone() {
    QFETCH(int, write);
    QTemporaryDir folder;
    const QString csv = folder.filePath(s("births.csv"));
    QString rows = utf8TitleRow();
    for (int n = 0; n < 2000; ++n) rows += sheetRow(s("乙%1").arg(n), s("1990-01-01 08:00"));
    QFile file(csv);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(rows.toUtf8());
    file.close();
    harness_->window().setProgressDelay(std::chrono::milliseconds(0));
    const QByteArray bytes = contentsOf(files_.first);
    {
      testing::FaultInjector faults;
      faults.arm(testing::Fault::DiskFull, write);
      harness_->dialogs.nextPath = csv;
      harness_->questions.nextChoice = 0;  // 记录一
      triggerCommand("命令_导入表格");
      QVERIFY(faults.disarm());
    }
    QCOMPARE(harness_->messages.shown.size(), size_t{1});
    const ShownMessage& told = harness_->messages.shown.back();
    QVERIFY(!told.underModalDialog);
    QVERIFY2(told.text.contains(s("磁盘已满")) && told.text.contains(s("“记录一”保持原样")),
             qPrintable(told.text));
    QCOMPARE(contentsOf(files_.first), bytes);
    QCOMPARE(integrityOf(files_.first), s("ok"));
    QVERIFY(!QFile::exists(files_.first + s("-journal")));
    QCOMPARE(harness_->workspace().records.recordCount(), 5u);
    QVERIFY(!isBusy(harness_->window().workbench().state()));

    harness_->dialogs.nextPath = csv;
    triggerCommand("命令_导入表格");
    QCOMPARE(harness_->messages.shown.size(), size_t{2});
    QVERIFY2(harness_->messages.shown.back().text.contains(
                 s("已导入 %1 条").arg(QLocale().toString(2000))),
             qPrintable(harness_->messages.shown.back().text));
    QCOMPARE(storedRecords(files_.first).size(), 2003);
  }

  // A program killed in the middle of a change of 记录一 (its journal left),
  // or after committing in write-ahead-log mode (its log left): the load
  // recovers the file through SQLite, says so once in a notice naming the
  // file and what was done, and reads it as that program last committed it.
  void aFileAKilledProgramLeftIsRecoveredByTheLoadAndTold_data() {
    QTest::addColumn<bool>("logMode");
    QTest::addColumn<QString>("done");
    QTest::addColumn<int>("records");
    QTest::newRow("a change left unfinished") << false << s("撤回了那次没有完成的改动") << 5;
    QTest::newRow("a log left behind")
        << true << s("写入了那个程序已提交、留在预写日志里的改动") << 6;
  }
  void aFileAKilledProgramLeftIsRecoveredByTheLoadAndTold() {
    QFETCH(bool, logMode);
    QFETCH(QString, done);
    QFETCH(int, records);
    const std::string path = toNativePath(files_.first);
    const std::string name = testing::column(0);
    if (logMode) {
      testing::runSql(path, "PRAGMA journal_mode = WAL");
      testing::OtherProgram writer(path, "INSERT INTO charts (" + name + ") VALUES ('log')");
      writer.kill();
      QVERIFY(QFile::exists(files_.first + s("-wal")));
    } else {
      testing::OtherProgram writer(path, "PRAGMA cache_size = 1; BEGIN; UPDATE charts SET " +
                                             testing::column(25) +
                                             " = hex(zeroblob(3000)); INSERT INTO charts (" + name +
                                             ") SELECT " + name + " FROM charts;");
      writer.kill();
      QVERIFY(QFile::exists(files_.first + s("-journal")));
    }
    harness_->load({files_.first, files_.second});
    QCOMPARE(harness_->messages.shown.size(), size_t{1});
    const ShownMessage& told = harness_->messages.shown.back();
    QCOMPARE(told.kind, MessageKind::Notice);
    QVERIFY2(told.text.contains(QFileInfo(files_.first).fileName() + s("：") + done),
             qPrintable(told.text));
    QCOMPARE(harness_->workspace().records.recordCount(), size_t(records));
    QVERIFY(!QFile::exists(files_.first + s("-journal")));
    QVERIFY(!QFile::exists(files_.first + s("-wal")));
    QCOMPARE(integrityOf(files_.first), s("ok"));
  }

  void aNewCollectionTakesNewRecords() {
    QTemporaryDir folder;
    const QString made = folder.filePath(s("新命例库.edb"));
    harness_->dialogs.nextPath = made;
    triggerCommand("命令_新建命例库");
    QCOMPARE(storedRecords(made).size(), 0);
    harness_->pressKeys(Qt::CTRL | Qt::Key_N);
    RecordDialog& dialog = openDialog();
    typeInto(field(dialog, "编辑_姓名"), s("钱七"));
    typeInto(birth(dialog), s("1975-05-04"));
    QVERIFY(chooseItem(*dialog.findChild<QComboBox*>(s("组合框_命例库")), s("新命例库")));
    QVERIFY(click(*dialog.findChild<QPushButton*>(s("按钮_保存"))));
    QTRY_VERIFY(harness_->window().findChild<RecordDialog*>() == nullptr);
    QCOMPARE(storedRecords(made).size(), 1);
    expectFileAsShown(made);
  }

  void aChartPrintsToAPdfHoldingItsCharacters() {
    const QString pdftotext = QStandardPaths::findExecutable(s("pdftotext"));
    if (pdftotext.isEmpty()) QSKIP("pdftotext (poppler-utils) is not installed");
    QTemporaryDir folder;
    // 导出PDF… from the chart view of 张一, and 打印… to a PDF printer.
    doubleClickRow(harness_->find<QTableView>(s("高级表格_记录")), 0);
    ChartView* shown = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (auto* view = qobject_cast<ChartView*>(top)) shown = view;
    }
    QVERIFY(shown != nullptr);
    harness_->dialogs.nextPath = folder.filePath(s("张一.pdf"));
    QVERIFY(click(*shown->findChild<QPushButton*>(s("按钮_导出PDF"))));
    harness_->questions.printerFile = folder.filePath(s("printed.pdf"));
    QVERIFY(click(*shown->findChild<QPushButton*>(s("按钮_打印"))));
    for (const QString& pdf : {folder.filePath(s("张一.pdf")), folder.filePath(s("printed.pdf"))}) {
      QProcess extract;
      extract.start(pdftotext, {pdf, s("-")});
      QVERIFY(extract.waitForFinished(30000));
      const QString text = QString::fromUtf8(extract.readAllStandardOutput());
      for (const QString& expected : {s("张一"), s("命盘"), s("日主"), s("甲"), s("子"), s("乙"),
                                      s("丑"), s("丙"), s("寅"), s("丁"), s("卯"), s("张一-25")}) {
        QVERIFY2(text.contains(expected), qPrintable(pdf + s(" lacks ") + expected));
      }
    }
    // A view goes with its window: its buttons call on the window's commands.
    closeWindow();
    for (QWidget* top : QApplication::topLevelWidgets())
      QVERIFY(qobject_cast<ChartView*>(top) == nullptr);
  }

  // With no view open, 导出PDF… prints the grid's current record with the
  // sections its view would show.
  void aRowOfTheGridPrintsWithItsLuckAndEvents() {
    const QString pdftotext = QStandardPaths::findExecutable(s("pdftotext"));
    if (pdftotext.isEmpty()) QSKIP("pdftotext (poppler-utils) is not installed");
    QTemporaryDir folder;
    selectRecord(1);
    harness_->dialogs.nextPath = folder.filePath(s("row.pdf"));
    triggerCommand("命令_导出PDF");
    QProcess extract;
    extract.start(pdftotext, {folder.filePath(s("row.pdf")), s("-")});
    QVERIFY(extract.waitForFinished(30000));
    const QString text = QString::fromUtf8(extract.readAllStandardOutput());
    for (const QString& expected : {s("张一"), s("大运"), s("流年事件")}) {
      QVERIFY2(text.contains(expected), qPrintable(s("the page lacks ") + expected));
    }
  }

  // Each kind of file dialog starts where that kind of file went last; a
  // kind not used yet where an export last went (or the documents folder),
  // new collections in 记录; a save dialog proposes a file's name.
  void fileDialogsStartWhereTheirKindWentLast() {
    QTemporaryDir exports;
    QTemporaryDir sheets;
    selectRecord(1);  // 张一
    harness_->dialogs.nextPath = exports.filePath(s("first.pdf"));
    triggerCommand("命令_导出PDF");
    QCOMPARE(harness_->dialogs.folder, QDir(ui::documentsFolder()).filePath(s("命盘-张一.pdf")));

    // An import not made yet starts where the export went.
    harness_->dialogs.nextPath.clear();
    triggerCommand("命令_导入表格");
    QCOMPARE(harness_->dialogs.folder, exports.path());
    // So do the other exports.
    harness_->pressKeys(Qt::CTRL | Qt::SHIFT | Qt::Key_E);
    QCOMPARE(QFileInfo(harness_->dialogs.folder).path(), exports.path());
    QVERIFY(QFileInfo(harness_->dialogs.folder).fileName().startsWith(s("统计-")));

    // An import from elsewhere: the next import starts there, the next PDF
    // where PDFs went.
    const QString csv = sheets.filePath(s("表.csv"));
    QFile sheet(csv);
    QVERIFY(sheet.open(QIODevice::WriteOnly));
    sheet.write(utf8TitleRow().toUtf8());
    sheet.close();
    harness_->dialogs.nextPath = csv;
    harness_->questions.nextChoice = -1;  // no target: nothing imported
    triggerCommand("命令_导入表格");
    harness_->dialogs.nextPath.clear();
    triggerCommand("命令_导入表格");
    QCOMPARE(harness_->dialogs.folder, sheets.path());
    selectRecord(2);
    triggerCommand("命令_导出PDF");
    QCOMPARE(harness_->dialogs.folder, exports.filePath(s("命盘-张二.pdf")));

    // A new collection in 记录, named.
    triggerCommand("命令_新建命例库");
    QCOMPARE(harness_->dialogs.folder,
             QDir(fromNativePath(recordsFolder(harness_->folder.recordsHome())))
                 .filePath(s("新命例库.edb")));
  }

 private:
  RecordDialog& openDialog() {
    auto* dialog = harness_->window().findChild<RecordDialog*>();
    if (dialog == nullptr) throw std::runtime_error("no record dialog");
    return *dialog;
  }
  static QLineEdit& field(RecordDialog& dialog, const char* name) {
    return *dialog.findChild<QLineEdit*>(s(name));
  }
  static QLineEdit& birth(RecordDialog& dialog) { return field(dialog, "编辑_阳历生日"); }
  static QString label(RecordDialog& dialog, const char* name) {
    return dialog.findChild<QLabel*>(s(name))->text();
  }
  void selectRecord(int number) {
    harness_->showPage(0);
    QTableView& grid = harness_->find<QTableView>(s("高级表格_记录"));
    grid.setFocus();
    grid.setCurrentIndex(grid.model()->index(number - 1, 0));
  }
  void triggerCommand(const char* name) { harness_->find<QAction>(s(name)).trigger(); }
  void addThroughTheDialog(const QString& name, const QString& born) {
    harness_->window().collectionCommands().newRecord();
    RecordDialog& dialog = openDialog();
    typeInto(field(dialog, "编辑_姓名"), name);
    typeInto(birth(dialog), born);
    QVERIFY(click(*dialog.findChild<QPushButton*>(s("按钮_保存"))));
    QTRY_VERIFY(harness_->window().findChild<RecordDialog*>() == nullptr);
  }
  // The file holds exactly the records the window shows as its own, in
  // order; bazi-db export shows the same and bazi-db check reads it.
  void expectFileAsShown(const QString& path) {
    const Workspace& workspace = harness_->workspace();
    Rows shown;
    for (size_t i = 1; i <= workspace.records.recordCount(); ++i) {
      const RecordOrigin& origin = workspace.collection.originOf(i);
      if (fromNativePath(workspace.collection.file(origin.file).path) != path) continue;
      QStringList fields;
      for (int k = 0; k < kFieldCount; ++k)
        fields << toQString(workspace.records.recordAt(i).field(k));
      shown << fields;
    }
    QCOMPARE(storedRecords(path), shown);
    QCOMPARE(exportedRecords(path), shown);
    QCOMPARE(integrityOf(path), s("ok"));
    QVERIFY(runBaziDb({s("check"), path}).second != 2);
  }
};

QTEST_MAIN(CollectionTest)
#include "collection_test.moc"
