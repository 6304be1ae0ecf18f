#pragma once
// What the window says of its state, from the workbench and nothing else:
// the status label 标签18 (the state), the count label 标签19 ("共有记录N条"
// with a collection and no results, the query's counts with results, marked
// when the conditions or the records changed since), the title of the page
// "查询结果" (marked the same way), and in the status bar the number of
// records loaded, which follows every change. A load clears the status
// bar's message of an earlier file written.
//
// Used from the window's thread only.

#include <QObject>

#include "workbench/workbench.h"

class QLabel;
class QStatusBar;
class QTabWidget;

namespace bazi::ui {

class WholeTextLabel;

class StatusLabels : public QObject, private WorkbenchObserver {
  Q_OBJECT

 public:
  StatusLabels(Workbench& bench, QLabel& status, WholeTextLabel& count, QTabWidget& tabs,
               QStatusBar& bar);

  // Shows the state as the workbench has it now.
  void refresh();

 private:
  void stateChanged() override { refresh(); }
  void loadBegun() override;
  void loadEnded() override { refresh(); }
  void recordsChanged(const RecordsChange&) override { refresh(); }
  void resultsReplaced() override { refresh(); }
  void resultsChanged() override { refresh(); }
  void conditionsChanged() override { refresh(); }
  QString countText() const;

  const Workbench& bench_;
  QLabel& status_;
  WholeTextLabel& count_;
  QTabWidget& tabs_;
  QStatusBar& bar_;
  QLabel* total_ = nullptr;  // 标签_记录总数, in the status bar
  Observation observation_;
};

}  // namespace bazi::ui
