/*
 * Loads the chosen chart databases into the workspace's records and collection, and rebuilds the
 * chart index from them only when the dialog chose something.
 */
#include "workspace/load_command.h"

namespace bazi {

LoadSummary loadChartDatabases(Workspace& workspace, LoadPorts& ports) {
  const LoadSummary summary = loadRecords({workspace.records, workspace.collection}, ports);
  if (summary.chosen) workspace.index.build(workspace.records);
  return summary;
}

}  // namespace bazi
