#include "collection/import_report.h"

#include <QStringList>

#include "ports/qt_text.h"
#include "widgets/number_text.h"

namespace bazi::ui {
namespace {

QString issueText(const RowIssue& issue) {
  switch (issue.kind) {
    case RowIssueKind::FieldCount:
      return QStringLiteral("第 %1 行：%2 列，应为 26 列").arg(issue.line).arg(issue.fields);
    case RowIssueKind::NotFourPillars:
      return QStringLiteral("第 %1 行：八字“%2”不是四柱干支（照原样导入）")
          .arg(issue.line)
          .arg(QString::fromUtf8(issue.text));
    case RowIssueKind::NotFilled:
      break;
  }
  return QStringLiteral("第 %1 行：没有排出八字（%2），照原样导入")
      .arg(issue.line)
      .arg(QString::fromUtf8(issue.text));
}

void listIssues(QStringList& lines, const QString& heading, const RowIssues& issues) {
  if (issues.count() == 0) return;
  lines.append(heading.arg(groupedNumber(issues.count())));
  for (const RowIssue& issue : issues.listed())
    lines.append(QStringLiteral("  ") + issueText(issue));
  if (issues.count() > issues.listed().size()) {
    lines.append(QStringLiteral("  另有 %1 行未列出。")
                     .arg(groupedNumber(issues.count() - issues.listed().size())));
  }
}

}  // namespace

QString importReportText(const ChartImport& report, const QString& collection) {
  QStringList lines{
      QStringLiteral("已导入 %1 条命例到“%2”，其中 %3 条按阳历生日排出了八字。")
          .arg(groupedNumber(report.records), collection, groupedNumber(report.filledCharts))};
  listIssues(lines, QStringLiteral("未导入 %1 行（改正后可再导入这些行）："), report.bad);
  listIssues(lines, QStringLiteral("%1 行导入了，但请核对："), report.warnings);
  return lines.join(QLatin1Char('\n'));
}

}  // namespace bazi::ui
