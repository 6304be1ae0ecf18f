/*
 * Builds a fresh list of the four titles, in year, month, day and hour order, on every call.
 */
#include "chart_view/pillar_titles.h"

namespace bazi::ui {

QStringList pillarTitles() {
  return {QStringLiteral("年柱"), QStringLiteral("月柱"), QStringLiteral("日柱"),
          QStringLiteral("时柱")};
}

}  // namespace bazi::ui
