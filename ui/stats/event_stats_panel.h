#pragma once
// The part of the page "统计" on the years of life events: a keyword typed
// by the user (事件关键字; empty: every dated event) and a table of the
// share of the matches' events whose 流年 (and 大运) stem is each ten god,
// beside the share among every event of the collection, with Fisher's p and
// Benjamini–Hochberg's q (stats/event_ten_gods.h). It is counted on the
// window's thread when a query ends and when the keyword is changed: five
// events a record, no calculator call per chart.
//
// Used from the window's thread only; it reads the workspace it was last
// given, which must stay as it was until the next query or reset.

#include <QWidget>
#include <memory>
#include <vector>

#include "analysis/pillar_calculator.h"
#include "conditions/event_rules.h"
#include "stats/feature_comparison.h"
#include "workspace/workspace.h"

class QLabel;
class QLineEdit;
class QStandardItemModel;
class QTableView;

namespace bazi::ui {

class EventStatsPanel : public QWidget {
  Q_OBJECT

 public:
  explicit EventStatsPanel(QWidget* parent = nullptr);

  // The matches of the query just run, against the records, ten gods as the
  // box yinYangSwap gave them.
  void showAfterQuery(const Workspace& workspace, PillarCalculator& calculator, bool yinYangSwap);
  // Nothing to show (a load, an edit).
  void clear();

  const std::vector<FeatureStat>& rows() const { return rows_; }

 private:
  void count();
  void fill();

  QLineEdit* keyword_ = nullptr;
  QLabel* note_ = nullptr;
  QStandardItemModel* model_ = nullptr;
  QTableView* table_ = nullptr;
  const Workspace* workspace_ = nullptr;
  std::unique_ptr<const EventTables> tables_;
  std::vector<FeatureStat> rows_;
};

}  // namespace bazi::ui
