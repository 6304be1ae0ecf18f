#include "ports/qt_ports.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <QUrl>

#include "app/dialog_places.h"
#include "install_layout.h"
#include "ports/qt_text.h"
#include "records/load.h"

namespace bazi::ui {

RecordsHomeFacts recordsHomeFacts(const QString& programFolder) {
  const QString shared = QDir(programFolder).filePath(QString::fromUtf8(install::kDataFolder));
  const QString samples = QDir::cleanPath(fromNativePath(recordsFolder(toNativePath(shared))));
  return {toNativePath(programFolder), QFileInfo(programFolder).isWritable(),
          QFileInfo(samples).isDir() ? toNativePath(samples) : std::string(),
          toNativePath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))};
}

std::string ApplicationFolder::programFolder() {
  return toNativePath(QCoreApplication::applicationDirPath());
}

const RecordsHome& ApplicationFolder::home() {
  if (!home_) home_ = chooseRecordsHome(recordsHomeFacts(QCoreApplication::applicationDirPath()));
  return *home_;
}

std::string ApplicationFolder::recordsHome() { return home().home; }

std::string ApplicationFolder::prepareRecordsFolder() {
  if (home().samples.empty()) return {};
  return makeRecordsFolder(recordsFolder(home().home), home().samples);
}

QString qtFileFilter(std::string_view filter) {
  const QStringList parts = toQString(filter).split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString& description = parts[i];
    const QString& pattern = parts[i + 1];
    filters.append(description.contains(pattern)
                       ? description
                       : description + QStringLiteral(" (") + pattern + QLatin1Char(')'));
  }
  return filters.join(QStringLiteral(";;"));
}

std::vector<std::string> DialogFileChooser::chooseFiles(std::string_view filter,
                                                        const std::string& initialFolder) {
  // The folder of the last load, while it exists, rather than the default one.
  const QString folder = dialogFolder(FileKind::Collection, fromNativePath(initialFolder));
  const QStringList chosen =
      QFileDialog::getOpenFileNames(owner_, QString(), folder, qtFileFilter(filter));
  if (!chosen.isEmpty()) rememberDialogChoice(FileKind::Collection, chosen.constFirst());
  std::vector<std::string> paths;
  paths.reserve(chosen.size());
  for (const QString& path : chosen) paths.push_back(toNativePath(path));
  return paths;
}

std::unique_ptr<MessageBox> MessageBoxes::makeBox(std::string_view text, MessageKind kind,
                                                  bool ownedByMainWindow) const {
  const MessageStyle style = messageStyle(kind);
  QWidget* owner = ownedByMainWindow ? mainWindow_.data() : nullptr;
  return std::make_unique<MessageBox>(style.icon, style.title, toQString(text), owner);
}

void MessageBoxes::showMessage(std::string_view text, MessageKind kind, bool ownedByMainWindow) {
  makeBox(text, kind, ownedByMainWindow)->exec();
}

MessageStyle messageStyle(MessageKind kind) {
  switch (kind) {
    case MessageKind::Notice:
      return {QMessageBox::Information, QStringLiteral("信息：")};
    case MessageKind::Warning:
      return {QMessageBox::Warning, QStringLiteral("警告：")};
    case MessageKind::Error:
      break;
  }
  return {QMessageBox::Critical, QStringLiteral("错误：")};
}

void DesktopBrowser::open(const std::string& address) {
  QDesktopServices::openUrl(QUrl::fromEncoded(QByteArray::fromStdString(address)));
}

}  // namespace bazi::ui
