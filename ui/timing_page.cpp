/*
 * Inserts the 运程 condition page into the tabs at a given index. Its rows sit in a group box, and
 * each row holds a caption and four combo boxes (event, item, content, count). Each row is
 * appended to controls' Timing group. Beside the box is a fixed, empty area that is returned to
 * the caller, and an explanatory note sits below. All of it is inside a scroll area, so a small
 * window scrolls instead of clipping.
 */
#include "timing_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "panel_layout.h"
#include "qt_text.h"
#include "widget_factory.h"

namespace bazi::ui {
namespace {

// The sizes of the other condition pages' rows.
constexpr int kControlHeight = 20;
constexpr int kCaptionWidth = 48;
constexpr int kEventWidth = 90;
constexpr int kItemWidth = 110;
constexpr int kSubjectWidth = 80;
constexpr int kCountWidth = 65;
constexpr int kRowSpacing = 5;
constexpr int kColumnSpacing = 6;
// The live count's label beside the rows, and room below it for a long text.
constexpr int kLiveCountWidth = 200;
constexpr int kLiveCountRoom = 60;

QString pageNote() {
  return QStringLiteral(
      "数量为含事件关键字、写有年份（如“1993年结婚”）的流年事件中，所选项目为所选内容者的个数。\n"
      "流年按公历年取干支；大运取该年所行之运（起运之年属新运），起运时间不明或未起运的事件不计。\n"
      "地支十神同条件3，受“亥子巳午阴阳置换”影响。");
}

QLabel* caption(const QString& text) {
  auto* label = new QLabel(text);
  label->setFixedHeight(kControlHeight);
  return label;
}

// The object name is the name plus the row number: "组合框_事件运程" with k = 2 gives "组合框_事件运程2". The
// grid positions the combo, and the fixed size keeps its width there.
QComboBox* combo(QWidget& box, const QString& name, int k, const QStringList& items, int width) {
  QComboBox* combo =
      placeComboBox(box, name + QString::number(k), items, {0, 0, width, kControlHeight});
  combo->setFixedSize(width, kControlHeight);
  return combo;
}

// Rows are appended for k = 1 to rowCount, so row k lands at index k − 1 only if the group was
// empty before; a second call would append a second set.
QGroupBox* buildRows(PanelControls& controls) {
  const GroupInfo& info = groupInfo(Group::Timing);
  auto* box = new QGroupBox(QStringLiteral("运程"));
  box->setObjectName(QStringLiteral("分组框_运程"));
  // The Maximum size policy keeps the box at its rows' size, so the stretch beside it takes the
  // spare width.
  box->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(8, 4, 8, 6);
  grid->setVerticalSpacing(kRowSpacing);
  grid->setHorizontalSpacing(kColumnSpacing);
  auto& rows = controls.groups[static_cast<size_t>(Group::Timing)];
  // Row numbers are 1-based for captions and object names; grid lines are 0-based.
  for (int k = 1; k <= info.rowCount; ++k) {
    const int line = k - 1;
    int at = 0;
    QLabel* rowLabel = caption(rowCaption(k));
    rowLabel->setMinimumWidth(kCaptionWidth);
    grid->addWidget(rowLabel, line, at++);
    RowControls row;
    grid->addWidget(caption(QStringLiteral("事件：")), line, at++);
    row.event =
        combo(*box, QStringLiteral("组合框_事件运程"), k, toQStringList(EventList), kEventWidth);
    // The event combo accepts a typed keyword that is not in EventList, but NoInsert keeps typed
    // text out of its item list.
    row.event->setEditable(true);
    row.event->setInsertPolicy(QComboBox::NoInsert);
    grid->addWidget(row.event, line, at++);
    grid->addWidget(caption(QStringLiteral("项目：")), line, at++);
    row.extra = combo(*box, QStringLiteral("组合框_项目运程"), k, toQStringList(*info.extraChoices),
                      kItemWidth);
    grid->addWidget(row.extra, line, at++);
    grid->addWidget(caption(QStringLiteral("内容：")), line, at++);
    row.subject =
        combo(*box, QStringLiteral("组合框_运程"), k, toQStringList(info.subjects), kSubjectWidth);
    grid->addWidget(row.subject, line, at++);
    grid->addWidget(caption(QStringLiteral("数量：")), line, at++);
    row.count =
        combo(*box, QStringLiteral("组合框_运程数量"), k, toQStringList(info.counts), kCountWidth);
    grid->addWidget(row.count, line, at++);
    rows.push_back(row);
  }
  return box;
}

}  // namespace

QWidget& addTimingPage(QTabWidget& tabs, int index, PanelControls& controls) {
  auto* page = new QWidget;
  tabs.insertTab(index, page, QString::fromUtf8(kTimingPageTitle));
  auto* scroll = new QScrollArea(page);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(10, 6, 10, 6);

  auto* top = new QHBoxLayout;
  top->addWidget(buildRows(controls), 0, Qt::AlignTop);
  auto* side = new QVBoxLayout;
  auto* liveCountRoom = new QWidget;
  liveCountRoom->setObjectName(QStringLiteral("区域_运程实时符合数"));
  // The area has a fixed size, so a long count text wraps within kLiveCountRoom rather than
  // shifting the rows.
  liveCountRoom->setFixedSize(kLiveCountWidth, kLiveCountRoom);
  side->addWidget(liveCountRoom);
  side->addStretch();
  top->addSpacing(8);
  top->addLayout(side);
  top->addStretch();
  column->addLayout(top);
  auto* note = new QLabel(pageNote());
  note->setObjectName(QStringLiteral("标签_运程说明"));
  note->setWordWrap(true);
  column->addWidget(note);
  column->addStretch();

  scroll->setWidget(content);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);
  // The returned area is empty; the page itself belongs to the tabs after insertTab.
  return *liveCountRoom;
}

}  // namespace bazi::ui
