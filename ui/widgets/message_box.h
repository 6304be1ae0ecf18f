#pragma once
// A message box that shows its whole text. The text breaks into lines at the
// box's width, which grows with the text up to what the screen allows; a text
// taller than the screen scrolls inside the box, whose buttons stay on the
// screen. One icon, one title, and 确定 (or a question's 是 and 否, 否 the
// default), as QMessageBox's boxes.
//
//   MessageBox box(QMessageBox::Warning, QStringLiteral("警告："), report, &window);
//   box.exec();
//   MessageBox question(QMessageBox::Question, caption, text, &window,
//                       QDialogButtonBox::Yes | QDialogButtonBox::No);
//   const bool yes = question.exec() == QDialog::Accepted;
//
// Used from the window's thread only.

#include <QDialog>
#include <QDialogButtonBox>
#include <QMessageBox>

class QLabel;
class QScrollArea;

namespace bazi::ui {

class MessageBox : public QDialog {
  Q_OBJECT

 public:
  MessageBox(QMessageBox::Icon icon, const QString& title, const QString& text,
             QWidget* parent = nullptr,
             QDialogButtonBox::StandardButtons buttons = QDialogButtonBox::Ok);

  QString text() const;
  QMessageBox::Icon icon() const { return icon_; }
  // The text as shown, and the area it scrolls in.
  const QLabel& textLabel() const { return *label_; }
  const QScrollArea& textArea() const { return *area_; }

  // The width the text takes at least, so that a window manager never cuts
  // the box's title to "…".
  static constexpr int kMinTextWidth = 260;

 private:
  void fitToScreen(QSize chrome);

  QMessageBox::Icon icon_;
  QLabel* label_;
  QScrollArea* area_;
};

}  // namespace bazi::ui
