/*
 * Builds the timing group's rows in a grid. Each row has its caption, then 事件, 项目, 内容 and 数量, each
 * a caption and a combo, stored in RowControls as event, extra, subject and count. The event combo
 * is editable, and the item combo takes the group's extra list. The page holds this one box and no
 * groups below it.
 */
#include "conditions/timing_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "conditions/laid_out_page.h"
#include "conditions/panel_layout.h"
#include "ports/qt_text.h"
#include "widgets/widget_factory.h"

namespace bazi::ui {
namespace {

// The widths of the combos.
constexpr int kEventWidth = 90;
constexpr int kItemWidth = 100;
constexpr int kSubjectWidth = 80;
constexpr int kCountWidth = 65;

QString pageNote() {
  return QStringLiteral(
      "数量为含事件关键字、写有年份（如“1993年结婚”）的流年事件中，所选项目为所选内容者的个数。\n"
      "流年按公历年取干支；大运取该年所行之运（起运之年属新运），起运时间不明或未起运的事件不计。\n"
      "地支十神同条件3，受“亥子巳午阴阳置换”影响。");
}

QComboBox* combo(QWidget& box, const QString& name, int k, const QStringList& items, int width) {
  return rowCombo(box, name + QString::number(k), items, width);
}

QGroupBox* buildRows(PanelControls& controls) {
  const GroupInfo& info = groupInfo(Group::Timing);
  auto* box = new QGroupBox(QStringLiteral("运程"));
  box->setObjectName(QStringLiteral("分组框_运程"));
  box->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(8, 4, 8, 6);
  grid->setVerticalSpacing(kRowSpacing);
  grid->setHorizontalSpacing(kColumnSpacing);
  auto& rows = controls.groups[static_cast<size_t>(Group::Timing)];
  for (int k = 1; k <= info.rowCount; ++k) {
    // Grid row of row k. `at` walks across its nine columns: the row caption, then four
    // caption-and-combo pairs.
    const int line = k - 1;
    int at = 0;
    QLabel* rowLabel = rowPartCaption(rowCaption(k));
    rowLabel->setMinimumWidth(kRowCaptionWidth);
    grid->addWidget(rowLabel, line, at++);
    RowControls row;
    grid->addWidget(rowPartCaption(QStringLiteral("事件：")), line, at++);
    row.event =
        combo(*box, QStringLiteral("组合框_事件运程"), k, toQStringList(EventList), kEventWidth);
    // Editable so that a keyword outside EventList can be typed. NoInsert keeps typed text out of
    // the item list, so it lives only as the combo's current text.
    row.event->setEditable(true);
    row.event->setInsertPolicy(QComboBox::NoInsert);
    grid->addWidget(row.event, line, at++);
    grid->addWidget(rowPartCaption(QStringLiteral("项目：")), line, at++);
    // extraChoices is dereferenced, so the timing group's GroupInfo must carry it.
    row.extra = combo(*box, QStringLiteral("组合框_项目运程"), k, toQStringList(*info.extraChoices),
                      kItemWidth);
    grid->addWidget(row.extra, line, at++);
    grid->addWidget(rowPartCaption(QStringLiteral("内容：")), line, at++);
    // The subject combo sits third in the row, after 项目, though it fills row.subject as the other
    // pages' first combo does.
    row.subject =
        combo(*box, QStringLiteral("组合框_运程"), k, toQStringList(info.subjects), kSubjectWidth);
    grid->addWidget(row.subject, line, at++);
    grid->addWidget(rowPartCaption(QStringLiteral("数量：")), line, at++);
    row.count =
        combo(*box, QStringLiteral("组合框_运程数量"), k, toQStringList(info.counts), kCountWidth);
    grid->addWidget(row.count, line, at++);
    rows.push_back(row);
  }
  return box;
}

}  // namespace

QWidget& addTimingPage(QTabWidget& tabs, int index, PanelControls& controls) {
  // An empty list: no group boxes go below this one.
  return addLaidOutPage(tabs, index, QString::fromUtf8(kTimingPageTitle), buildRows(controls), {},
                        QStringLiteral("区域_运程实时符合数"), QStringLiteral("标签_运程说明"),
                        pageNote());
}

}  // namespace bazi::ui
