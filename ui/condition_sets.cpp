#include "condition_sets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "conditions/condition_file.h"
#include "qt_text.h"
#include "records/load.h"
#include "window_settings.h"

namespace bazi::ui {
namespace {

const QString kFolderKey = QStringLiteral("conditions");
// A conditions file is a few kilobytes; anything far larger is no such file.
constexpr qint64 kLargestFile = 1 << 20;

QString filter() { return QStringLiteral("条件文件 (*.json)"); }

void showError(MessagePort& messages, const QString& text) {
  messages.showMessage(toGbk(text), MessageKind::Error, true);
}

QString withJsonSuffix(const QString& path) {
  return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".json") : path;
}

bool writeFile(const QString& path, const std::string& text) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(text.data(), static_cast<qint64>(text.size()));
  return file.commit();
}

}  // namespace

QString conditionsFolder(ProgramFolder& folder) {
  // Beside 记录, wherever it lives: an installed program keeps it in the user's data folder.
  QDir records(fromNativePath(recordsFolder(folder.recordsHome())));
  return QDir::cleanPath(records.absoluteFilePath(QStringLiteral("../条件")));
}

void saveConditionSet(const ConditionPanel& panel, FileDialogs& dialogs, MessagePort& messages,
                      const QString& defaultFolder) {
  QDir().mkpath(defaultFolder);  // so the dialog can start in it; failing is harmless
  const QString chosen =
      dialogs.saveFileName(QStringLiteral("保存条件"), rememberedFolder(kFolderKey, defaultFolder),
                           filter(), QStringLiteral("json"));
  if (chosen.isEmpty()) return;
  rememberFolderOf(kFolderKey, chosen);
  const QString path = withJsonSuffix(chosen);
  std::string text;
  try {
    text = writeConditions(panel);
  } catch (const ConditionFileError& e) {
    showError(messages, QStringLiteral("条件无法保存：") + QString::fromUtf8(e.what()));
    return;
  }
  if (!writeFile(path, text)) {
    showError(messages, QStringLiteral("无法写入条件文件：") + QDir::toNativeSeparators(path));
  }
}

bool openConditionSet(ConditionPanel& panel, FileDialogs& dialogs, MessagePort& messages,
                      const QString& defaultFolder) {
  const QString path = dialogs.openFileName(QStringLiteral("打开条件"),
                                            rememberedFolder(kFolderKey, defaultFolder), filter());
  if (path.isEmpty()) return false;
  rememberFolderOf(kFolderKey, path);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestFile) {
    showError(messages, QStringLiteral("无法读取条件文件：") + QDir::toNativeSeparators(path));
    return false;
  }
  const QByteArray bytes = file.readAll();
  try {
    panel = readConditions(std::string_view(bytes.constData(), bytes.size()));
  } catch (const std::exception& e) {  // ConditionFileError names the mistake
    showError(messages, QStringLiteral("条件文件有误，条件未改动：") + QString::fromUtf8(e.what()));
    return false;
  }
  return true;
}

}  // namespace bazi::ui
