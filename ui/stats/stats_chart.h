#pragma once
// The bar chart of the statistics page: the features with the smallest q,
// each with its share among the matches beside its share in the collection.

#include <QtGlobal>
#include <span>

#include "stats/feature_comparison.h"

QT_BEGIN_NAMESPACE
class QChart;
QT_END_NAMESPACE

namespace bazi::ui {

inline constexpr size_t kChartedFeatures = 15;
inline constexpr double kMarkedBelowQ = 0.05;

// Replaces what `chart` shows by the first kChartedFeatures rows (the rows
// come sorted by q), smallest q at the top; features with q below
// kMarkedBelowQ carry a "*" before their name. With no rows the chart is
// empty and its title says so. `textScale` enlarges the texts for a larger
// picture.
void showFeatureBars(QChart& chart, std::span<const FeatureStat> rows, double textScale = 1.0);

}  // namespace bazi::ui
