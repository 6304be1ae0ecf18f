#include "conditions/laid_out_page.h"

#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "widgets/whole_text_label.h"
#include "widgets/widget_factory.h"

namespace bazi::ui {
namespace {

// The live count's label across the page, two lines high for a long text;
// the note's column beside the first box narrows to its least width before
// the page scrolls sideways.
constexpr int kNoteWidth = 200;
constexpr int kLeastSideWidth = 110;
constexpr int kLiveCountRoom = 36;

// Keeps the count label as wide as its room, which the layout narrows.
class LiveCountRoom : public QWidget {
 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    for (auto* label : findChildren<WholeTextLabel*>(Qt::FindDirectChildrenOnly)) {
      label->resize(width() - label->x(), label->height());
      label->refit();
    }
  }
};
// The window's note 标签157 stands over the lower edge of the pages; the rows
// scroll above it, never under it.
constexpr int kJoinedNoteRoom = 30;

}  // namespace

QWidget& addLaidOutPage(QTabWidget& tabs, int index, const QString& title, QWidget* firstBox,
                        const std::vector<QWidget*>& below, const QString& roomName,
                        const QString& noteName, const QString& note) {
  auto* page = new QWidget;
  tabs.insertTab(index, page, title);
  auto* scroll = new QScrollArea(page);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(10, 6, 10, 6);

  auto* liveCountRoom = new LiveCountRoom;
  liveCountRoom->setObjectName(roomName);
  liveCountRoom->setFixedHeight(kLiveCountRoom);
  column->addWidget(liveCountRoom);
  auto* top = new QHBoxLayout;
  top->addWidget(firstBox, 0, Qt::AlignTop);
  auto* side = new QVBoxLayout;
  auto* noteLabel = new QLabel(note);
  noteLabel->setObjectName(noteName);
  noteLabel->setWordWrap(true);
  noteLabel->setMinimumWidth(kLeastSideWidth);
  noteLabel->setMaximumWidth(kNoteWidth);
  side->addWidget(noteLabel);
  side->addStretch();
  top->addSpacing(8);
  top->addLayout(side, 1);
  top->addStretch();
  column->addLayout(top);
  for (QWidget* box : below) column->addWidget(box, 0, Qt::AlignLeft);
  column->addStretch();

  scroll->setWidget(content);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, kJoinedNoteRoom);
  layout->addWidget(scroll);
  return *liveCountRoom;
}

QLabel* rowPartCaption(const QString& text) {
  auto* label = new QLabel(text);
  label->setFixedHeight(kRowControlHeight);
  return label;
}

QComboBox* rowCombo(QWidget& box, const QString& name, const QStringList& items, int width) {
  QComboBox* combo = placeComboBox(box, name, items, {0, 0, width, kRowControlHeight});
  combo->setFixedSize(width, kRowControlHeight);
  return combo;
}

}  // namespace bazi::ui
