/*
 * Builds the find box, scope combo and count label into the menu bar's corner and turns their
 * input into a find on the workbench. Typing restarts a single-shot timer. Return, a scope change
 * and the timer's expiry all reach applyNow, which runs the find and points the records model at
 * the found subset or back at every record. When a find is active, it also brings the grid's page
 * forward. The workbench's load and find notices keep the box and the label in step with the
 * records.
 */
#include "grids/find_bar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTabWidget>
#include <QTableView>

#include "grids/chart_table_model.h"
#include "ports/qt_text.h"
#include "widgets/number_text.h"

namespace bazi::ui {

FindBar::FindBar(QMenuBar& bar, QTabWidget& tabs, QTableView& grid, ChartTableModel& model,
                 Workbench& bench)
    : QObject(&tabs),
      tabs_(tabs),
      grid_(grid),
      model_(model),
      bench_(bench),
      observation_(bench, *this) {
  auto* corner = new QWidget(&bar);
  corner->setObjectName(QStringLiteral("查找栏"));
  box_ = new QLineEdit(corner);
  box_->setObjectName(QStringLiteral("编辑_查找"));
  box_->setPlaceholderText(QStringLiteral("查找（Ctrl+F）"));
  box_->setClearButtonEnabled(true);
  box_->setFixedWidth(140);
  scope_ = new QComboBox(corner);
  scope_->setObjectName(QStringLiteral("组合框_查找范围"));
  scope_->addItems({QStringLiteral("姓名"), QStringLiteral("全部字段")});
  found_ = new QLabel(corner);
  found_->setObjectName(QStringLiteral("标签_找到"));
  auto* row = new QHBoxLayout(corner);
  row->setContentsMargins(0, 0, 4, 0);
  row->setSpacing(4);
  row->addWidget(found_);
  row->addWidget(box_);
  row->addWidget(scope_);
  bar.setCornerWidget(corner, Qt::TopRightCorner);

  delay_.setSingleShot(true);
  delay_.setInterval(kFindDelayMs);
  connect(&delay_, &QTimer::timeout, this, &FindBar::applyNow);
  // Each keystroke restarts the timer, so a find runs only once typing pauses for kFindDelayMs.
  connect(box_, &QLineEdit::textChanged, this, [this] { delay_.start(); });
  connect(box_, &QLineEdit::returnPressed, this, &FindBar::applyNow);
  connect(scope_, &QComboBox::currentIndexChanged, this, &FindBar::applyNow);
  box_->installEventFilter(this);
}

// A new load shows a new table whole.
void FindBar::loadEnded() {
  // Blocking the box's signals keeps clear() from starting the timer and so a find on the new
  // table.
  const QSignalBlocker quiet(box_);
  delay_.stop();
  box_->clear();
  model_.showSubset(nullptr);
  found_->clear();
}

// After a change of the records the count follows the records found.
void FindBar::findChanged() { showFound(); }

void FindBar::showFound() {
  if (bench_.findActive()) {
    found_->setText(QStringLiteral("找到 %1 条").arg(groupedNumber(bench_.found().size())));
  } else {
    found_->clear();
  }
}

void FindBar::showRecords() {
  // The grid may sit on any page, so each page is checked by ancestry rather than by index.
  for (int page = 0; page < tabs_.count(); ++page) {
    if (tabs_.widget(page)->isAncestorOf(&grid_)) tabs_.setCurrentIndex(page);
  }
}

void FindBar::focus() {
  showRecords();
  box_->setFocus(Qt::ShortcutFocusReason);
  box_->selectAll();
}

// What is found shows in the records grid, so its page comes to the front.
void FindBar::applyNow() {
  // Stopping the timer keeps a find already pending from a keystroke from running again after
  // Return or a scope change.
  delay_.stop();
  // Index 1 is 全部字段 by the order of addItems; any other index looks in 姓名.
  const FindScope scope = scope_->currentIndex() == 1 ? FindScope::AnyField : FindScope::Name;
  bench_.find(toGbk(box_->text()), scope);
  model_.showSubset(bench_.findActive() ? &bench_.found() : nullptr);
  if (bench_.findActive()) showRecords();
}

void FindBar::clear() {
  box_->clear();
  applyNow();
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == box_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    clear();
    // Focus goes to the grid, and returning true keeps the Esc key from reaching the box.
    grid_.setFocus();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace bazi::ui
