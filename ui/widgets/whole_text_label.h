#pragma once
// A label whose text is never cut by its width, least of all a number in it.
// A text wider than the label is broken into lines, preferably where it has a
// run of blanks, and the label grows downwards to show them, as far as its
// room allows. A text that still does not fit is replaced by the shorter
// text given with it, when that fits, or else shown on one line elided in
// the middle (its start and its end stay, so a closing number shows); either
// way with the whole text as the tooltip. Its width, place and initial
// height stay.
//
// Used from the window's thread only.

#include <QLabel>

namespace bazi::ui {

class WholeTextLabel : public QLabel {
  Q_OBJECT

 public:
  // `room` is the height the label may grow to; 0: down to its parent's lower edge.
  WholeTextLabel(QWidget& parent, int room);

  // Shows `text` as described above; `shorter` stands in for it where it
  // does not fit (none: elided).
  void showWholeText(const QString& text, const QString& shorter = {});
  const QString& wholeText() const { return whole_; }
  // Whether the label shows its whole text, on one line or broken.
  bool showsWhole() const { return showsWhole_; }
  // Fits the text again, after the label moved or its parent changed size.
  void refit();

 private:
  int roomBelowTop() const;
  bool fit(const QString& text);

  QString whole_;
  QString shorter_;
  bool showsWhole_ = true;
  int room_;
  int lineHeight_;  // the height the label was placed with
};

}  // namespace bazi::ui
