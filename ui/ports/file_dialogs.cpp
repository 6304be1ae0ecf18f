#include "ports/file_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>

namespace bazi::ui {

QString QtFileDialogs::openFileName(const QString& caption, const QString& folder,
                                    const QString& filter) {
  return QFileDialog::getOpenFileName(owner_, caption, folder, filter);
}

QString QtFileDialogs::saveFileName(const QString& caption, const QString& folder,
                                    const QString& filter, const QString& suffix) {
  // A folder given as the start would stand in the name box ("Documents").
  const bool isFolder = QFileInfo(folder).isDir();
  QFileDialog dialog(owner_, caption, isFolder ? folder : QFileInfo(folder).absolutePath(), filter);
  if (!isFolder) dialog.selectFile(QFileInfo(folder).fileName());
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(suffix);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

}  // namespace bazi::ui
