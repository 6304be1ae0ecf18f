#include "ports/file_dialogs.h"

#include <QFileDialog>

namespace bazi::ui {

QString QtFileDialogs::openFileName(const QString& caption, const QString& folder,
                                    const QString& filter) {
  return QFileDialog::getOpenFileName(owner_, caption, folder, filter);
}

QString QtFileDialogs::saveFileName(const QString& caption, const QString& folder,
                                    const QString& filter, const QString& suffix) {
  QFileDialog dialog(owner_, caption, folder, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(suffix);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

}  // namespace bazi::ui
