#pragma once
// The two grids' models as the workbench changes what they show: both go
// blank while a load refills the records table, the results grid while a
// query runs, and both follow each change of the records row by row. The
// records grid shows every record or the records found; the results grid
// the matches of the last query, or none.
//
// Used from the window's thread only.

#include <QObject>

#include "workbench/workbench.h"

namespace bazi::ui {

class ChartTableModel;

class GridsFollow : public QObject, private WorkbenchObserver {
  Q_OBJECT

 public:
  GridsFollow(Workbench& bench, ChartTableModel& records, ChartTableModel& results,
              QObject* parent);

 private:
  void stateChanged() override;
  void loadBegun() override;
  void loadEnded() override;
  void recordsChanging(const RecordsChange& change) override;
  void recordsChanged(const RecordsChange& change) override;
  void resultsReplaced() override;
  const RecordSubset* matches() const;

  const Workbench& bench_;
  ChartTableModel& records_;
  ChartTableModel& results_;
  RecordSubset none_;          // the results before any query
  bool resultsBlank_ = false;  // while a query runs
  Observation observation_;
};

}  // namespace bazi::ui
