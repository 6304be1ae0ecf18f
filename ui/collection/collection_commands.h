#pragma once
// The window's commands for keeping its collection, in the menus 命例 and
// 文件 with their keys and in the grids' context menus: 新建命例…, 编辑…,
// 删除, 撤销, 重做, 查找, 新建命例库…, 导入表格…, 打印… and 导出PDF…. They
// ask the user what they need (the record dialog, a file name, a yes or no,
// a printer) and leave the writing to the collection keeper. 打印… and
// 导出PDF… take the chart view in front, else the current row of the grid.
//
// Used from the window's thread only.

#include <QObject>
#include <optional>

#include "calendar/chart_caster.h"
#include "chart_view/chart_view.h"
#include "collection/record_dialog.h"
#include "records/collection.h"
#include "system_time_zones.h"

class QAction;
class QTableView;

namespace bazi::ui {

class MainWindow;
class MenuBar;
struct ShownRecord;

class CollectionCommands : public QObject, public ChartViewActions {
  Q_OBJECT

 public:
  CollectionCommands(MainWindow& window, MenuBar& menus);

  void newRecord();
  void editCurrent();
  void removeCurrent();
  void undo();
  void redo();
  void find();
  void newCollection();
  void importSpreadsheet();
  void printCurrent();
  void exportCurrentPdf();

  // The buttons of a chart view.
  void editRecord(const RecordOrigin& origin) override;
  void printChart(const ChartView& view) override;
  void exportChartPdf(const ChartView& view) override;

  // The grid's context menu offers the commands for its rows, and its
  // current row enables or greys them.
  void offerOn(QTableView& grid);
  // Greys 编辑… and 删除 when the current row's record cannot be written.
  void followCurrent();

 private:
  void addCommands(MenuBar& menus);
  // The current row's record when it can be changed (`change`: "编辑",
  // "删除"); when not, the user is told why.
  std::optional<ShownRecord> writableCurrent(const QString& change);
  // True unless `record` names someone the table already holds (other than
  // record `itself`) and the user does not want a second record of them.
  bool mayBeSaved(const ChartRecord& record, size_t itself = 0);
  // A new collection's file, asked in the 记录 folder; empty when cancelled.
  QString askNewCollectionPath();
  void print(const ChartSheet& sheet);
  void exportPdf(const ChartSheet& sheet);
  void tell(const QString& text, bool error);
  // The clocks and birthplaces of the record dialog; the places are read
  // when a dialog first needs them.
  BirthSources birthSources();

  MainWindow& window_;
  std::vector<QAction*> rowActions_;  // for the context menus
  QAction* edit_ = nullptr;
  QAction* remove_ = nullptr;
  QAction* undo_ = nullptr;
  QAction* redo_ = nullptr;
  calendar::CastOptions castOptions_;  // as the record dialog last had them
  std::optional<uint32_t> lastFile_;   // the collection the last new record went to
  zones::SystemTimeZones zones_;
  std::optional<places::PlaceList> places_;  // empty when the shipped list cannot be read
};

}  // namespace bazi::ui
