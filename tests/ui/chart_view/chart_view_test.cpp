// The view 命盘 of one chart, opened from either grid: the pillars, ten gods
// and 纳音 the calculator gives (with and without the swap box, the branches
// it changes marked, the view's own box), the counts, the relations and
// growth stages, the record's fields, the copy button, the printed page, the
// view's first and remembered size, and a chart text that is no chart.

#include "chart_view/chart_view.h"

#include <sqlite3.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include "calendar/four_pillars.h"
#include "chart_view/chart_print.h"
#include "chart_view/chart_view_text.h"
#include "chart_view/element_colours.h"
#include "db_test_support.h"
#include "fixture_databases.h"
#include "ports/qt_text.h"
#include "timing/cycle.h"
#include "widgets/long_text.h"
#include "window_harness.h"

using namespace bazi;
using namespace bazi::ui;
using namespace bazi::ui::test;

namespace {

QString s(const char* utf8) { return QString::fromUtf8(utf8); }

QList<ChartView*> openViews() {
  QList<ChartView*> views;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* view = qobject_cast<ChartView*>(widget); view && view->isVisible()) {
      views.append(view);
    }
  }
  return views;
}

QString labelText(QWidget& view, const QString& name) {
  auto* label = view.findChild<QLabel*>(name);
  return label ? label->text() : s("<none>");
}

// 张二: 甲午 丙寅 戊辰 庚申, day stem 戊.
struct Shown {
  const char* label;
  const char* text;
};
const Shown kZhangEr[] = {
    {"天干_年柱", "甲"},
    {"天干五行_年柱", "木"},
    {"十神_年柱", "偏官"},
    {"地支_年柱", "午"},
    {"地支五行_年柱", "火"},
    {"地支十神_年柱", "偏印※"},  // 午: the swap box changes it
    {"藏干_年柱_1", "丁 火 正印"},
    {"藏干_年柱_2", "己 土 劫财"},
    {"天干_月柱", "丙"},
    {"十神_月柱", "偏印"},
    {"地支_月柱", "寅"},
    {"藏干_月柱_1", "甲 木 偏官"},
    {"天干_日柱", "戊"},
    {"十神_日柱", "日主"},
    {"地支_日柱", "辰"},
    {"天干_时柱", "庚"},
    {"十神_时柱", "食神"},
    {"地支_时柱", "申"},
    {"地支五行_时柱", "金"},
    {"纳音_年柱", "沙中金"},
    {"纳音_月柱", "炉中火"},
    {"纳音_日柱", "大林木"},
    {"纳音_时柱", "石榴木"},
    {"五行八字_金", "2"},
    {"五行八字_木", "2"},
    {"五行八字_水", "0"},
    {"五行八字_火", "2"},
    {"五行八字_土", "2"},
    {"十神八字_偏官", "2"},
    {"十神八字_偏印", "2"},
    {"十神八字_食神", "2"},
    {"字段_姓名", "张二"},
    {"字段_八字", "甲午 丙寅 戊辰 庚申"},
    {"字段_备注", "张二-25"},
};

}  // namespace

class ChartViewTest : public QObject, private WindowAndTwoDatabases {
  Q_OBJECT

 private slots:
  void init() {
    openWindow();
    harness_->load({files_.first, files_.second});
  }
  void cleanup() {
    for (ChartView* view : openViews()) view->close();
    QApplication::processEvents();
    closeWindow();
  }

  void doubleClickOpensThePillarsTenGodsAndFields() {
    doubleClickRow(records(), 1);
    QCOMPARE(openViews().size(), 1);
    ChartView& view = *openViews().constFirst();
    QCOMPARE(view.windowTitle(), s("命盘 — 张二"));  // the person it is of
    QVERIFY(!view.isModal());
    for (const Shown& shown : kZhangEr) {
      QCOMPARE(labelText(view, s(shown.label)) + s(" @") + s(shown.label),
               s(shown.text) + s(" @") + s(shown.label));
    }
  }

  void charactersTakeTheirElementsColour() {
    doubleClickRow(records(), 1);
    ChartView& view = *openViews().constFirst();
    const auto colourOf = [&](const char* name) {
      return view.findChild<QLabel*>(s(name))->palette().color(QPalette::WindowText);
    };
    QCOMPARE(colourOf("天干_年柱"), elementColour(s("木")));
    QCOMPARE(colourOf("地支_年柱"), elementColour(s("火")));
    QCOMPARE(colourOf("天干_时柱"), elementColour(s("金")));
    QVERIFY(elementColour(s("木")) != elementColour(s("火")));
  }

  void theSwapBoxTurnsTheTenGodsShown() {
    doubleClickRow(records(), 1);
    QCOMPARE(labelText(*openViews().constFirst(), s("地支十神_年柱")), s("偏印※"));
    openViews().constFirst()->close();
    QVERIFY(click(harness_->find<QCheckBox>(s("选择框1"))));
    doubleClickRow(records(), 1);
    QCOMPARE(openViews().size(), 1);
    ChartView& view = *openViews().constFirst();
    // 午 takes the polarity of 丁: against 戊 it is 正印, not 偏印.
    QCOMPARE(labelText(view, s("地支十神_年柱")), s("正印※"));
    QVERIFY(view.findChild<QCheckBox*>(s("选择框_阴阳置换"))->isChecked());
    QCOMPARE(labelText(view, s("十神八字_正印")), s("1"));
    QCOMPARE(labelText(view, s("十神八字_偏印")), s("1"));
    QCOMPARE(labelText(view, s("十神_年柱")), s("偏官"));  // stems never change
  }

  // The start-up state of the box stays unticked; the view says what that
  // means where it bites, marks the branches it changes (午 only, of 张二's
  // 午 寅 辰 申) and ticks its own box without touching the window's.
  void theBranchesTenGodsSayWhichPolarityTheyFollow() {
    QVERIFY(!harness_->panel().yinYangSwap);
    doubleClickRow(records(), 1);
    ChartView& view = *openViews().constFirst();
    const struct {
      const char* label;
      const char* unticked;
      const char* ticked;
    } branches[] = {{"地支十神_年柱", "偏印※", "正印※"},
                    {"地支十神_月柱", "偏官", "偏官"},
                    {"地支十神_日柱", "比肩", "比肩"},
                    {"地支十神_时柱", "食神", "食神"}};
    auto& box = *view.findChild<QCheckBox*>(s("选择框_阴阳置换"));
    QVERIFY(!box.isChecked());
    QVERIFY(box.isEnabled());
    for (const auto& branch : branches) {
      QCOMPARE(labelText(view, s(branch.label)), s(branch.unticked));
    }
    QCOMPARE(view.findChild<QLabel*>(s("地支十神_年柱"))->toolTip(),
             s("勾选“亥子巳午阴阳置换”后为 正印"));
    const QString unticked = labelText(view, s("地支十神说明"));
    QVERIFY2(unticked.contains(s("地支十神按地支本身的阴阳排（未勾选“亥子巳午阴阳置换”")),
             qPrintable(unticked));
    QVERIFY(unticked.contains(s("※勾选后为：年柱 午 正印。")));
    QVERIFY(view.text().contains(s("地支	午 火 偏印※	")));
    QVERIFY(view.text().contains(unticked));
    QVERIFY(chartPageHtml(view.sheet()).contains(s("偏印※")));
    QVERIFY(chartPageHtml(view.sheet()).contains(unticked.toHtmlEscaped()));

    QVERIFY(click(box));
    for (const auto& branch : branches) {
      QCOMPARE(labelText(view, s(branch.label)), s(branch.ticked));
    }
    const QString ticked = labelText(view, s("地支十神说明"));
    QVERIFY2(ticked.contains(s("地支十神按所藏本气的阴阳排")), qPrintable(ticked));
    QVERIFY(ticked.contains(s("※不勾选时为：年柱 午 偏印。")));
    QCOMPARE(labelText(view, s("十神八字_正印")), s("1"));
    QVERIFY(chartPageHtml(view.sheet()).contains(s("正印※")));
    // The query's box and conditions stay as they were.
    QVERIFY(!harness_->find<QCheckBox>(s("选择框1")).isChecked());
    QVERIFY(!harness_->panel().yinYangSwap);
    QVERIFY(click(box));
    QCOMPARE(labelText(view, s("地支十神_年柱")), s("偏印※"));
  }

  // A chart whose branches the box leaves alone has no mark.
  void aChartWithoutTheFourBranchesHasNoMark() {
    doubleClickRow(records(), 0);  // 张一: 甲子 乙丑 丙寅 丁卯
    ChartView& view = *openViews().constFirst();
    QVERIFY(labelText(view, s("地支十神_年柱")).endsWith(s("※")));  // 子
    for (const char* label : {"地支十神_月柱", "地支十神_日柱", "地支十神_时柱"}) {
      QVERIFY(!labelText(view, s(label)).contains(s("※")));
    }
  }

  // Four pillars side by side without a sideways scroll bar, at the first
  // size; a size the user gives a view is the next view's.
  void theViewOpensWideEnoughAndKeepsAResize() {
    doubleClickRow(records(), 1);
    ChartView& first = *openViews().constFirst();
    auto& scroll = *first.findChild<QScrollArea*>();
    QApplication::processEvents();
    QCOMPARE(scroll.horizontalScrollBar()->maximum(), 0);
    auto& hour = *first.findChild<QLabel*>(s("天干_时柱"));
    QVERIFY(!hour.visibleRegion().isEmpty());
    QVERIFY(first.width() > 540);
    first.resize(first.width() + 60, 600);
    const QSize given = first.size();
    first.close();
    QApplication::processEvents();
    doubleClickRow(records(), 2);
    QCOMPARE(openViews().constFirst()->size(), given);
  }

  // A field of 21 MB (7 million characters) opens in the view at once: cut,
  // with its length, in a view that fits the screen; its cell in the grid too.
  void aHugeFieldIsShownCutWithItsLength() {
    sqlite3* connection = nullptr;
    QCOMPARE(sqlite3_open(toNativePath(files_.first).c_str(), &connection), SQLITE_OK);
    QCOMPARE(sqlite3_exec(connection,
                          "UPDATE charts SET \"备注\" = replace(hex(zeroblob(3500000)), '0', '好') "
                          "WHERE rowid = 1",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    sqlite3_close(connection);
    harness_->load({files_.first, files_.second});
    const QString length = s("（共 %1 字）").arg(QLocale().toString(7'000'000));
    const QString cell = records().model()->index(0, kFieldCount - 1).data().toString();
    QVERIFY2(cell.startsWith(s("好好好好")) && cell.endsWith(length), qPrintable(cell.right(40)));
    QVERIFY(cell.size() < 1100);

    doubleClickRow(records(), 0);
    QCOMPARE(openViews().size(), 1);
    ChartView& view = *openViews().constFirst();
    const auto* note = view.findChild<QLabel*>(s("字段_备注"));
    QVERIFY(note != nullptr);
    QVERIFY(note->text().endsWith(length));
    QCOMPARE(note->text().size(), qsizetype(kShownCharacters) + 2 + length.size());
    QApplication::processEvents();
    const QRect screen = view.screen()->availableGeometry();
    QVERIFY2(view.width() <= screen.width() && view.height() <= screen.height(),
             qPrintable(QStringLiteral("%1x%2").arg(view.width()).arg(view.height())));
    QVERIFY(note->width() < screen.width());
    QVERIFY(note->height() < 2000);
  }

  // The printed page: the 大运 with its 虚岁 row as the view has it, and a
  // line's distance between each table and the heading after it.
  void thePrintedPageKeepsItsHeadingsOffTheTables() {
    const QString path = fixtures_->database(
        s("大运.edb"), {{"王七", "辛巳 甲午 癸亥 癸丑", "2001-06-29 02:30", "2010年结婚"}});
    harness_->load({path});
    doubleClickRow(records(), 0);
    ChartView& view = *openViews().constFirst();
    const QString html = chartPageHtml(view.sheet());
    exportChartPdf(qEnvironmentVariable("PDF_OUT"), view.sheet());
    QVERIFY(html.contains(s("<th>虚岁</th>")));
    QVERIFY(view.text().contains(s("岁） 癸巳")));
    const std::unique_ptr<QTextDocument> printed = chartPageDocument(view.sheet());
    QTextDocument& page = *printed;
    QAbstractTextDocumentLayout& layout = *page.documentLayout();
    const QList<QTextFrame*> tables = page.rootFrame()->childFrames();
    for (const QString& heading : {s("大运"), s("流年事件"), s("命例资料")}) {
      QTextBlock block = page.begin();
      while (block.isValid() && !(block.text() == heading && block.blockFormat().headingLevel()))
        block = block.next();
      QVERIFY2(block.isValid(), qPrintable(heading));
      // Where the heading's text starts, below its own margin.
      const qreal top = block.layout()->position().y() + block.layout()->lineAt(0).y();
      qreal tableBottom = 0;
      for (QTextFrame* table : tables) {
        const QRectF frame = layout.frameBoundingRect(table);
        if (frame.top() < top) tableBottom = std::max(tableBottom, frame.bottom());
      }
      QVERIFY2(top - tableBottom >= 12,
               qPrintable(heading + s(": ") + QString::number(top - tableBottom)));
    }
  }

  void enterOnAResultRowOpensThatChart() {
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_干1")), s("庚")));
    QVERIFY(chooseItem(harness_->find<QComboBox>(s("组合框_位置干1")), s("日干")));
    harness_->query();  // 李四 alone has 庚 as day stem
    QTableView& grid = results();
    QCOMPARE(grid.model()->rowCount(), 2);
    grid.setFocus();
    grid.setCurrentIndex(grid.model()->index(0, 0));
    QTest::keyClick(&grid, Qt::Key_Return);
    QCOMPARE(openViews().size(), 1);
    QCOMPARE(labelText(*openViews().constFirst(), s("字段_姓名")), s("李四"));
    QCOMPARE(labelText(*openViews().constFirst(), s("十神_日柱")), s("日主"));
    // The result's own chart, not that of the record numbered as the row.
    QCOMPARE(labelText(*openViews().constFirst(), s("天干_日柱")), s("庚"));
  }

  void aChartOfFourPairsLeavesTheAnalysisAlone() {
    harness_->analysis.pillars[0].character = "?";
    doubleClickRow(records(), 1);
    QCOMPARE(labelText(*openViews().constFirst(), s("天干_日柱")), s("戊"));
    QCOMPARE(harness_->analysis.pillars[0].character, std::string("?"));
  }

  void aChartOfThreePillarsShowsThem() {
    const QString path = fixtures_->database(s("三.edb"), {{"王七", "甲子 乙丑 丙寅"}});
    harness_->load({path});
    doubleClickRow(records(), 0);
    ChartView& view = *openViews().constFirst();
    QCOMPARE(labelText(view, s("天干_日柱")), s("丙"));
    QCOMPARE(labelText(view, s("纳音_日柱")), s("炉中火"));
    view.close();
  }

  void severalViewsStayOpenAndCloseWithTheWindow() {
    doubleClickRow(records(), 0);
    doubleClickRow(records(), 4);
    QCOMPARE(openViews().size(), 2);
    harness_->window().close();
    QApplication::processEvents();
    QCOMPARE(openViews().size(), 0);
  }

  void shenshaStandUnderTheirPillars() {
    doubleClickRow(records(), 0);  // 张一: 甲子 乙丑 丙寅 丁卯, 驿马 of 子 on 寅
    ChartView& view = *openViews().constFirst();
    QVERIFY(labelText(view, s("神煞_日柱")).split(QLatin1Char('\n')).contains(s("驿马")));
    QVERIFY(!labelText(view, s("神煞_年柱")).contains(s("驿马")));
    QVERIFY(view.text().contains(s("\n神煞\t")));
    // The later stars follow the first thirteen: 红艳煞 of 丙 and 孤辰 of 子 on
    // 寅; 天乙贵人 of 甲, then 国印贵人 of 丙, 天德合 and 月德合 of the 丑 month
    // on 乙丑.
    QCOMPARE(labelText(view, s("神煞_日柱")), s("驿马\n红艳煞\n孤辰"));
    QCOMPARE(labelText(view, s("神煞_月柱")), s("天乙贵人\n国印贵人\n天德合\n月德合"));
  }

  // 李四: 丙寅 戊戌 庚午 壬午, day stem 庚.
  void relationsAndGrowthStagesHaveASectionOfTheirOwn() {
    doubleClickRow(records(), 3);
    ChartView& view = *openViews().constFirst();
    QCOMPARE(labelText(view, s("字段_姓名")), s("李四"));
    const Shown shown[] = {
        {"日主长生_年柱", "绝"},   {"日主长生_月柱", "衰"}, {"日主长生_日柱", "沐浴"},
        {"日主长生_时柱", "沐浴"}, {"自坐_年柱", "长生"},   {"自坐_月柱", "墓"},
        {"自坐_日柱", "沐浴"},     {"自坐_时柱", "胎"},     {"关系_1", "天干相冲"},
        {"关系柱位_1", "年时"},    {"关系五行_1", ""},      {"关系_2", "三合"},
        {"关系柱位_2", "年月日"},  {"关系五行_2", "火"},    {"关系_8", "拱合"},
        {"关系柱位_8", "年月"},    {"关系_9", "自刑"},      {"关系柱位_9", "日时"},
        {"关系_10", "<none>"},
    };
    for (const Shown& label : shown) {
      QCOMPARE(labelText(view, s(label.label)) + s(" @") + s(label.label),
               s(label.text) + s(" @") + s(label.label));
    }
    const QString text = view.text();
    QVERIFY(
        text.contains(s("\n十二长生\t年柱\t月柱\t日柱\t时柱\n日主\t绝\t衰\t沐浴\t沐浴\n"
                        "自坐\t长生\t墓\t沐浴\t胎\n")));
    QVERIFY(text.contains(s("\n关系\t柱位\t五行\n天干相冲\t年时\t\n三合\t年月日\t火\n")));
  }

  void theEmptyTrailingRowOpensNothing() {
    doubleClickRow(records(), 5);
    QCOMPARE(openViews().size(), 0);
  }

  void aSortedGridOpensTheChartOfTheRowShown() {
    QHeaderView& titles = *records().horizontalHeader();
    QTest::mouseClick(titles.viewport(), Qt::LeftButton, {},
                      QPoint(titles.sectionViewportPosition(0) + 5, 5));
    QCOMPARE(records().model()->index(0, 0).data().toString(), s("李四"));
    doubleClickRow(records(), 0);
    QCOMPARE(labelText(*openViews().constFirst(), s("字段_姓名")), s("李四"));
    QCOMPARE(labelText(*openViews().constFirst(), s("天干_日柱")), s("庚"));
  }

  void copyPutsTheWholeViewOnTheClipboard() {
    doubleClickRow(records(), 1);
    ChartView& view = *openViews().constFirst();
    QApplication::clipboard()->clear();
    QVERIFY(click(*view.findChild<QPushButton*>(s("按钮_复制"))));
    const QString text = QApplication::clipboard()->text();
    QCOMPARE(text, view.text());
    QVERIFY(text.contains(s("\t年柱\t月柱\t日柱\t时柱\n")));
    QVERIFY(text.contains(s("十神\t偏官\t偏印\t日主\t食神\n")));
    QVERIFY(text.contains(s("藏干\t丁 火 正印，己 土 劫财\t")));
    QVERIFY(text.contains(s("\n纳音\t沙中金\t炉中火\t大林木\t石榴木\n")));
    QVERIFY(text.contains(s("木\t2\t")));
    QVERIFY(text.contains(s("八字：甲午 丙寅 戊辰 庚申\n")));
    QVERIFY(text.contains(s("备注：张二-25\n")));
  }

  // As bazi-db check would: the chart cast from the 阳历生日 is named.
  void aChartThatDisagreesWithItsBirthSaysSo() {
    const QString path =
        fixtures_->database(s("生日.edb"), {{"王六", "甲子 乙丑 丙寅 丁卯", "2001-06-29 02:30"},
                                            {"王七", "辛巳 甲午 癸亥 癸丑", "2001-06-29 02:30"}});
    harness_->load({path});
    doubleClickRow(records(), 0);
    doubleClickRow(records(), 1);
    QCOMPARE(openViews().size(), 2);
    ChartView* wrong = viewOf(s("王六"));
    ChartView* right = viewOf(s("王七"));
    QVERIFY(wrong != nullptr && right != nullptr);
    QCOMPARE(labelText(*wrong, s("八字不符")),
             s("注意：八字与阳历生日不符。按阳历生日（北京时间）排得 辛巳 甲午 癸亥 癸丑。"));
    QVERIFY(wrong->text().startsWith(s("注意：八字与阳历生日不符")));
    QCOMPARE(labelText(*right, s("八字不符")), s("<none>"));
  }

  // Where and how sure the birth is: a line of its own, of what is known,
  // also in what 复制 gives; none for a record without details.
  void theBirthDetailsHaveALineOfTheirOwn() {
    const QString path =
        fixtures_->database(s("资料.edb"), {{"王八", "辛巳 甲午 癸亥 癸丑", "2001-06-29 02:30"},
                                            {"王九", "辛巳 甲午 癸亥 癸丑", "2001-06-29 02:30"}});
    BirthDetails details;
    details[kPlaceDetail] = toGbk(s("纽约"));
    details[kLongitudeDetail] = "-74.01";
    details[kLatitudeDetail] = "40.71";
    details[kZoneDetail] = "America/New_York";
    details[kPrecisionDetail] = toGbk(s("刻"));
    details[kGradeDetail] = "AA";
    testing::storeDetails(toNativePath(path), {{1, details}});
    harness_->load({path});
    doubleClickRow(records(), 0);
    doubleClickRow(records(), 1);
    ChartView* known = viewOf(s("王八"));
    ChartView* unknown = viewOf(s("王九"));
    QVERIFY(known != nullptr && unknown != nullptr);
    const QString line =
        s("出生地：纽约；经纬度：西经 74.01°，北纬 40.71°；时区：America/New_York；"
          "时间精度：刻；资料来源：AA 出生证明或医院记录");
    QCOMPARE(labelText(*known, s("出生资料")), line);
    QVERIFY(known->text().contains(line));
    QVERIFY(chartPageHtml(known->sheet()).contains(s("时间精度：刻")));
    QCOMPARE(labelText(*unknown, s("出生资料")), s("<none>"));
    details = {};
    details[kLatitudeDetail] = "-33.87";
    QCOMPARE(birthDetailsLine(details), s("经纬度：南纬 33.87°"));
  }

  // A birth near a 节 whose chart is the one cast has no mismatch to tell:
  // its charts have a label of their own.
  void theChartsOfABirthNearATermAreNoMismatch() {
    const QString path =
        fixtures_->database(s("交界.edb"), {{"王十", "癸亥 乙丑 己巳 甲子", "1984-02-04 23:17"}});
    harness_->load({path});
    doubleClickRow(records(), 0);
    ChartView* view = viewOf(s("王十"));
    QVERIFY(view != nullptr);
    QCOMPARE(labelText(*view, s("八字不符")), s("<none>"));
    QVERIFY(labelText(*view, s("交界八字")).contains(s("八字有 2 种可能")));
  }

  // 王七 (辛巳 甲午 癸亥 癸丑, a man born 2001-06-29 02:30) runs backward from
  // 甲午, 交运 2009-03-20; 王六's birth does not cast its chart.
  void theLuckAndTheEventsHaveSectionsOfTheirOwn() {
    const QString path = fixtures_->database(
        s("大运.edb"), {{"王六", "甲子 乙丑 丙寅 丁卯", "2001-06-29 02:30", "2010年结婚"},
                        {"王七", "辛巳 甲午 癸亥 癸丑", "2001-06-29 02:30", "2010年结婚"}});
    harness_->load({path});
    doubleClickRow(records(), 0);
    doubleClickRow(records(), 1);
    ChartView* unknown = viewOf(s("王六"));
    ChartView* known = viewOf(s("王七"));
    QVERIFY(unknown != nullptr && known != nullptr);
    QCOMPARE(labelText(*known, s("标签_起运")), s("逆行  7年8个月20天起运  交运 2009-03-20 02:30"));
    QCOMPARE(labelText(*known, s("大运_1")), s("癸巳"));
    QCOMPARE(labelText(*known, s("事件_1")),
             s("2010年结婚：2010 流年 庚寅（正印/伤官，与日支：地支六合、六破）；大运 "
               "癸巳（与日支：地支六冲）"));
    QCOMPARE(labelText(*unknown, s("标签_大运说明")), s("起运时间不明：八字与出生时间不符"));
    QVERIFY(known->text().contains(s("大运：逆行")));
    // The 流年 of every year of the current 大运 (2009–2098 run in ten-year steps).
    const int year = QDate::currentDate().year();
    QVERIFY(known->findChild<QWidget*>(s("分组框_流年")) != nullptr);
    QCOMPARE(labelText(*known, s("流年_%1").arg(year)),
             toQString(calendar::pillarText(timing::yearPillar(year))));
    QCOMPARE(known->findChildren<QLabel*>(QRegularExpression(s("^流年_"))).size(), 10);
    QVERIFY(known->text().contains(s("流年（本步大运）：")));
    QVERIFY(unknown->findChild<QWidget*>(s("分组框_流年")) == nullptr);
    QVERIFY(chartPageHtml(known->sheet()).contains(s("癸巳")));
    QVERIFY(chartPageHtml(known->sheet()).contains(s("流年（本步大运）")));
  }

  // A chart of three pillars, its date alone: the three with their ten gods
  // and 纳音, "时柱不详" in the hour's place, and the 大运 the date fixes.
  void aChartOfThreePillarsShowsTheHourUnknown() {
    const QString path =
        fixtures_->database(s("三柱.edb"), {{"王九", "庚午 壬午 丙辰", "1990-06-20", ""}});
    harness_->load({path});
    doubleClickRow(records(), 0);
    ChartView* view = viewOf(s("王九"));
    QVERIFY(view != nullptr);
    QCOMPARE(labelText(*view, s("时柱不详")), s("时柱不详"));
    QCOMPARE(labelText(*view, s("十神_年柱")), s("偏财"));
    QCOMPARE(labelText(*view, s("十神_月柱")), s("偏官"));
    QCOMPARE(labelText(*view, s("纳音_日柱")), s("沙中土"));
    QCOMPARE(labelText(*view, s("纳音_时柱")), s("<none>"));
    QCOMPARE(labelText(*view, s("大运_1")), s("癸未"));
    QCOMPARE(labelText(*view, s("标签_大运说明")),
             s("阳历生日无时间：当日任何时刻都在 1996 年交运"));
    QVERIFY(view->text().contains(s("\n时柱不详\n")));
    QCOMPARE(labelText(*view, s("八字不符")), s("<none>"));
  }

  // A birth near a 节 lists both charts it may have, whether or not the
  // record's 八字 is the one cast; one clear of every boundary says nothing
  // unless the charts disagree.
  void aBirthNearATermShowsBothCharts_data() {
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("chart");
    QTest::addColumn<QString>("starts");
    QTest::addColumn<int>("charts");
    QTest::newRow("before 立春, the later chart stored")  // two minutes before
        << s("1984-02-04 23:17") << s("甲子 丙寅 己巳 甲子") << s("注意：八字与阳历生日不符") << 2;
    QTest::newRow("before 立春, the cast chart stored")
        << s("1984-02-04 23:17") << s("癸亥 乙丑 己巳 甲子") << s("出生时刻距节气“立春”") << 2;
    QTest::newRow("clear of every boundary")
        << s("2001-06-29 02:30") << s("辛巳 甲午 癸亥 癸丑") << QString() << 0;
    QTest::newRow("clear, another chart stored")
        << s("2001-06-29 02:30") << s("甲子 乙丑 丙寅 丁卯") << s("注意：八字与阳历生日不符") << 0;
    QTest::newRow("no date: nothing to say")
        << s("张二-2") << s("甲子 乙丑 丙寅 丁卯") << QString() << 0;
  }
  void aBirthNearATermShowsBothCharts() {
    QFETCH(QString, birth);
    QFETCH(QString, chart);
    QFETCH(QString, starts);
    QFETCH(int, charts);
    calendar::ChartCaster caster;
    ChartRecord record;
    record[2] = toGbk(birth);
    record[kChartField] = toGbk(chart);
    const BirthNote parts = birthNoteOf(record, caster);
    const QString note = parts.text();
    QCOMPARE(parts.candidates.isEmpty(), charts == 0);
    QVERIFY2(note.startsWith(starts) && (starts.isEmpty() == note.isEmpty()), qPrintable(note));
    QCOMPARE(note.contains(s("八字有 2 种可能")), charts == 2);
    if (charts == 2) {
      QVERIFY(note.contains(s("癸亥 乙丑 己巳 甲子")));
      QVERIFY(note.contains(s("甲子 丙寅 己巳 甲子")));
    }
  }

  void escAndCtrlWCloseAView_data() {
    QTest::addColumn<QKeyCombination>("keys");
    QTest::newRow("Esc") << QKeyCombination(Qt::Key_Escape);
    QTest::newRow("Ctrl+W") << (Qt::CTRL | Qt::Key_W);
  }
  void escAndCtrlWCloseAView() {
    QFETCH(QKeyCombination, keys);
    doubleClickRow(records(), 1);
    QCOMPARE(openViews().size(), 1);
    ChartView& view = *openViews().constFirst();
    QApplication::setActiveWindow(&view);
    QTest::keyClick(&view, keys.key(), keys.keyboardModifiers());
    QTRY_COMPARE(openViews().size(), 0);
  }

  void aChartTextThatIsNoChartShowsTheFieldsAndANote() {
    const QString path = fixtures_->database(s("坏.edb"), {{"王六", "这不是八字"},
                                                           {"赵五", "甲子 乙丑 丙寅 丁卯 戊辰"},
                                                           {"赵六", "甲子 乙丑 丙寅 丁卯x"},
                                                           {"王八", ""}});
    harness_->load({path});
    for (int row = 0; row < 4; ++row) {
      doubleClickRow(records(), row);
      QCOMPARE(openViews().size(), 1);
      ChartView& view = *openViews().constFirst();
      QCOMPARE(labelText(view, s("无法排盘")), s("八字文本无法识别，无法排出命盘。"));
      QVERIFY(view.findChild<QLabel*>(s("天干_年柱")) == nullptr);
      QVERIFY(view.findChild<QLabel*>(s("纳音_年柱")) == nullptr);
      QVERIFY(!view.text().contains(s("纳音")));
      QCOMPARE(labelText(view, s("字段_姓名")), records().model()->index(row, 0).data().toString());
      QVERIFY(view.text().contains(s("八字文本无法识别")));
      view.close();
    }
  }

 private:
  static ChartView* viewOf(const QString& name) {
    for (ChartView* view : openViews()) {
      if (view->windowTitle().endsWith(name)) return view;
    }
    return nullptr;
  }
  QTableView& records() { return harness_->find<QTableView>(s("高级表格_记录")); }
  QTableView& results() { return harness_->find<QTableView>(s("高级表格_结果")); }
};

QTEST_MAIN(ChartViewTest)
#include "chart_view_test.moc"
