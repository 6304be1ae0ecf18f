#include "app/bundled_pages.h"

#include <QDir>
#include <QFileInfo>

#include "install_layout.h"
#include "ports/qt_text.h"

namespace bazi::ui {

QString pagesFolder(const QString& programFolder) {
  const QDir program(programFolder);
  const QString beside = program.filePath(QStringLiteral("pages"));
  const QString installed = QDir::cleanPath(
      program.filePath(QString::fromUtf8(install::kDataFolder) + QStringLiteral("/pages")));
  return QFileInfo(beside).isDir() || !QFileInfo(installed).isDir() ? beside : installed;
}

BundledPages::BundledPages(const std::string& programFolder)
    : folder_(pagesFolder(fromNativePath(programFolder))) {}

QUrl BundledPages::page(const char* fileName) const {
  return QUrl::fromLocalFile(QDir(folder_).filePath(QString::fromUtf8(fileName)));
}

}  // namespace bazi::ui
