#pragma once
// The births of the matches beside the collection (or the second group) and
// the calendar's expectation, by decade, by solar month and by 时辰: three
// small bar charts, each bar the share of those counted, for a practitioner
// to see at a glance whether the matches were born in other years, seasons
// or hours than the rest.
//
// Used from the window's thread only.

#include <QImage>
#include <QWidget>
#include <vector>

#include "stats/distributions.h"

QT_BEGIN_NAMESPACE
class QChart;
class QChartView;
QT_END_NAMESPACE

namespace bazi::ui {

// Replaces what `chart` shows by `distribution`: one bar set each for the
// matches, the collection (`secondName`) and, when there, the calendar.
// `textScale` enlarges the texts for a larger picture.
void showDistribution(QChart& chart, const Distribution& distribution, const QString& secondName,
                      double textScale = 1.0);

// The three charts, one above the other: 分布图_年代, 分布图_节月, 分布图_时辰.
class DistributionCharts : public QWidget {
  Q_OBJECT

 public:
  explicit DistributionCharts(QWidget* parent);

  // Shows `distributions` (decade, solar month, 时辰); none empties the charts.
  void showDistributions(std::vector<Distribution> distributions, const QString& secondName);
  const std::vector<Distribution>& distributions() const { return distributions_; }
  // Distribution `index` drawn afresh at `size`, for the export.
  QImage picture(size_t index, QSize size) const;

 private:
  std::vector<QChartView*> views_;
  std::vector<Distribution> distributions_;
  QString secondName_;
};

}  // namespace bazi::ui
