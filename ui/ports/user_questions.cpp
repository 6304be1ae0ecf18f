#include "ports/user_questions.h"

#include <QInputDialog>
#include <QPrintDialog>
#include <QPrinter>

#include "widgets/message_box.h"

namespace bazi::ui {

bool QtQuestions::confirm(const QString& caption, const QString& text) {
  MessageBox box(QMessageBox::Question, caption, text, owner_,
                 QDialogButtonBox::Yes | QDialogButtonBox::No);
  return box.exec() == QDialog::Accepted;
}

int QtQuestions::choose(const QString& caption, const QString& label, const QStringList& items) {
  bool chosen = false;
  const QString item = QInputDialog::getItem(owner_, caption, label, items, 0, false, &chosen);
  return chosen ? static_cast<int>(items.indexOf(item)) : -1;
}

bool QtQuestions::setUpPrinter(QPrinter& printer) {
  QPrintDialog dialog(&printer, owner_);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace bazi::ui
