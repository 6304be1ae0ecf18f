/*
 * Holds the titles and tooltips of the statistics columns and turns a FeatureStat into the text
 * and the sort value of each column. statsCellText and statsSortValue switch on the same
 * StatsColumn values, so a cell's text and its sort key stay paired. Columns whose baseline
 * (calendar or controls) is absent show empty text and sort as −1, below every real value. The
 * number formatters are shared with the other statistics files.
 */
#include "stats/stats_cells.h"

#include <algorithm>
#include <cmath>

#include "ports/qt_text.h"

namespace bazi::ui {

// Entries are indexed by StatsColumn, so their order must follow the enum; both panels read titles
// and tips from here.
const std::array<StatsColumnTitle, kStatsColumnCount> kStatsColumnTitles = {{
    {"特征",
     "日主、月令（月支及日主在月支的十二长生）、透干与藏干的十神、所缺五行、神煞、"
     "柱间关系，以及命例的性别、学历、婚姻状态、职业"},
    {"符合数", "符合条件的命例中，有此特征的命例数"},
    {"含此特征", "全部命例中，有此特征的命例数"},
    {"占比", "符合条件的命例中有此特征的比例"},
    {"全库占比", "全部命例中有此特征的比例"},
    {"提升", "占比除以全库占比：大于 1 表示符合条件的命例比全库更常有此特征"},
    {"p", "Fisher 精确检验（双侧）：若此特征与条件无关，出现这样或更悬殊的差别的概率"},
    {"q", "按 Benjamini–Hochberg 校正多重比较后的 p：q < 0.05 的特征（粗体）差别较可信"},
    {"比值比",
     "符合命例中有此特征的几率比其余命例的几率（条件最大似然估计），括号里是精确 95% 区间："
     "区间包含 1 则不算发现"},
    {"提升区间", "提升的 95% 区间（Katz 法）"},
    {"历法期望",
     "出生窗口内每天每个时辰按分钟计，带有此特征的时间所占比例（按符合命例的男女比例）："
     "若出生只随历法，应有的占比"},
    {"历法p", "符合命例的数目对历法期望的精确二项检验：小则不只是历法使然"},
    {"对照组",
     "随机对照组（每个出生取一位符合者的年、另一位的月日、第三位的时间）中此特征的平均占比，"
     "括号里是 95% 的对照组所在的范围"},
    {"对照p", "对照组离其均值至少与符合命例一样远的比例（加 1 校正）"},
}};

QString probabilityText(double p) {
  // Any p below 1e-4 collapses to one fixed text, so very small values do not print long runs of
  // zeros.
  if (p < 1e-4) return QStringLiteral("<0.0001");
  // Three significant figures: 0.0342 has floor(log10) −2, giving 4 decimals and "0.0342"; 0.5
  // gives −1 and "0.500"; 1 gives "1.00"; values of 1000 and above are clamped to 0 decimals.
  const int decimals = std::max(0, 2 - static_cast<int>(std::floor(std::log10(p))));
  return QString::number(p, 'f', decimals);
}

QString percentText(double share) {
  // 0.1234 becomes "12.3%".
  return QString::number(share * 100, 'f', 1) + QLatin1Char('%');
}

QString liftText(double lift) { return QString::number(lift, 'f', 2); }

QString ratioText(double ratio) {
  // With 'g' and three figures, 2.456 gives "2.46"; large values switch to exponent form, for
  // example 1234 gives "1.23e+03".
  if (std::isnan(ratio)) return {};
  if (std::isinf(ratio)) return QStringLiteral("∞");
  return QString::number(ratio, 'g', 3);
}

namespace {

QString rangeText(double low, double high) {
  // If either bound is NaN the range is empty; an infinite upper bound shows as ∞ through
  // ratioText.
  if (std::isnan(low) || std::isnan(high)) return {};
  return ratioText(low) + QStringLiteral("–") + ratioText(high);
}

QString estimateText(const Estimate& e) {
  if (std::isnan(e.value)) return {};
  const QString range = rangeText(e.low, e.high);
  // An estimate with a known interval reads like "2.1 (1.48–2.96)"; without one, only the value is
  // shown.
  return ratioText(e.value) + (range.isEmpty() ? QString() : QStringLiteral(" (") + range + ')');
}

QString controlsText(const ControlColumns& c) {
  // Only the upper bound carries a % sign: mean 0.123, low 0.08 and high 0.151 give "12.3%
  // (8.0–15.1%)".
  return percentText(c.mean) + QStringLiteral(" (") + QString::number(c.low * 100, 'f', 1) +
         QStringLiteral("–") + percentText(c.high) + ')';
}

// Empty cells sort below every number.
QVariant orEmpty(bool present, double value) { return present ? QVariant(value) : QVariant(-1.0); }

}  // namespace

QString statsCellText(const FeatureStat& s, int column) {
  switch (column) {
    case kFeatureColumn:
      return toQString(s.feature);
    case kMatchesWithColumn:
      return QString::number(s.k);
    case kCollectionWithColumn:
      return QString::number(s.K);
    case kShareColumn:
      return percentText(s.share);
    case kBaseShareColumn:
      return percentText(s.baseShare);
    case kLiftColumn:
      return liftText(s.lift);
    case kPColumn:
      return probabilityText(s.p);
    case kQColumn:
      // A forced feature shows no q, though its sort value still uses s.q.
      return s.forced ? QString() : probabilityText(s.q);
    case kOddsRatioColumn:
      return estimateText(s.oddsRatio);
    case kLiftRangeColumn:
      return rangeText(s.liftLow, s.liftHigh);
    case kCalendarShareColumn:
      return s.calendar ? percentText(s.calendar->share) : QString();
    case kCalendarPColumn:
      return s.calendar ? probabilityText(s.calendar->p) : QString();
    case kControlsColumn:
      return s.controls ? controlsText(*s.controls) : QString();
    // The default branch covers kControlsPColumn and any column index past it.
    default:
      return s.controls ? probabilityText(s.controls->p) : QString();
  }
}

QVariant statsSortValue(const FeatureStat& s, int column) {
  switch (column) {
    case kFeatureColumn:
      return toQString(s.feature);
    case kMatchesWithColumn:
      return QVariant::fromValue<qulonglong>(s.k);
    case kCollectionWithColumn:
      return QVariant::fromValue<qulonglong>(s.K);
    case kShareColumn:
      return s.share;
    case kBaseShareColumn:
      return s.baseShare;
    case kLiftColumn:
      return s.lift;
    case kPColumn:
      return s.p;
    case kQColumn:
      return s.q;
    case kOddsRatioColumn:
      // A NaN estimate sorts as −1 instead of NaN, which would make comparisons inconsistent.
      return orEmpty(!std::isnan(s.oddsRatio.value), s.oddsRatio.value);
    case kLiftRangeColumn:
      return orEmpty(!std::isnan(s.liftLow), s.liftLow);
    case kCalendarShareColumn:
      // When the calendar is absent the 0 passed here is never used; orEmpty returns −1.
      return orEmpty(s.calendar.has_value(), s.calendar ? s.calendar->share : 0);
    case kCalendarPColumn:
      return orEmpty(s.calendar.has_value(), s.calendar ? s.calendar->p : 0);
    case kControlsColumn:
      return orEmpty(s.controls.has_value(), s.controls ? s.controls->mean : 0);
    default:
      return orEmpty(s.controls.has_value(), s.controls ? s.controls->p : 0);
  }
}

}  // namespace bazi::ui
