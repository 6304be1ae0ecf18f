#include "stats/stats_cells.h"

#include <algorithm>
#include <cmath>

#include "ports/qt_text.h"

namespace bazi::ui {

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
}};

QString probabilityText(double p) {
  if (p < 1e-4) return QStringLiteral("<0.0001");
  const int decimals = std::max(0, 2 - static_cast<int>(std::floor(std::log10(p))));
  return QString::number(p, 'f', decimals);
}

QString percentText(double share) {
  return QString::number(share * 100, 'f', 1) + QLatin1Char('%');
}

QString liftText(double lift) { return QString::number(lift, 'f', 2); }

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
    default:
      return probabilityText(s.q);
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
    default:
      return s.q;
  }
}

}  // namespace bazi::ui
