/*
 * Turns the workbench's check results into column titles, table cells and summary lines for the
 * statistics page. The strata helpers map a combo-box index onto either a birth detail or a record
 * column. The cell builders append to a row's item list in the order checkColumnTitles names the
 * columns, so callers must call them in that order, and only for the checks whose titles they
 * added. Each cell also carries a number under kStatsSortRole, so the table sorts on values, with
 * placeholder numbers for missing values.
 */
#include "stats/finding_checks.h"

#include <QColor>
#include <QComboBox>
#include <QStandardItem>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "ports/qt_text.h"
#include "records/birth_details.h"
#include "records/chart_record.h"
#include "stats/sensitivity.h"
#include "stats/stats_cells.h"
#include "stats/stats_csv.h"

namespace bazi::ui {
namespace {

// The birth details 分层 offers, before the record's columns.
constexpr DetailField kStrataDetails[] = {kGradeDetail, kPrecisionDetail};

// The columns a confirmation adds after the table's own.
constexpr int kConfirmationColumnCount = 5;
// The fifth title is the repeat column; addConfirmationCells fills cells[4] for it.
constexpr const char* kConfirmationTitles[kConfirmationColumnCount] = {"验证提升", "验证p", "验证q",
                                                                       "验证结果", "重复验证"};

// The line of a confirmation or a rerun (`what`) that is not done.
QString followUpText(FollowUp phase, const QString& what, const std::string& failure) {
  // Only the three unfinished phases produce text; any other phase yields an empty string, so
  // before a run the summary line stays empty.
  switch (phase) {
    case FollowUp::Counting:
      return what + QStringLiteral("中。。。");
    case FollowUp::Failed:
      // The failure text is decoded as local 8-bit, unlike logFailure below, which is read as
      // UTF-8.
      return what + QStringLiteral("失败：") + QString::fromLocal8Bit(failure);
    case FollowUp::Cancelled:
      return what + QStringLiteral("已取消。");
    default:
      return {};
  }
}

}  // namespace

void addStrataItems(QComboBox& box) {
  box.addItem(QStringLiteral("不分层"));
  // Order matters: chooseStrata subtracts one for 不分层 and then the count of kStrataDetails to find
  // the column index.
  for (const DetailField detail : kStrataDetails) box.addItem(toQString(DetailTitles[detail]));
  for (std::string_view title : ColumnTitles) box.addItem(toQString(title));
}

void chooseStrata(int index, StatisticsChoices& choices) {
  // Worked indices: 0 leaves choices untouched; 1 picks kGradeDetail; 2 picks kPrecisionDetail; 3
  // sets strataField 0, the record's first column.
  const int strata = index - 1;  // -1: 不分层
  const int details = static_cast<int>(std::size(kStrataDetails));
  if (strata >= 0 && strata < details) {
    choices.strataDetail = kStrataDetails[strata];
  } else if (strata >= details) {
    choices.strataField = strata - details;
  }
}

// The order here must match the order in which the add*Cells functions are called for a row.
QStringList checkColumnTitles(bool strata, bool confirmed, bool rerun) {
  QStringList added;
  if (strata) {
    added << QStringLiteral("MH比值比") << QStringLiteral("MH下限") << QStringLiteral("MH上限")
          << QStringLiteral("异质p");
  }
  if (confirmed) {
    for (const char* title : kConfirmationTitles) added << QString::fromUtf8(title);
  }
  if (rerun) {
    // The overall 稳健性 column comes before the per-rerun ones, because addSensitivityCells prepends
    // it.
    added << QStringLiteral("稳健性");
    for (std::string_view title : kSensitivityColumnTitles) {
      added << QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
    }
  }
  return added;
}

void addStrataCells(const StrataReport& strata, const FeatureStat& stat,
                    QList<QStandardItem*>& items) {
  const PooledOdds pooled = strata.pooledOf(stat.feature);
  const std::vector<std::string> cells = pooledOddsCells(pooled);
  // The loop pairs text c with values[c]; these four values follow the title order MH比值比, MH下限,
  // MH上限, 异质p.
  const double values[] = {pooled.oddsRatio, pooled.low, pooled.high, pooled.breslowDayP};
  for (size_t c = 0; c < cells.size(); ++c) {
    // pooledOddsCells writes an unbounded value as "inf"; the table shows it as ∞.
    auto* item = new QStandardItem(cells[c] == "inf" ? QStringLiteral("∞")
                                                     : QString::fromStdString(cells[c]));
    // NaN sorts as 1e300, above any real ratio or p, so undefined cells gather at the end of an
    // ascending sort.
    item->setData(std::isnan(values[c]) ? 1e300 : values[c], kStatsSortRole);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    items << item;
  }
}

void addConfirmationCells(const ConfirmationShown& shown, const FeatureStat& stat,
                          QList<QStandardItem*>& items) {
  // Defaults for a feature that is not marked: five empty cells, each sorting as 2.0.
  QStringList cells(kConfirmationColumnCount);
  QList<double> sortValues(kConfirmationColumnCount, 2.0);
  for (const Confirmation& c : shown.rows) {
    // The loop does not stop at a match, so if two rows share a feature the later one wins.
    if (c.feature != stat.feature) continue;
    cells = {liftText(c.validation.lift), probabilityText(c.p), probabilityText(c.q),
             c.confirmed ? QStringLiteral("已验证") : QStringLiteral("未验证"), QString()};
    // Verdict sorts 0 for confirmed and 1 for not; the repeat column sorts 1 unless an earlier
    // result is found below.
    sortValues = {c.validation.lift, c.p, c.q, c.confirmed ? 0.0 : 1.0, 1.0};
    // Earlier results are keyed by the feature's UTF-8 text, not its GBK bytes, so the key is
    // converted the same way here as in confirmationText.
    const auto earlier = shown.earlier.find(toQString(c.feature).toStdString());
    if (earlier != shown.earlier.end()) {
      const EarlierResult& first = earlier->second;
      cells[4] = QStringLiteral("重复验证：先前%1，q %2（%3）")
                     .arg(first.confirmed ? QStringLiteral("已验证") : QStringLiteral("未验证"),
                          probabilityText(first.q), QString::fromStdString(first.time));
      sortValues[4] = 0.0;
    }
  }
  for (int c = 0; c < kConfirmationColumnCount; ++c) {
    auto* item = new QStandardItem(cells[c]);
    item->setData(sortValues[c], kStatsSortRole);
    // The first three cells (lift, p, q) are numbers; the verdict and repeat texts stay
    // left-aligned.
    if (c < 3) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    items << item;
  }
}

void addSensitivityCells(const Sensitivity& reruns, const FeatureStat& stat,
                         QList<QStandardItem*>& items) {
  QStringList cells;
  bool judged = false;
  bool unstable = false;
  // There is one cell per rerun, in index order 0 to kRerunCount−1, after which the overall cell
  // is prepended.
  for (size_t r = 0; r < kRerunCount; ++r) {
    const Robustness verdict = reruns.verdictOf(Rerun(r), stat.feature);
    judged = judged || verdict != Robustness::None;
    unstable = unstable || verdict == Robustness::Unstable;
    cells << toQString(robustnessText(verdict));
  }
  // Example: verdicts None, Stable, None, None, None give 稳; a single Unstable gives 不稳; all None
  // gives an empty cell.
  cells.prepend(unstable ? QStringLiteral("不稳") : judged ? QStringLiteral("稳") : QString());
  for (int c = 0; c < cells.size(); ++c) {
    auto* item = new QStandardItem(cells[c]);
    // Sort keys are 0 for 不稳, 1 for any other text and 2 for empty, so an ascending sort brings
    // unstable rows first.
    item->setData(cells[c] == QStringLiteral("不稳") ? 0
                  : cells[c].isEmpty()               ? 2
                                                     : 1,
                  kStatsSortRole);
    items << item;
  }
  if (unstable) {
    // items[kFeatureColumn] must already exist, so this function runs after the table's own cells
    // are added.
    items[kFeatureColumn]->setForeground(QColor(0xb0, 0, 0));
    items[kFeatureColumn]->setToolTip(QStringLiteral("不稳：在某种别的读法下方向变了或不再显著"));
  }
}

QString strataText(const QString& field, const std::optional<StrataReport>& strata) {
  // An absent report means the statistics were set against a second group, where no strata apply.
  if (!strata) return QStringLiteral("对比两组时不分层。");
  QStringList parts;
  for (const Stratum& stratum : strata->strata) {
    // Each stratum is shown as its text with matches over charts, for example “A” 12/340.
    parts << QStringLiteral("“%1” %2/%3")
                 .arg(toQString(stratum.text))
                 .arg(stratum.matches)
                 .arg(stratum.charts);
  }
  return QStringLiteral("按%1分层（符合/命例）：").arg(field) + parts.join(QStringLiteral("；")) +
         QStringLiteral("。表末四列：各层合成的比值比、95% 区间和 Breslow–Day p");
}

QString confirmationText(const ConfirmationShown& shown) {
  QString text = followUpText(shown.phase, QStringLiteral("验证"), shown.failure);
  if (shown.phase != FollowUp::Done) return text;
  // This counts only rows the validation confirmed; the total shown beside it is every marked
  // feature.
  const auto confirmedCount = std::count_if(shown.rows.begin(), shown.rows.end(),
                                            [](const Confirmation& c) { return c.confirmed; });
  text = QStringLiteral("验证半库：%1 项特征中 %2 项已验证（q < 0.05，方向与探索相同）")
             .arg(shown.rows.size())
             .arg(confirmedCount);
  size_t repeats = 0;
  // Rows whose feature appears among the earlier results are counted, with the same UTF-8 key as
  // addConfirmationCells.
  for (const Confirmation& c : shown.rows) {
    repeats += shown.earlier.count(toQString(c.feature).toStdString());
  }
  if (repeats > 0) {
    text += QStringLiteral("；其中 %1 项以同样的条件验证过（重复验证：同一批命例，不是新的检验）")
                .arg(repeats);
  }
  // A failure to log is appended to the line without changing the verdicts.
  if (!shown.logFailure.empty()) {
    text += QStringLiteral("；这次验证没能记入统计日志（") +
            QString::fromStdString(shown.logFailure) + QStringLiteral("）");
  }
  return text;
}

QString sensitivityText(const SensitivityShown& shown) {
  // The names are indexed by rerun, in the same order as shown.reruns.reruns, and there must be
  // kRerunCount of them.
  static const char* const kRerunNames[kRerunCount] = {"子时另一规则", "去掉近交界的出生",
                                                       "只要 AA、A 级", "去掉三柱命例", "真太阳时"};
  QString text = followUpText(shown.phase, QStringLiteral("重跑"), shown.failure);
  if (shown.phase != FollowUp::Done) return text;
  QStringList parts;
  for (size_t r = 0; r < kRerunCount; ++r) {
    const RerunOutcome& rerun = shown.reruns.reruns[r];
    parts
        << QString::fromUtf8(kRerunNames[r]) +
               (rerun.judged
                    ? QStringLiteral("：%1 个符合，%2 个命例").arg(rerun.matches).arg(rerun.charts)
                    : QStringLiteral("：无从重跑，") + toQString(rerun.why));
  }
  text = QStringLiteral("重跑（%1 项特征，q 只在它们之间校正）：").arg(shown.rows.size()) +
         parts.join(QStringLiteral("；"));
  if (!shown.logFailure.empty()) {
    text += QStringLiteral("；这次重跑没能记入统计日志（") +
            QString::fromStdString(shown.logFailure) + QStringLiteral("）");
  }
  return text;
}

}  // namespace bazi::ui
