#include "stats/distribution_charts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "ports/qt_text.h"

namespace bazi::ui {
namespace {

const char* const kViewNames[] = {"分布图_年代", "分布图_节月", "分布图_时辰"};

QBarSet* barSet(const QString& name, const std::vector<double>& shares) {
  auto* set = new QBarSet(name);
  for (double share : shares) *set << share * 100;
  return set;
}

void clearChart(QChart& chart) {
  chart.removeAllSeries();
  for (QAbstractAxis* axis : chart.axes()) {
    chart.removeAxis(axis);
    delete axis;
  }
}

}  // namespace

void showDistribution(QChart& chart, const Distribution& distribution, const QString& secondName,
                      double textScale) {
  clearChart(chart);
  std::vector<double> matches, second, calendar;
  QStringList labels;
  bool withCalendar = !distribution.bins.empty();
  // On the page a bin is named by its first word ("寅", not "寅 立春"), so
  // that twelve names fit; the exported picture names it in full.
  const bool small = textScale < 1.5;
  for (const DistributionBin& bin : distribution.bins) {
    const QString label = toQString(bin.label);
    labels << (small && distribution.kind != DistributionKind::Decade
                   ? label.section(QLatin1Char(' '), 0, 0)
                   : label);
    matches.push_back(bin.matchesShare);
    second.push_back(bin.collectionShare);
    withCalendar = withCalendar && bin.calendarShare.has_value();
    calendar.push_back(bin.calendarShare.value_or(0));
  }
  auto* series = new QBarSeries;
  series->append(barSet(QStringLiteral("符合条件"), matches));
  series->append(barSet(secondName, second));
  if (withCalendar) series->append(barSet(QStringLiteral("历法期望"), calendar));
  chart.addSeries(series);
  auto* names = new QBarCategoryAxis;
  names->append(labels);
  auto* percent = new QValueAxis;
  percent->setLabelFormat(QStringLiteral("%.0f%%"));
  double top = 0;
  for (const auto* shares : {&matches, &second, &calendar}) {
    for (double share : *shares) top = std::max(top, share * 100);
  }
  percent->setRange(0, std::max(1.0, top * 1.1));
  percent->setTickCount(small ? 2 : 5);
  QFont font = names->labelsFont();
  font.setPointSizeF(font.pointSizeF() * textScale * 0.85);
  names->setLabelsFont(font);
  percent->setLabelsFont(font);
  chart.addAxis(names, Qt::AlignBottom);
  chart.addAxis(percent, Qt::AlignLeft);
  series->attachAxis(names);
  series->attachAxis(percent);
  QFont titleFont = chart.titleFont();
  titleFont.setPointSizeF(titleFont.pointSizeF() * textScale);
  chart.setTitleFont(titleFont);
  chart.setTitle(QStringLiteral("按%1的出生（符合条件 %2 个，%3 %4 个）")
                     .arg(toQString(distribution.name))
                     .arg(distribution.matchesCounted)
                     .arg(secondName)
                     .arg(distribution.collectionCounted));
  chart.legend()->setAlignment(Qt::AlignRight);
  QFont legendFont = chart.legend()->font();
  legendFont.setPointSizeF(legendFont.pointSizeF() * textScale * 0.85);
  chart.legend()->setFont(legendFont);
}

DistributionCharts::DistributionCharts(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("出生分布"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  for (const char* name : kViewNames) {
    auto* chart = new QChart;
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->setTitle(QStringLiteral("尚无出生分布"));
    auto* view = new QChartView(chart, this);
    view->setObjectName(QString::fromUtf8(name));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumHeight(90);
    layout->addWidget(view, 1);
    views_.push_back(view);
  }
}

void DistributionCharts::showDistributions(std::vector<Distribution> distributions,
                                           const QString& secondName) {
  distributions_ = std::move(distributions);
  secondName_ = secondName;
  for (size_t i = 0; i < views_.size(); ++i) {
    QChart& chart = *views_[i]->chart();
    if (i < distributions_.size()) {
      showDistribution(chart, distributions_[i], secondName_);
    } else {
      clearChart(chart);
      chart.setTitle(QStringLiteral("尚无出生分布"));
    }
  }
}

QImage DistributionCharts::picture(size_t index, QSize size) const {
  auto* chart = new QChart;
  chart->setBackgroundRoundness(0);
  QChartView view(chart);
  view.setRenderHint(QPainter::Antialiasing);
  view.resize(size);
  showDistribution(*chart, distributions_.at(index), secondName_, 2.0);
  return view.grab().toImage();
}

}  // namespace bazi::ui
