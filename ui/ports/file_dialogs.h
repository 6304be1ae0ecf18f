#pragma once
// The one-file dialogs of the window: open a conditions file, save one, save
// the exported results. The program shows Qt's dialogs; tests answer for the
// user.

#include <QPointer>
#include <QString>
#include <QWidget>

namespace bazi::ui {

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // The chosen file, or an empty text when the user cancelled. `filter` is
  // in Qt's form, e.g. "条件文件 (*.json)".
  virtual QString openFileName(const QString& caption, const QString& folder,
                               const QString& filter) = 0;
  // `start` is the folder the dialog opens in, or a file in it to propose;
  // `suffix` is added when the user types a name without one.
  virtual QString saveFileName(const QString& caption, const QString& start, const QString& filter,
                               const QString& suffix) = 0;
};

class QtFileDialogs : public FileDialogs {
 public:
  explicit QtFileDialogs(QWidget* owner) : owner_(owner) {}
  QString openFileName(const QString& caption, const QString& folder,
                       const QString& filter) override;
  QString saveFileName(const QString& caption, const QString& folder, const QString& filter,
                       const QString& suffix) override;

 private:
  QPointer<QWidget> owner_;
};

}  // namespace bazi::ui
