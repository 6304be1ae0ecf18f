#pragma once
// The bar chart of the statistics page: the features with the smallest q,
// each with its share among the matches beside its share in the collection.
// On the page the chart shows as many features as its height holds at a
// readable row pitch, so that no two labels overlap; below the height of
// the fewest it scrolls rather than squeeze.
//
// Used from the window's thread only.

#include <QScrollArea>
#include <QtGlobal>
#include <span>
#include <vector>

#include "stats/feature_comparison.h"

QT_BEGIN_NAMESPACE
class QChart;
class QChartView;
QT_END_NAMESPACE

namespace bazi::ui {

inline constexpr size_t kChartedFeatures = 15;
// Fewer than these and the chart says too little: it scrolls instead.
inline constexpr size_t kFewestChartedFeatures = 5;
inline constexpr double kMarkedBelowQ = 0.05;
// The height a feature's two bars and its name take at the page's text size,
// and what the title, the legend and the axis take besides.
inline constexpr int kFeatureRowPitch = 26;
inline constexpr int kChartFrameHeight = 96;
inline constexpr int kLeastChartWidth = 360;

// Replaces what `chart` shows by the first `most` rows (the rows come sorted
// by q), smallest q at the top; features with q below kMarkedBelowQ carry a
// "*" before their name. With no rows the chart is empty and its title says
// so. `textScale` enlarges the texts for a larger picture.
void showFeatureBars(QChart& chart, std::span<const FeatureStat> rows, double textScale = 1.0,
                     size_t most = kChartedFeatures);

// How many features a chart `height` pixels high shows at the page's text
// size: from kFewestChartedFeatures to kChartedFeatures.
size_t featuresFitting(int height);

// The page's chart in its scroll area. The chart view inside is named 统计图.
class FeatureChartView : public QScrollArea {
  Q_OBJECT

 public:
  explicit FeatureChartView(QWidget* parent);

  void showRows(std::vector<FeatureStat> rows);
  QChartView& view() { return *view_; }
  // The features the chart shows now.
  size_t shownFeatures() const { return shown_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void fit();

  QChart* chart_ = nullptr;
  QChartView* view_ = nullptr;
  std::vector<FeatureStat> rows_;
  size_t shown_ = 0;
  size_t fitted_ = 0;  // the features the height held when last drawn
};

}  // namespace bazi::ui
