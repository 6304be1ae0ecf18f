#include "app/command_binding.h"

#include <QItemSelectionModel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include "app/command_registry.h"
#include "app/window_commands.h"
#include "app/window_layout.h"
#include "collection/collection_commands.h"
#include "grids/find_bar.h"
#include "grids/shown_grids.h"
#include "workbench/workbench.h"

namespace bazi::ui {

void followCurrentRow(CommandRegistry& registry, const ShownGrids& grids, const Workbench& bench,
                      const WindowParts& parts) {
  const auto follow = [&registry, &grids, &bench] {
    const std::optional<size_t> current = grids.currentRecord();
    const std::optional<RecordShown> shown =
        current ? bench.recordAt(*current) : std::optional<RecordShown>();
    registry.followCurrentRow(!shown || shown->origin.has_value());
  };
  for (QTableView* grid : {parts.recordsGrid, parts.resultsGrid}) {
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, &registry,
                     follow);
    QAbstractItemModel* model = grid->model();
    for (const auto signal :
         {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
      QObject::connect(model, signal, &registry, follow);
    }
    QObject::connect(model, &QAbstractItemModel::modelReset, &registry, follow);
  }
  QObject::connect(parts.tabs, &QTabWidget::currentChanged, &registry, follow);
}

void bindCommands(CommandRegistry& c, WindowCommands& w, CollectionCommands& k, FindBar& find,
                  const WindowParts& parts, std::function<void()> quit) {
  c.bind(Command::Load, [&w] { w.load(); });
  c.bind(Command::NewCollection, [&k] { k.newCollection(); });
  c.bind(Command::Import, [&k] { k.importSpreadsheet(); });
  c.bind(Command::Print, [&k] { k.printCurrent(); });
  c.bind(Command::ExportPdf, [&k] { k.exportCurrentPdf(); });
  c.bind(Command::OpenConditions, [&w] { w.openConditions(); });
  c.bind(Command::SaveConditions, [&w] { w.saveConditions(); });
  c.bind(Command::ExportResults, [&w] { w.exportResults(); });
  c.bind(Command::ExportStatistics, [&w] { w.exportStatistics(); });
  c.bind(Command::Quit, std::move(quit));
  c.bind(Command::ChartView, [&w] { w.openCurrentChartView(); });
  c.bind(Command::NewRecord, [&k] { k.newRecord(); });
  c.bind(Command::EditRecord, [&k] { k.editCurrent(); });
  c.bind(Command::DeleteRecord, [&k] { k.removeSelected(); });
  c.bind(Command::Undo, [&k] { k.undo(); });
  c.bind(Command::Redo, [&k] { k.redo(); });
  c.bind(Command::Find, [&find] { find.focus(); });
  c.bind(Command::Query, [&w] { w.query(); });
  c.bind(Command::ClearConditions, [&w] { w.clearConditions(); });
  c.bind(Command::UserGuide, [&w] { w.openUserGuide(); });
  c.bind(Command::About, [&w] { w.openAboutWindow(); });
  c.drive(*parts.load, Command::Load);
  c.drive(*parts.about, Command::About);
  c.drive(*parts.query, Command::Query);
  c.drive(*parts.fileButtons.openConditions, Command::OpenConditions);
  c.drive(*parts.fileButtons.saveConditions, Command::SaveConditions);
  c.drive(*parts.fileButtons.exportResults, Command::ExportResults);
  c.offerRowCommandsOn(*parts.recordsGrid);
  c.offerRowCommandsOn(*parts.resultsGrid);
}

}  // namespace bazi::ui
