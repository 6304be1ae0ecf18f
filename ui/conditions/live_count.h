#pragma once
// The live count of the condition pages: whenever a condition changes, the
// charts the query would list are counted on a thread of its own and shown
// as "符合：N" in the label 标签_实时符合数 of every condition page as soon
// as they are known, never cut (whole_text_label.h). The same thread then counts each set row
// alone, for the tooltip of its subject combo, and, when nothing matches and two or more conditions
// are set, the condition whose removal gives the most matches, which the label then names. A change
// while a count runs, in either step, cancels it and starts another. With no
// condition set nothing is counted: the labels say so.
//
// A label never cuts its text. Where a page has no room for the whole of it
// (the drawn pages 条件1 and 条件3, a laid-out page in a narrow window) the
// label shows the count alone and a line across the status bar under the
// window shows the whole text, while that page is shown.
//
// The count reads the window's tables, so the window pauses it (a running
// count cancelled and waited for) for as long as a load or a query runs. An
// edit of a few records pauses it too, and then the count shown follows by
// counting just the records that left and arrived, at once.

#include <QObject>
#include <QString>
#include <array>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

#include "analysis/pillar_calculator.h"
#include "conditions/panel_controls.h"
#include "query/live_count.h"
#include "workspace/workspace.h"

class QLabel;
class QStatusBar;
class QTabWidget;
class QWidget;

namespace bazi::ui {

class WholeTextLabel;

// "1,234"
QString groupedNumber(size_t n);

class LiveCountLabels : public QObject {
  Q_OBJECT

 public:
  // `pages` are the seven condition pages of `tabs`, each given one label (on
  // the sixth and seventh, the room their layouts keep for it).
  LiveCountLabels(const Workspace& workspace, const ConditionPanel& panel,
                  PillarCalculator& calculator, const PanelControls& controls, QTabWidget& tabs,
                  const std::array<QWidget*, 7>& pages, QObject* parent);
  ~LiveCountLabels() override;

  // Counts again once the events now pending are handled; every change of a
  // control of the panel asks for this itself.
  void recount();
  // Cancels a running count and waits for it; no count starts until resume.
  void pause();
  void resume();
  // Resumes after the records `leaving` were taken from the records table and
  // `arriving` added (a few charts): the count shown follows them without a
  // walk over the collection where it can, else all is counted again.
  void followRecords(const ChartTable& leaving, const ChartTable& arriving);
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

 signals:
  // The panel changed; sent once the change is in the model.
  void conditionsChanged();

 private:
  void watchControls();
  void recountIfDue();
  void startCount();
  void runCount(const ConditionPanel& panel, const std::stop_token& stop);
  bool waitWhileHeld(const std::stop_token& stop);
  void post(LiveCount count, bool complete, bool failed);
  void cancelRunning();
  void deliver();
  void showText(const QString& text, const QString& count = {});
  void showSpillIfDue();
  bool eventFilter(QObject* watched, QEvent* event) override;
  QString zeroCountHint() const;
  void showTotal(size_t matches);
  void showCount(const LiveCount& count);
  void clearRowTips();
  QString conditionName(const CountedCondition& c) const;

  const Workspace& workspace_;
  const ConditionPanel& panel_;
  PillarCalculator& calculator_;
  PanelControls controls_;
  QTabWidget& tabs_;
  std::vector<WholeTextLabel*> labels_;
  QStatusBar* bar_ = nullptr;
  QLabel* spill_ = nullptr;

  bool paused_ = false;
  bool recountDue_ = false;
  std::jthread job_;  // cancelled by a stop request
  // Guards what follows, up to rowCounts_; stepChanged_ is signalled when
  // the running count posts an outcome, and when a hold ends; a stop request
  // wakes it too.
  std::mutex outcomeMutex_;
  std::condition_variable_any stepChanged_;
  struct Outcome {
    LiveCount count;        // only the total until `complete`
    bool complete = false;  // the conditions' own counts are known too
    bool failed = false;    // the count threw: nothing to show
  };
  std::optional<Outcome> outcome_;  // of the running count, not yet shown
  bool totalPosted_ = false;        // the running count's total, or its failure, is posted
  bool conditionsHeld_ = false;
  RowCountCache rowCounts_;         // written by the running count alone
  std::optional<LiveCount> shown_;  // the complete count the labels show, if they do
};

// Pauses the live count for as long as it lives.
class LiveCountPause {
 public:
  explicit LiveCountPause(LiveCountLabels& count) : count_(count) { count_.pause(); }
  ~LiveCountPause() { count_.resume(); }
  LiveCountPause(const LiveCountPause&) = delete;
  LiveCountPause& operator=(const LiveCountPause&) = delete;

 private:
  LiveCountLabels& count_;
};

}  // namespace bazi::ui
