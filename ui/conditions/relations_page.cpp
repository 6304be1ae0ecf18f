#include "conditions/relations_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

#include "conditions/laid_out_page.h"
#include "conditions/panel_layout.h"
#include "ports/qt_text.h"
#include "widgets/widget_factory.h"

namespace bazi::ui {
namespace {

// The widths of the other condition pages' combos.
constexpr int kComboWidth = 80;
constexpr int kCountWidth = 65;
constexpr int kElementWidth = 50;
constexpr int kReferenceWidth = 65;

// One combo of a row, left to right, with the caption before it (none for
// the subject, which follows the row's caption).
enum class Part { Subject, Position, Extra, Count };
struct Column {
  Part part;
  const char* caption;
  const char* prefix;  // the object name is the prefix followed by the row number
  int width;
};

struct GroupPlacement {
  Group group;
  const char* boxName;
  const char* title;
  // Four slots, of which only the first columnCount are read, so 纳音's fourth slot stays default
  // and is skipped.
  std::array<Column, 4> columns;
  int columnCount;
};

const GroupPlacement kPlacements[] = {
    {Group::Relations,
     "分组框_关系",
     "关系",
     {{{Part::Subject, nullptr, "组合框_关系", kComboWidth},
       {Part::Position, "柱位：", "组合框_位置关系", kComboWidth},
       {Part::Extra, "五行：", "组合框_五行关系", kElementWidth},
       {Part::Count, "数量：", "组合框_关系数量", kCountWidth}}},
     4},
    {Group::Stages,
     "分组框_长生",
     "十二长生",
     {{{Part::Subject, nullptr, "组合框_长生", kComboWidth},
       {Part::Extra, "参照：", "组合框_参照长生", kReferenceWidth},
       {Part::Position, "位置：", "组合框_位置长生", kComboWidth},
       {Part::Count, "数量：", "组合框_长生数量", kCountWidth}}},
     4},
    {Group::NaYin,
     "分组框_纳音",
     "纳音",
     {{{Part::Subject, nullptr, "组合框_纳音", kComboWidth},
       {Part::Position, "位置：", "组合框_位置纳音", kComboWidth},
       {Part::Count, "数量：", "组合框_纳音数量", kCountWidth}}},
     3},
};

// What a reader of the page needs to know that the rows do not say.
QString pageNote() {
  return QStringLiteral(
      "关系：两柱一组（三合、三会、三刑三柱一组），数量为全盘的组数；“含日柱”指含日柱的任一组。\n"
      "十二长生：数量为地支数；“本柱”为各柱天干坐本柱地支。\n"
      "纳音：数量为柱数。");
}

QComboBox* combo(QWidget& box, const Column& column, int k, const ChoiceList& list) {
  return rowCombo(box, QString::fromUtf8(column.prefix) + QString::number(k), toQStringList(list),
                  column.width);
}

const ChoiceList& listOf(const GroupInfo& info, Part part) {
  switch (part) {
    case Part::Subject:
      return info.subjects;
    case Part::Position:
      return info.positions;
    case Part::Extra:
      return *info.extraChoices;
    case Part::Count:
      break;
  }
  return info.counts;
}

QGroupBox* buildGroup(const GroupPlacement& placement, PanelControls& controls) {
  const GroupInfo& info = groupInfo(placement.group);
  auto* box = new QGroupBox(QString::fromUtf8(placement.title));
  box->setObjectName(QString::fromUtf8(placement.boxName));
  // Maximum policy keeps the box at most at its size hint rather than stretching with the page.
  box->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(8, 4, 8, 6);
  grid->setVerticalSpacing(kRowSpacing);
  grid->setHorizontalSpacing(kColumnSpacing);
  auto& rows = controls.groups[static_cast<size_t>(placement.group)];
  for (int k = 1; k <= info.rowCount; ++k) {
    int at = 0;
    QLabel* rowLabel = rowPartCaption(rowCaption(k));
    // A shared minimum width for row captions keeps a box with short captions from pulling its
    // combos left of the other boxes'.
    rowLabel->setMinimumWidth(kRowCaptionWidth);
    grid->addWidget(rowLabel, k - 1, at++);
    RowControls row;
    for (int c = 0; c < placement.columnCount; ++c) {
      const Column& column = placement.columns[static_cast<size_t>(c)];
      if (column.caption != nullptr) {
        grid->addWidget(rowPartCaption(QString::fromUtf8(column.caption)), k - 1, at++);
      }
      QComboBox* control = combo(*box, column, k, listOf(info, column.part));
      grid->addWidget(control, k - 1, at++);
      switch (column.part) {
        case Part::Subject:
          row.subject = control;
          break;
        case Part::Position:
          row.position = control;
          break;
        case Part::Extra:
          row.extra = control;
          break;
        case Part::Count:
          row.count = control;
          break;
      }
    }
    // Rows go in order of k, so PanelControls::row(group, k) finds row k at index k - 1.
    rows.push_back(row);
  }
  return box;
}

}  // namespace

QWidget& addRelationsPage(QTabWidget& tabs, int index, PanelControls& controls) {
  // The first placement, group I, goes on top; the rest stack below it in table order.
  QWidget* first = buildGroup(kPlacements[0], controls);
  std::vector<QWidget*> below;
  for (size_t g = 1; g < std::size(kPlacements); ++g) {
    below.push_back(buildGroup(kPlacements[g], controls));
  }
  return addLaidOutPage(tabs, index, QString::fromUtf8(kRelationsPageTitle), first, below,
                        QStringLiteral("区域_实时符合数"), QStringLiteral("标签_关系说明"),
                        pageNote());
}

}  // namespace bazi::ui
