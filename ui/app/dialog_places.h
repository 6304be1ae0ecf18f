#pragma once
// Where each file dialog of the window starts, and the name it proposes.
// Every kind of file keeps the folder its dialog last chose a file in,
// between runs (QSettings, as window_settings.h keeps the rest), while that
// folder exists. A kind not used yet starts in the folder its caller names
// (the 记录 folder for collections, the conditions folder for conditions);
// an export or an import starts in the folder of the last export of any
// kind, else in the documents folder, else in the home folder. A save dialog
// always proposes a file's name, never a folder's ("Documents").
//
// Usage:
//   const QString start = dialogStart(FileKind::ChartPdf, QStringLiteral("命盘-张三.pdf"));
//   const QString chosen = dialogs.saveFileName(caption, start, filter, suffix);
//   rememberDialogChoice(FileKind::ChartPdf, chosen);
//
// Used from the window's thread only.

#include <QString>

namespace bazi::ui {

enum class FileKind {
  Collection,   // *.edb: 载入数据库…, 新建命例库…
  Conditions,   // 打开条件…, 保存条件…
  Spreadsheet,  // 导入表格…
  ResultsCsv,   // 导出结果…
  StatsCsv,     // 导出统计…
  ChartPdf,     // 导出PDF…
};

// The folder a dialog of `kind` starts in; `fallback` for a kind not used yet
// (none: as above).
QString dialogFolder(FileKind kind, const QString& fallback = {});
// That folder with `name` in it, for a save dialog.
QString dialogStart(FileKind kind, const QString& name, const QString& fallback = {});
// Keeps the folder of `chosenFile` (nothing when the dialog was cancelled).
void rememberDialogChoice(FileKind kind, const QString& chosenFile);

// `stem`, the time and `suffix`: "查询结果-20261213-1530.csv".
QString timedName(const QString& stem, const QString& suffix);
// A name of `text` that every file system takes: the characters a file name
// cannot hold become "_".
QString fileNameOf(const QString& text);
// The user's documents folder when there is one, else the home folder.
QString documentsFolder();

}  // namespace bazi::ui
