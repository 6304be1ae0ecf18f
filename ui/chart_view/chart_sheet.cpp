/*
 * Builds a ChartSheet from a record, its reading, a second reading and optional luck, and works
 * out which branch ten gods differ between the two readings. sheetOf stores the second reading's
 * ten god only for pillars where it differs, so an empty entry means no difference.
 * branchTenGodShown and branchPolarityNote read those entries to add a mark after a differing ten
 * god and to list the alternatives under the note.
 */
#include "chart_view/chart_sheet.h"

#include <QStringList>

#include "chart_view/pillar_titles.h"
#include "ports/qt_text.h"

namespace bazi::ui {

ChartSheet sheetOf(ChartRecord record, ChartReading reading, const ChartReading& other,
                   std::optional<LuckReading> luck, bool yinYangSwap) {
  ChartSheet sheet{std::move(record), std::move(reading), std::move(luck), yinYangSwap, {}, {}};
  // If either reading is unreadable, no comparison is made and every entry stays empty, so no ten
  // god is marked.
  if (!sheet.reading.readable || !other.readable) return sheet;
  for (size_t p = 0; p < sheet.otherBranchTenGods.size(); ++p) {
    const std::string& shown = sheet.reading.pillars[p].branch.tenGod;
    const std::string& otherWay = other.pillars[p].branch.tenGod;
    // Only differing ten gods are stored. For example, if one reading shows 正财 and the other 偏财,
    // this pillar's entry becomes 偏财.
    if (otherWay != shown) sheet.otherBranchTenGods[p] = otherWay;
  }
  return sheet;
}

bool branchTenGodSwaps(const ChartSheet& sheet, int pillar) {
  return !sheet.otherBranchTenGods[static_cast<size_t>(pillar)].empty();
}

QString branchTenGodShown(const ChartSheet& sheet, int pillar) {
  const QString tenGod =
      toQString(sheet.reading.pillars[static_cast<size_t>(pillar)].branch.tenGod);
  return branchTenGodSwaps(sheet, pillar) ? tenGod + QString::fromUtf8(kSwapMark) : tenGod;
}

QString branchPolarityNote(const ChartSheet& sheet) {
  if (!sheet.reading.readable) return {};
  // The first sentence names the polarity rule that was used, chosen by yinYangSwap.
  QString note = sheet.yinYangSwap ? QStringLiteral(
                                         "地支十神按所藏本气的阴阳排（已勾选“亥子巳午阴阳置换”："
                                         "子、午为阴，巳、亥为阳）。")
                                   : QStringLiteral(
                                         "地支十神按地支本身的阴阳排（未勾选“亥子巳午阴阳置换”："
                                         "子、午为阳，巳、亥为阴），不按所藏本气。");
  QStringList changed;
  const QStringList pillars = pillarTitles();
  for (int p = 0; p < 4; ++p) {
    if (!branchTenGodSwaps(sheet, p)) continue;
    changed << pillars[p] + QLatin1Char(' ') +
                   toQString(sheet.reading.pillars[static_cast<size_t>(p)].branch.character) +
                   QLatin1Char(' ') + toQString(sheet.otherBranchTenGods[static_cast<size_t>(p)]);
  }
  if (!changed.isEmpty()) {
    // After the swap mark, each pillar with a differing ten god is listed with its branch and the
    // ten god it would show under the other setting. Nothing is appended when no pillar differs.
    note += QString::fromUtf8(kSwapMark) +
            (sheet.yinYangSwap ? QStringLiteral("不勾选时为：") : QStringLiteral("勾选后为：")) +
            changed.join(QStringLiteral("，")) + QStringLiteral("。");
  }
  return note;
}

}  // namespace bazi::ui
