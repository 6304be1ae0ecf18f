#pragma once
// A grid's cells and column titles that their column is too narrow for show
// their whole text as a tooltip ("兄弟姐妹数量" in a 30-pixel column, a long
// 阳历生日); the others show none.
//
// Used from the window's thread only.

#include <QObject>
#include <QString>

class QHeaderView;
class QPoint;
class QTableView;

namespace bazi::ui {

class CutTextTips : public QObject {
  Q_OBJECT

 public:
  // Watches the cells and the titles of `grid`, and lives as long as it.
  explicit CutTextTips(QTableView& grid);

  // The whole text of the cell at `viewportPos` when its column cuts it, else empty.
  static QString cutCellText(const QTableView& grid, QPoint viewportPos);
  // The same for the title at `viewportPos` of the header.
  static QString cutTitleText(const QHeaderView& titles, QPoint viewportPos);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QTableView& grid_;
};

}  // namespace bazi::ui
