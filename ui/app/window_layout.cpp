/*
 * Creates the main window's controls as children of `client` at fixed pixel places and records
 * them in a WindowParts. The tab control gets pages for records, five scrolling condition pages,
 * results and statistics. The relations and timing pages are added after that, placed by the
 * results page's index. geometryOf and applyGeometry move the seven resizable rectangles between
 * the widgets and a MainGeometry.
 */
#include "app/window_layout.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>

#include "app/note_texts.h"
#include "app/tab_canvas.h"
#include "conditions/panel_layout.h"
#include "conditions/relations_page.h"
#include "conditions/timing_page.h"
#include "widgets/compact_tabs.h"
#include "widgets/lined_label.h"
#include "widgets/whole_text_label.h"
#include "widgets/widget_factory.h"

namespace bazi::ui {
namespace {

// Chinese characters two Latin characters wide, so the blanks of 标签159 line
// its columns up.
QFont alignedFont(QFont font) {
  // The families are tried in order, and the TypeWriter hint asks for a fixed-pitch face. The
  // pixel size stays at 12 whatever the client font's size is.
  font.setFamilies({QStringLiteral("WenQuanYi Zen Hei Mono"), QStringLiteral("NSimSun"),
                    QStringLiteral("SimSun")});
  font.setStyleHint(QFont::TypeWriter);
  font.setPixelSize(12);
  return font;
}

LinedLabel* placeNote(QWidget& parent, const char* name, const QString& text, QRect geometry) {
  return placeLinedLabel(parent, QString::fromUtf8(name), text, geometry);
}

QTableView* placeGrid(QWidget& page, const char* name) {
  auto* grid = new QTableView(&page);
  grid->setObjectName(QString::fromUtf8(name));
  // Both grids start at the same place in tab control coordinates, at top 27 just below the strip;
  // the resize rule grows them from there.
  grid->setGeometry(6, 27, 763, 430);
  return grid;
}

void buildTabs(QWidget& client, WindowParts& parts) {
  QTabWidget& tabs = *(parts.tabs = new QTabWidget(&client));
  tabs.setObjectName(QStringLiteral("高级选择夹1"));
  tabs.setGeometry(164, 8, 776, 490);
  makeTabsCompact(tabs);

  // The order of these calls is the order of the tabs.
  TabCanvas* records = TabCanvas::addPage(tabs, QStringLiteral("八字记录"));
  // In a window smaller than their drawing, the condition pages scroll.
  TabCanvas* elements = TabCanvas::addScrollingPage(tabs, QStringLiteral("条件1—五行"));
  TabCanvas* stems = TabCanvas::addScrollingPage(tabs, QStringLiteral("条件2—干支"));
  TabCanvas* tenGods = TabCanvas::addScrollingPage(tabs, QStringLiteral("条件3—十神"));
  TabCanvas* shensha = TabCanvas::addScrollingPage(tabs, QStringLiteral("条件4—神煞"));
  TabCanvas* info = TabCanvas::addScrollingPage(tabs, QStringLiteral("条件5—信息"));
  TabCanvas* results = TabCanvas::addPage(tabs, QStringLiteral("查询结果"));
  parts.statsCanvas = TabCanvas::addPage(tabs, QStringLiteral("统计"));
  parts.recordsGrid = placeGrid(*records, "高级表格_记录");
  parts.resultsGrid = placeGrid(*results, "高级表格_结果");

  parts.controls = buildConditionPanel({*elements, *stems, *tenGods, *shensha, *info});
  // The results page's index is looked up again for the timing page, since adding the relations
  // page may have moved it.
  const int resultsPage = tabs.indexOf(results->parentWidget());
  QWidget& relationsLiveCount = addRelationsPage(tabs, resultsPage, parts.controls);
  QWidget& timingLiveCount =
      addTimingPage(tabs, tabs.indexOf(results->parentWidget()), parts.controls);
  // Five condition canvases plus the two widgets the added pages return make up the seven entries.
  parts.conditionPages = {elements,        stems, tenGods, shensha, info, &relationsLiveCount,
                          &timingLiveCount};
  // The notes lie on a scrolling canvas, so they scroll with the condition controls.
  placeNote(*elements, "标签158", notes::howToRead(), {472, 203, 288, 136});
  placeNote(*elements, "标签159", notes::settingExamples(), {10, 344, 734, 89})
      ->setFont(alignedFont(client.font()));
  placeNote(*elements, "标签160", notes::conflictExamples(), {10, 431, 632, 20});
  parts.query = placeButton(*tenGods, QStringLiteral("按钮_查询"), QStringLiteral("查询"),
                            {546, 368, 176, 80});
  parts.fileButtons = placeFileCommandButtons(*tenGods);
}

}  // namespace

WindowParts buildWindowLayout(QWidget& client) {
  WindowParts parts;
  parts.load = placeButton(client, QStringLiteral("按钮_载入数据库"), QStringLiteral("载入数据库"),
                           {11, 8, 110, 32});
  parts.about =
      placeButton(client, QStringLiteral("按钮1"), QStringLiteral("软件说明"), {126, 9, 32, 32});
  parts.tree = new QTreeWidget(&client);
  parts.tree->setObjectName(QStringLiteral("树型框1"));
  parts.tree->setGeometry(8, 46, 150, 395);
  parts.tree->setHeaderHidden(true);
  parts.tree->setRootIsDecorated(false);
  parts.status = placeLabel(client, QStringLiteral("标签18"), QString(), {8, 447, 120, 20});
  parts.count = placeWholeTextLabel(client, QStringLiteral("标签19"), {38, 474, 120, 20}, 0);
  buildTabs(client, parts);
  // Created after the tab control, so it stands over its lower edge.
  parts.note = placeLabel(client, QStringLiteral("标签157"), notes::conditionsAreJoined(),
                          {174, 470, 752, 20});
  return parts;
}

// The braces must follow MainGeometry's field order: tree, tabs, the two grids, note, status,
// count.
MainGeometry geometryOf(const WindowParts& parts) {
  return {parts.tree->geometry(),        parts.tabs->geometry(), parts.recordsGrid->geometry(),
          parts.resultsGrid->geometry(), parts.note->geometry(), parts.status->geometry(),
          parts.count->geometry()};
}

// The grids take their rectangles in tab control coordinates, as MainGeometry keeps them; their
// canvases cover the whole tab control.
void applyGeometry(WindowParts& parts, const MainGeometry& g) {
  parts.tree->setGeometry(g.tree);
  parts.tabs->setGeometry(g.tabs);
  parts.recordsGrid->setGeometry(g.recordsGrid);
  parts.resultsGrid->setGeometry(g.resultsGrid);
  parts.note->setGeometry(g.note);
  parts.status->setGeometry(g.status);
  parts.count->setGeometry(g.count);
}

}  // namespace bazi::ui
