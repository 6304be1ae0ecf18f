#include "app/dialog_places.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

namespace bazi::ui {
namespace {

QSettings store() { return QSettings(QStringLiteral("Yalvik"), QStringLiteral("bazi-query")); }

// The keys of earlier versions stay: a folder kept then is kept now.
QString keyOf(FileKind kind) {
  switch (kind) {
    case FileKind::Collection:
      return QStringLiteral("folders/load");
    case FileKind::Conditions:
      return QStringLiteral("folders/conditions");
    case FileKind::Spreadsheet:
      return QStringLiteral("folders/import");
    case FileKind::ResultsCsv:
      return QStringLiteral("folders/export");
    case FileKind::StatsCsv:
      return QStringLiteral("folders/stats");
    case FileKind::ChartPdf:
      break;
  }
  return QStringLiteral("folders/pdf");
}

const QString kLastExportKey = QStringLiteral("folders/lastExport");

bool isExport(FileKind kind) {
  return kind == FileKind::ResultsCsv || kind == FileKind::StatsCsv || kind == FileKind::ChartPdf;
}

QString keptFolder(const QString& key) {
  const QString folder = store().value(key).toString();
  return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

}  // namespace

QString dialogFolder(FileKind kind, const QString& fallback) {
  if (QString kept = keptFolder(keyOf(kind)); !kept.isEmpty()) return kept;
  if (!fallback.isEmpty()) return fallback;
  if (QString exported = keptFolder(kLastExportKey); !exported.isEmpty()) return exported;
  return documentsFolder();
}

QString dialogStart(FileKind kind, const QString& name, const QString& fallback) {
  return QDir(dialogFolder(kind, fallback)).filePath(name);
}

void rememberDialogChoice(FileKind kind, const QString& chosenFile) {
  if (chosenFile.isEmpty()) return;
  const QString folder = QFileInfo(chosenFile).absolutePath();
  QSettings settings = store();
  settings.setValue(keyOf(kind), folder);
  if (isExport(kind)) settings.setValue(kLastExportKey, folder);
}

QString timedName(const QString& stem, const QString& suffix) {
  return stem + QLatin1Char('-') +
         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmm")) + QLatin1Char('.') +
         suffix;
}

QString fileNameOf(const QString& text) {
  QString name = text.trimmed();
  name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]")),
               QStringLiteral("_"));
  return name;
}

QString documentsFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

}  // namespace bazi::ui
