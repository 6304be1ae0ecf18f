#include "workspace/load_command.h"

namespace bazi {

void loadChartDatabases(Workspace& workspace, LoadPorts& ports) {
  loadRecords({workspace.records, workspace.collection, workspace.statusLabel, workspace.countLabel},
              ports);
  // Also when nothing was chosen: the emptied table then has an empty index,
  // not the one of the charts it held before.
  workspace.index.build(workspace.records);
}

}  // namespace bazi
