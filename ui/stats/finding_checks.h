#pragma once
// How the page "统计" shows the checks of a finding: the strata the
// statistics were split into (分层), the verdicts on the validation half
// (验证) and the reruns under the other readings of the births (稳健性重跑).
// Each adds columns after the table's own, and a line that says what it did
// or why it could not; 分层 offers the birth details 资料来源 and 时间精度
// before the record's columns.
//
// Used from the window's thread only.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "stats/feature_comparison.h"
#include "stats/strata.h"
#include "workbench/match_statistics.h"

class QComboBox;
class QStandardItem;

namespace bazi::ui {

// The role that sorts the table's cells.
inline constexpr int kStatsSortRole = Qt::UserRole + 1;

// Fills the choice 组合框_分层: 不分层, the birth details, the record's columns.
void addStrataItems(QComboBox& box);
// What the item `index` of 组合框_分层 splits by, into `choices`.
void chooseStrata(int index, StatisticsChoices& choices);

// The titles of the columns the checks shown add, in the table's order:
// the strata's, the confirmation's, the reruns'.
QStringList checkColumnTitles(bool strata, bool confirmed, bool rerun);

// The feature's odds ratio pooled over the strata, its interval and the
// Breslow–Day p, as the command line writes them.
void addStrataCells(const StrataReport& strata, const FeatureStat& stat,
                    QList<QStandardItem*>& items);
// The verdict of a marked feature on the validation half, beside its
// exploration (the table's own lift and q); empty for one not marked.
void addConfirmationCells(const ConfirmationShown& shown, const FeatureStat& stat,
                          QList<QStandardItem*>& items);
// 稳健性 ("不稳" when any rerun judged the feature so, the row marked red),
// then each rerun's 稳, 不稳 or nothing.
void addSensitivityCells(const Sensitivity& reruns, const FeatureStat& stat,
                         QList<QStandardItem*>& items);

// The strata split by `field`, each with its matches among its charts; none
// when set against a second group.
QString strataText(const QString& field, const std::optional<StrataReport>& strata);
// What the validation said (its log's failure included); empty before one.
QString confirmationText(const ConfirmationShown& shown);
// What the reruns did (its log's failure included); empty before them.
QString sensitivityText(const SensitivityShown& shown);

}  // namespace bazi::ui
