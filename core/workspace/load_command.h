#pragma once
// The load command of the button 按钮_载入数据库: the chosen chart databases
// into the workspace's records, then the chart index of the records; a
// cancelled dialog changes nothing. Called from one thread, while nothing
// else reads the workspace.

#include "records/load.h"
#include "records/load_ports.h"
#include "workspace/workspace.h"

namespace bazi {

LoadSummary loadChartDatabases(Workspace& workspace, LoadPorts& ports);

}  // namespace bazi
