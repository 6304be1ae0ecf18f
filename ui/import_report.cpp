#include "import_report.h"

#include <QStringList>

#include "live_count.h"

namespace bazi::ui {
namespace {

QString problemText(const RowProblem& problem) {
  switch (problem.kind) {
    case RowProblem::Kind::FieldCount:
      return QStringLiteral("第 %1 行：%2 列，应为 26 列").arg(problem.line).arg(problem.fields);
    case RowProblem::Kind::NoBirth:
      return QStringLiteral("第 %1 行：没有阳历生日").arg(problem.line);
    case RowProblem::Kind::UnreadableBirth:
      break;
  }
  return QStringLiteral("第 %1 行：阳历生日无法识别（%2）")
      .arg(problem.line)
      .arg(QString::fromUtf8(problem.why));
}

void listRows(QStringList& lines, const QString& heading, const std::vector<RowProblem>& rows) {
  if (rows.empty()) return;
  lines.append(heading.arg(groupedNumber(rows.size())));
  for (size_t i = 0; i < rows.size() && i < kListedRows; ++i) {
    lines.append(QStringLiteral("  ") + problemText(rows[i]));
  }
  if (rows.size() > kListedRows) {
    lines.append(QStringLiteral("  另有 %1 行未列出。").arg(groupedNumber(rows.size() - kListedRows)));
  }
}

}  // namespace

QString importReportText(const SheetReport& report, const QString& collection) {
  QStringList lines{QStringLiteral("已导入 %1 条命例到“%2”，其中 %3 条按阳历生日排出了八字。")
                        .arg(groupedNumber(report.imported), collection,
                             groupedNumber(report.castCharts))};
  listRows(lines, QStringLiteral("未导入 %1 行（列数不对，改正后可再导入这些行）："),
           report.refusedRows);
  listRows(lines, QStringLiteral("%1 行没有排出八字（照原样导入，八字为空）："), report.uncastRows);
  return lines.join(QLatin1Char('\n'));
}

}  // namespace bazi::ui
