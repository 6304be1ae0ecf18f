#include "window_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QSettings>
#include <QTableView>

#include "chart_table_model.h"

namespace bazi::ui {
namespace {

QSettings store() { return QSettings(QStringLiteral("Yalvik"), QStringLiteral("bazi-query")); }

QString folderKey(const QString& key) { return QStringLiteral("folders/") + key; }
QString widthsKey(const QString& key) { return QStringLiteral("columnWidths/") + key; }

}  // namespace

QString rememberedFolder(const QString& key, const QString& fallback) {
  const QString folder = store().value(folderKey(key)).toString();
  return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : fallback;
}

void rememberFolderOf(const QString& key, const QString& chosenFile) {
  if (chosenFile.isEmpty()) return;
  store().setValue(folderKey(key), QFileInfo(chosenFile).absolutePath());
}

std::optional<WindowPlace> rememberedWindowPlace() {
  const QSettings settings = store();
  const QPoint position = settings.value(QStringLiteral("window/position")).toPoint();
  const QSize size = settings.value(QStringLiteral("window/outerSize")).toSize();
  if (!settings.contains(QStringLiteral("window/position")) || !size.isValid()) return {};
  return WindowPlace{position, size};
}

void rememberWindowPlace(const WindowPlace& place) {
  QSettings settings = store();
  settings.setValue(QStringLiteral("window/position"), place.position);
  settings.setValue(QStringLiteral("window/outerSize"), place.outerSize);
}

DraggedColumnWidths::DraggedColumnWidths(QTableView& grid, const QString& key)
    : QObject(&grid), grid_(grid), key_(key) {
  const QVariantMap saved = store().value(widthsKey(key_)).toMap();
  for (auto it = saved.begin(); it != saved.end(); ++it) {
    bool isColumn = false;
    const int column = it.key().toInt(&isColumn);
    const int width = it.value().toInt();
    if (isColumn && column >= 0 && column < kFieldCount && width > 0) dragged_[column] = width;
  }
  applyDragged();
  connect(grid_.horizontalHeader(), &QHeaderView::sectionResized, this,
          [this](int column, int, int newWidth) { noteResize(column, newWidth); });
}

void DraggedColumnWidths::applyAfterFill(const ChartTable& table) {
  applyColumnWidths(grid_, table);
  applyDragged();
}

void DraggedColumnWidths::applyDragged() {
  applying_ = true;
  for (const auto& [column, width] : dragged_) grid_.setColumnWidth(column, width);
  applying_ = false;
}

// Only a resize while the mouse button is held is the user's: the fills and
// the model's resets resize columns too.
void DraggedColumnWidths::noteResize(int column, int newWidth) {
  if (applying_ || !(QGuiApplication::mouseButtons() & Qt::LeftButton)) return;
  if (newWidth > 0) dragged_[column] = newWidth;
}

void DraggedColumnWidths::save() const {
  QVariantMap widths;
  for (const auto& [column, width] : dragged_) widths[QString::number(column)] = width;
  store().setValue(widthsKey(key_), widths);
}

}  // namespace bazi::ui
