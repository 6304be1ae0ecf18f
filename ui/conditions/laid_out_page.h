#pragma once
// A condition page built with Qt layouts (条件6—关系, 条件7—运程), so that it
// grows with the window and scrolls when the window is smaller than its rows:
// a row across the page, two lines high, that the live count's label takes;
// a first group box with a note right of it; further group boxes below,
// left-aligned. Also
// the captions and combos of its rows, with the heights of the other
// condition pages.
//
// Used from the window's thread only.

#include <QString>
#include <QStringList>
#include <vector>

class QComboBox;
class QLabel;
class QTabWidget;
class QWidget;

namespace bazi::ui {

inline constexpr int kRowControlHeight = 20;
inline constexpr int kRowCaptionWidth = 48;
inline constexpr int kRowSpacing = 5;
inline constexpr int kColumnSpacing = 6;

// Inserts the page titled `title` into `tabs` at `index` and returns the
// live count's room, named `roomName`. `note` (named `noteName`) stands right
// of the first box.
QWidget& addLaidOutPage(QTabWidget& tabs, int index, const QString& title, QWidget* firstBox,
                        const std::vector<QWidget*>& below, const QString& roomName,
                        const QString& noteName, const QString& note);

// A caption before a row's combo ("条件一：", "数量：").
QLabel* rowPartCaption(const QString& text);
// A drop-down list of `items`, `width` wide, named `name`, inside `box`.
QComboBox* rowCombo(QWidget& box, const QString& name, const QStringList& items, int width);

}  // namespace bazi::ui
