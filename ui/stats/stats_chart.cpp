/*
 * Draws the statistics page's horizontal bar chart and keeps it matched to its scroll area.
 * showFeatureBars clears the chart's series and axes, scales the fonts, then builds two bar sets
 * (matches and collection) for up to `most` rows, with a category axis of feature names and a
 * percent axis. FeatureChartView keeps the last rows it was given and redraws only when a resize
 * changes how many features fit. Rows must arrive already sorted, since only the first ones are
 * drawn.
 */
#include "stats/stats_chart.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFont>
#include <QHorizontalBarSeries>
#include <QLegend>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "ports/qt_text.h"

namespace bazi::ui {
namespace {

// A percentage to one decimal, so the bar labels stay short.
double percent(double share) { return std::round(share * 1000) / 10; }

QString categoryOf(const FeatureStat& row) {
  const QString name = toQString(row.feature);
  // The "* " prefix is part of the category text itself, so it also widens the axis labels.
  return row.q < kMarkedBelowQ ? QStringLiteral("* ") + name : name;
}

}  // namespace

void showFeatureBars(QChart& chart, std::span<const FeatureStat> rows, double textScale,
                     size_t most) {
  // Old series and axes are removed first; each axis is deleted because removeAxis only detaches
  // it from the chart.
  chart.removeAllSeries();
  for (QAbstractAxis* axis : chart.axes()) {
    chart.removeAxis(axis);
    delete axis;
  }
  // Sizes are rounded to whole pixels; for example, 13 px at scale 1.5 gives 20.
  const auto scaled = [textScale](int pixels) {
    return static_cast<int>(std::lround(pixels * textScale));
  };
  QFont titleFont = chart.titleFont();
  titleFont.setPixelSize(scaled(13));
  chart.setTitleFont(titleFont);
  QFont legendFont = chart.legend()->font();
  legendFont.setPixelSize(scaled(11));
  chart.legend()->setFont(legendFont);
  // Fonts are set before this check so an empty chart's title scales too.
  if (rows.empty()) {
    chart.setTitle(QStringLiteral("尚无可比较的特征"));
    return;
  }
  // With 40 rows and most = 15, 15 bars are drawn; the loop below runs i = 14 down to 0.
  const size_t shown = std::min(rows.size(), most);
  auto* matches = new QBarSet(QStringLiteral("符合命例中"));
  auto* collection = new QBarSet(QStringLiteral("全部命例中"));
  QStringList categories;
  double largest = 0;
  // A horizontal bar chart lists its categories from the bottom up.
  for (size_t i = shown; i-- > 0;) {
    const FeatureStat& row = rows[i];
    *matches << percent(row.share);
    *collection << percent(row.baseShare);
    categories << categoryOf(row);
    // largest tracks the raw share of both sets, and the value axis range below is derived from
    // it.
    largest = std::max({largest, row.share, row.baseShare});
  }
  auto* series = new QHorizontalBarSeries;
  series->append(matches);
  series->append(collection);
  series->setLabelsVisible(true);
  // Labels show the value already rounded by percent(), for example "12.3%".
  series->setLabelsFormat(QStringLiteral("@value%"));
  series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
  series->setBarWidth(0.9);
  chart.addSeries(series);
  QFont small = chart.font();
  small.setPixelSize(scaled(9));
  for (QBarSet* set : series->barSets()) {
    set->setLabelFont(small);
    set->setLabelColor(Qt::black);
  }

  auto* features = new QBarCategoryAxis;
  features->append(categories);
  // The bar labels have already taken their copy of the font at 9 px, so resizing it here affects
  // only the axis labels.
  small.setPixelSize(scaled(11));
  features->setLabelsFont(small);
  features->setTruncateLabels(false);
  chart.addAxis(features, Qt::AlignLeft);
  series->attachAxis(features);
  auto* shares = new QValueAxis;
  // Room beyond the longest bar for its label.
  shares->setRange(0, std::max(10.0, std::ceil(percent(largest) * 1.2 / 10) * 10));
  // Worked range: a largest share of 0.37 gives 37 × 1.2 = 44.4, rounded up to 50; any share up to
  // about 8.3% keeps the 10 minimum.
  shares->setTickType(QValueAxis::TicksDynamic);
  shares->setTickAnchor(0);
  // A range of 50 keeps ticks every 10; a range of 60 or more uses ticks every 25.
  shares->setTickInterval(shares->max() > 50 ? 25 : 10);
  shares->setLabelFormat(QStringLiteral("%d%"));
  shares->setLabelsFont(small);
  chart.addAxis(shares, Qt::AlignBottom);
  series->attachAxis(shares);
  // The title reports how many rows were drawn, which may be fewer than `most`.
  chart.setTitle(QStringLiteral("q 最小的 %1 个特征的占比").arg(shown));
}

size_t featuresFitting(int height) {
  // Example: height 500 gives (500 − 96) / 26 = 15; height 200 gives 4, which is raised to 5;
  // heights below the frame give 0 and also 5.
  const int rows = std::max(height - kChartFrameHeight, 0) / kFeatureRowPitch;
  return std::clamp(static_cast<size_t>(rows), kFewestChartedFeatures, kChartedFeatures);
}

FeatureChartView::FeatureChartView(QWidget* parent) : QScrollArea(parent) {
  setObjectName(QStringLiteral("统计图区"));
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  // The chart view created below takes ownership of the chart.
  chart_ = new QChart;
  chart_->legend()->setAlignment(Qt::AlignBottom);
  chart_->setMargins(QMargins(2, 2, 2, 2));
  chart_->setBackgroundRoundness(0);
  view_ = new QChartView(chart_);
  view_->setObjectName(QStringLiteral("统计图"));
  view_->setRenderHint(QPainter::Antialiasing);
  // Minimum height 96 + 5 × 26 = 226 keeps the fewest features readable; below it the scroll area
  // scrolls.
  view_->setMinimumSize(
      kLeastChartWidth,
      kChartFrameHeight + static_cast<int>(kFewestChartedFeatures) * kFeatureRowPitch);
  setWidget(view_);
  // The chart starts empty, with the title that says there is nothing to compare.
  showFeatureBars(*chart_, {});
}

void FeatureChartView::showRows(std::vector<FeatureStat> rows) {
  rows_ = std::move(rows);
  // fitted_ is kept so that fit() can tell whether a resize changes the count.
  fitted_ = featuresFitting(viewport()->height());
  // shown_ is smaller than fitted_ when there are fewer rows than the height holds.
  shown_ = std::min(rows_.size(), fitted_);
  showFeatureBars(*chart_, rows_, 1.0, fitted_);
}

void FeatureChartView::resizeEvent(QResizeEvent* event) {
  // The base class is called first so the viewport already has its new size when the fit is
  // measured.
  QScrollArea::resizeEvent(event);
  fit();
}

// Drawn again only when the height holds another number of features.
void FeatureChartView::fit() {
  // rows_ is moved into showRows' parameter and straight back, so the redraw copies no rows.
  if (featuresFitting(viewport()->height()) != fitted_) showRows(std::move(rows_));
}

}  // namespace bazi::ui
