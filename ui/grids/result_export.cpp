/*
 * Asks for a save path, remembers the choice, adds ".csv" to a bare name, and writes the result
 * table as CSV there. A write failure shows an error message and returns an empty path.
 */
#include "grids/result_export.h"

#include <QDir>
#include <QFileInfo>
#include <filesystem>
#include <fstream>

#include "app/dialog_places.h"
#include "ports/qt_text.h"
#include "records/table_csv.h"

namespace bazi::ui {
namespace {

// Written beside the target and renamed over it, so a failed export never
// leaves half a file under the chosen name.
bool writeCsv(const ResultTable& results, const DetailsOfRecord& details, const QString& path) {
  const std::filesystem::path target(toNativePath(path));
  std::filesystem::path partial = target;
  // .part is appended to the whole name, so 结果.csv is first written as 结果.csv.part.
  partial += ".part";
  bool written = false;
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    // The stream closes at the end of this block, before the rename touches the file.
    written = out && writeTableCsv(results, out, details);
  }
  std::error_code error;
  if (written) std::filesystem::rename(partial, target, error);
  // A failed write or rename removes the partial file; the remove reuses error, and its outcome
  // does not change the result.
  if (!written || error) {
    std::filesystem::remove(partial, error);
    return false;
  }
  return true;
}

}  // namespace

QString exportResults(const ResultTable& results, FileDialogs& dialogs, MessagePort& messages,
                      const DetailsOfRecord& details) {
  QString path = dialogs.saveFileName(
      QStringLiteral("导出结果"),
      dialogStart(FileKind::ResultsCsv,
                  timedName(QStringLiteral("查询结果"), QStringLiteral("csv"))),
      QStringLiteral("CSV 表格 (*.csv)"), QStringLiteral("csv"));
  if (path.isEmpty()) return {};
  rememberDialogChoice(FileKind::ResultsCsv, path);
  // The suffix is added after the choice is remembered, so what is remembered is the path as
  // typed.
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".csv");
  if (!writeCsv(results, details, path)) {
    messages.showMessage(toGbk(QStringLiteral("无法写入文件：") + QDir::toNativeSeparators(path)),
                         MessageKind::Error, true);
    return {};
  }
  return path;
}

}  // namespace bazi::ui
