#pragma once
// The live count of the condition pages: whenever a condition changes, the
// workbench counts the charts the query would list, on a job of its own
// (workbench/live_counter.h), and this shows them as "符合：N" in the label
// 标签_实时符合数 of every condition page as soon as they are known, never cut
// (whole_text_label.h): the total first, then each set row's own count in
// the tooltip of its subject combo and, when nothing matches and two or more
// conditions are set, the condition whose removal gives the most matches.
// A change while a count runs cancels it and starts another; a count for
// records since changed is never shown. With no condition set nothing is
// counted: the labels say so.
//
// A label never cuts its text. Where a page has no room for the whole of it
// (the drawn pages 条件1 and 条件3, a laid-out page in a narrow window) the
// label shows the count alone and a line across the status bar under the
// window shows the whole text, while that page is shown.
//
// Used from the window's thread only.

#include <QObject>
#include <QString>
#include <array>
#include <vector>

#include "conditions/panel_controls.h"
#include "workbench/workbench.h"

class QLabel;
class QStatusBar;
class QTabWidget;
class QWidget;

namespace bazi::ui {

class QtDelivery;
class WholeTextLabel;

class LiveCountLabels : public QObject, private WorkbenchObserver {
  Q_OBJECT

 public:
  // `pages` are the seven condition pages of `tabs`, each given one label (on
  // the sixth and seventh, the room their layouts keep for it). Every change
  // of a control of the panel tells the workbench.
  LiveCountLabels(Workbench& bench, QtDelivery& delivery, const PanelControls& controls,
                  QTabWidget& tabs, const std::array<QWidget*, 7>& pages, QObject* parent);

  // Counts again, as any change of a control of the panel asks.
  void recount() { bench_.panelChanged(); }
  // Starts a recount that is due, waits for the running count and shows it.
  void waitForCount();
  // Starts a recount that is due, waits for the running count's total and
  // shows it.
  void waitForTotal();
  // While held, a count stops once its total is known, before the
  // conditions' own counts; a change still cancels it. For tests.
  void holdConditionCounts(bool held);

  // What the labels show.
  QString text() const;
  // Where the whole text goes when the page shown has no room for it.
  void spillInto(QStatusBar& bar);
  // The line in the status bar; hidden while the page shown holds the whole text.
  const QLabel* spill() const { return spill_; }

 private:
  void watchControls();
  void liveCountChanged() override;
  void showText(const QString& text, const QString& count = {});
  void showSpillIfDue();
  int spillRoom() const;
  bool eventFilter(QObject* watched, QEvent* event) override;
  QString zeroCountHint() const;
  void showTotal(size_t matches);
  void showCount(const LiveCount& count);
  void clearRowTips();
  QString conditionName(const CountedCondition& c) const;

  Workbench& bench_;
  QtDelivery& delivery_;
  PanelControls controls_;
  QTabWidget& tabs_;
  std::vector<WholeTextLabel*> labels_;
  QStatusBar* bar_ = nullptr;
  QLabel* spill_ = nullptr;
  Observation observation_;
};

}  // namespace bazi::ui
