#pragma once
// What the collection commands ask of the user besides file names: a yes or
// no, one item of a list, and a printer. The program shows Qt's dialogs;
// tests answer for the user.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QPrinter;

namespace bazi::ui {

class UserQuestions {
 public:
  virtual ~UserQuestions() = default;
  // True for yes.
  virtual bool confirm(const QString& caption, const QString& text) = 0;
  // The index of the item chosen, or -1 when the user cancelled.
  virtual int choose(const QString& caption, const QString& label, const QStringList& items) = 0;
  // Lets the user choose and set up `printer`; false when cancelled.
  virtual bool setUpPrinter(QPrinter& printer) = 0;
};

class QtQuestions : public UserQuestions {
 public:
  explicit QtQuestions(QWidget* owner) : owner_(owner) {}
  bool confirm(const QString& caption, const QString& text) override;
  int choose(const QString& caption, const QString& label, const QStringList& items) override;
  bool setUpPrinter(QPrinter& printer) override;

 private:
  QPointer<QWidget> owner_;
};

}  // namespace bazi::ui
