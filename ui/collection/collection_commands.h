#pragma once
// The window's commands for keeping its collection, in the menus 命例 and
// 文件 and in the grids' context menus: 新建命例…, 编辑…, 删除, 撤销, 重做,
// 新建命例库…, 导入表格…, 打印… and 导出PDF…. They ask the user what they
// need (the record dialog, a file name, a yes or no, a printer) and leave the
// writing to the workbench, which writes each file first. A change that did
// not land is told in one message; when the file changed under the window
// the user is offered to load it again. 删除 removes every selected row,
// after one question naming how many and which files. 打印… and 导出PDF…
// take the chart view in front, else the current row of the grid.
//
// Used from the window's thread only.

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "analysis/chart_analysis.h"
#include "calendar/chart_caster.h"
#include "chart_view/chart_view.h"
#include "collection/record_dialog.h"
#include "ports/user_ports.h"
#include "query/query_ports.h"
#include "system_time_zones.h"
#include "workbench/workbench.h"

class QTreeWidget;
class QWidget;

namespace bazi::ui {

class QtDelivery;
class ShownGrids;

class CollectionCommands : public QObject, public ChartViewActions, private WorkbenchObserver {
  Q_OBJECT

 public:
  // What the commands work with.
  struct Parts {
    QWidget& window;  // owns the dialogs
    Workbench& bench;
    QtDelivery& delivery;
    UserPorts& user;
    MessagePort& messages;
    const ShownGrids& grids;
    ChartViews& views;
    ChartAnalysis& analysis;
    PillarCalculator& calculator;
    QTreeWidget& fileList;
    QString recordsFolder;                           // where new collections go
    std::function<void(const QString&)> showStatus;  // in the status bar
    std::function<void()> reload;                    // loads the collection's files again
  };

  explicit CollectionCommands(Parts parts, QObject* parent);

  void newRecord();
  void editCurrent();
  void removeSelected();
  void undo();
  void redo();
  void newCollection();
  void importSpreadsheet();
  void printCurrent();
  void exportCurrentPdf();

  // The buttons of a chart view.
  void editRecord(const RecordOrigin& origin) override;
  void printChart(const ChartView& view) override;
  void exportChartPdf(const ChartView& view) override;

  // The files a record may be written to, by name.
  QString fileName(uint32_t file) const;

 private:
  void fileAdded(uint32_t file) override;
  // The record shown in the current row when it can be changed (`change`:
  // "编辑", "删除"); when not, the user is told why.
  std::optional<RecordShown> writableCurrent(const QString& change);
  // True unless `record` names someone the table already holds (other than
  // record `itself`) and the user does not want a second record of them.
  bool mayBeSaved(const ChartRecord& record, size_t itself = 0);
  QString importFailureText(const QString& problem, std::optional<uint32_t> file,
                            const QString& name) const;
  // A new collection's file, asked in the 记录 folder; empty when cancelled.
  QString askNewCollectionPath();
  // Runs a change of the workbench; a file's refusal is told. True when it landed.
  bool landed(const std::function<bool()>& change, const QString& fileName);
  void tellFailure(const EditError& error, const QString& fileName);
  std::optional<uint32_t> makeCollection(const QString& path);
  void print(const ChartSheet& sheet);
  void exportPdf(const ChartSheet& sheet);
  // The chart of the current row with its 大运, as a view would show it.
  std::optional<ChartSheet> currentSheet();
  void tell(const QString& text, bool error);
  // The clocks and birthplaces of the record dialog; the places are read
  // when a dialog first needs them.
  BirthSources birthSources();

  Parts parts_;
  calendar::CastOptions castOptions_;  // as the record dialog last had them
  std::optional<uint32_t> lastFile_;   // the collection the last new record went to
  zones::SystemTimeZones zones_;
  std::optional<places::PlaceList> places_;  // empty when the shipped list cannot be read
  Observation observation_;
};

}  // namespace bazi::ui
