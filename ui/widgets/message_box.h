#pragma once
// A message box that shows its whole text. The text breaks into lines at the
// box's width, which grows with the text up to what the screen allows; a text
// taller than the screen scrolls inside the box, whose 确定 button stays on
// the screen. One icon, one title, one button, as QMessageBox's Ok box.
//
//   MessageBox box(QMessageBox::Warning, QStringLiteral("警告："), report, &window);
//   box.exec();
//
// Used from the window's thread only.

#include <QDialog>
#include <QMessageBox>

class QLabel;
class QScrollArea;

namespace bazi::ui {

class MessageBox : public QDialog {
  Q_OBJECT

 public:
  MessageBox(QMessageBox::Icon icon, const QString& title, const QString& text,
             QWidget* parent = nullptr);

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
