/*
 * Builds the window's text for an import. importReportText opens with a line of counts and adds
 * one group for each list of issues: a heading with the count, each listed issue indented, and a
 * closing line for issues that were counted but not listed; groups with no issues are left out.
 * sheetProblemText gives the single sentence for a spreadsheet that was refused as a whole.
 */
#include "collection/import_report.h"

#include <QStringList>

#include "ports/qt_text.h"
#include "text/shown_text.h"
#include "widgets/number_text.h"

namespace bazi::ui {
namespace {

QString issueText(const RowIssue& issue) {
  switch (issue.kind) {
    case RowIssueKind::FieldCount:
      return QStringLiteral("第 %1 行：%2 列，应为 %3 列")
          .arg(issue.line)
          .arg(issue.fields)
          .arg(issue.field == 0 ? kFieldCount : issue.field);
    case RowIssueKind::BadDetail:
      return QStringLiteral("第 %1 行：第 %2 列（%3）“%4”不合格式")
          .arg(issue.line)
          .arg(issue.field)
          .arg(QString::fromUtf8(issue.cast), QString::fromUtf8(shown::text(issue.text)));
    case RowIssueKind::Encoding:
      return QStringLiteral("第 %1 行：第 %2 列的字节不是 %3 编码（文件其余部分是 %3）")
          .arg(issue.line)
          .arg(issue.field)
          .arg(QString::fromUtf8(issue.text));
    case RowIssueKind::NulCharacter:
      return QStringLiteral("第 %1 行：第 %2 列含有空字符（NUL）").arg(issue.line).arg(issue.field);
    case RowIssueKind::NotFourPillars:
      return QStringLiteral("第 %1 行：八字“%2”不是四柱干支（照原样导入）")
          .arg(issue.line)
          .arg(QString::fromUtf8(issue.text));
    case RowIssueKind::DisagreesWithBirth:
      // nearBoundary adds a note that both charts may be right because the birth time lies near a
      // boundary.
      return QStringLiteral("第 %1 行：八字“%2”，按阳历生日排出的是“%3”%4")
          .arg(issue.line)
          .arg(QString::fromUtf8(issue.text), QString::fromUtf8(issue.cast),
               issue.nearBoundary ? QStringLiteral("（生时在交界附近，两者都有可能）") : QString());
    case RowIssueKind::SummerTime:
      return QStringLiteral("第 %1 行：阳历生日 %2")
          .arg(issue.line)
          .arg(QString::fromUtf8(issue.text));
    // NotFilled, and any kind without a case, falls to the text after the switch: no chart was
    // cast, and the row went in as it was.
    case RowIssueKind::NotFilled:
      break;
  }
  return QStringLiteral("第 %1 行：没有排出八字（%2），照原样导入")
      .arg(issue.line)
      .arg(QString::fromUtf8(issue.text));
}

void listIssues(QStringList& lines, const QString& heading, const RowIssues& issues) {
  // The heading's %1 receives the grouped count. Issues counted beyond those listed are summed
  // into one line: with 130 counted and 100 listed it reads 另有 30 行未列出。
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
  // The groups follow in a fixed order (refused rows, warnings, disagreeing charts, summer time)
  // and all lines are joined with newlines.
  QStringList lines{
      QStringLiteral("已导入 %1 条命例到“%2”，其中 %3 条按阳历生日排出了八字。")
          .arg(groupedNumber(report.records), collection, groupedNumber(report.filledCharts))};
  listIssues(lines, QStringLiteral("未导入 %1 行（改正后可再导入这些行）："), report.bad);
  listIssues(lines, QStringLiteral("%1 行导入了，但请核对："), report.warnings);
  listIssues(lines, QStringLiteral("%1 行的八字与按阳历生日排出的不同（照原样导入，请核对）："),
             report.disagreeing);
  listIssues(lines,
             QStringLiteral("%1 行的阳历生日在夏令时期间（1986—1991 年，钟表比北京时间快一小时），"
                            "八字按钟表时间排出，请核对时柱："),
             report.summerTime);
  return lines.join(QLatin1Char('\n'));
}

QString sheetProblemText(const ChartImportError& error) {
  switch (error.problem()) {
    case SheetProblem::Utf16:
      return QStringLiteral("文件是 UTF-16 编码；请另存为 UTF-8 或 GB18030 编码的 CSV");
    case SheetProblem::NoTitleRow:
      return QStringLiteral("文件里没有标题行");
    case SheetProblem::TitleFields:
      return QStringLiteral("第 %1 行（标题行）有 %2 列，应为 26 列")
          .arg(error.line())
          .arg(error.number());
    case SheetProblem::WrongTitle:
      // error.number() is the column counted from 1, so the expected title is ColumnTitles[number
      // − 1]; column 3 is checked against ColumnTitles[2].
      return QStringLiteral("第 %1 行：第 %2 列的标题是“%3”，应为“%4”")
          .arg(error.line())
          .arg(error.number())
          .arg(QString::fromUtf8(shown::text(error.text())),
               toQString(ColumnTitles[error.number() - 1]));
    case SheetProblem::QuoteNotClosed:
      return QStringLiteral("第 %1 行起的引号没有闭合").arg(error.line());
    case SheetProblem::ExtraColumn:
      return QStringLiteral(
                 "第 %1 行：第 %2 列的标题是“%3”；26 列之后只能是出生资料各一列："
                 "出生地、经度、纬度、时区、时间精度、资料来源")
          .arg(error.line())
          .arg(error.number())
          .arg(QString::fromUtf8(shown::text(error.text())));
    case SheetProblem::TextAfterQuote:
      // TextAfterQuote falls through to the sentence after the switch.
      break;
  }
  return QStringLiteral("第 %1 行：引号闭合之后还有文字").arg(error.line());
}

}  // namespace bazi::ui
