#pragma once
// The part of the page "统计" on the years of life events: a keyword typed
// by the user (事件关键字; empty: every dated event) and a table of the
// share of the matches' events whose 流年 (and 大运) stem is each ten god,
// beside the share among every event of the collection, with Fisher's p and
// Benjamini–Hochberg's q (stats/event_ten_gods.h). The workbench counts it
// as a job when a query ends and when the keyword is changed.
//
// Used from the window's thread only.

#include <QWidget>
#include <vector>

#include "stats/feature_comparison.h"
#include "workbench/workbench.h"

class QLabel;
class QLineEdit;
class QStandardItemModel;
class QTableView;

namespace bazi::ui {

class EventStatsPanel : public QWidget, private WorkbenchObserver {
  Q_OBJECT

 public:
  EventStatsPanel(Workbench& bench, QWidget* parent);

  const std::vector<FeatureStat>& rows() const { return bench_.eventStatistics().rows; }

 private:
  void eventStatisticsChanged() override;
  void fill();

  Workbench& bench_;
  QLineEdit* keyword_ = nullptr;
  QLabel* note_ = nullptr;
  QStandardItemModel* model_ = nullptr;
  QTableView* table_ = nullptr;
  Observation observation_;
};

}  // namespace bazi::ui
