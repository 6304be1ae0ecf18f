#pragma once
// Every platform port the window is built with. The program passes the real
// ones (qt_ports.h); tests pass fakes.

#include "query/query_ports.h"
#include "records/edit_ports.h"
#include "records/load_ports.h"
#include "shell/shell_ports.h"

namespace bazi::ui {

struct ShellPorts {
  ProgramFolder& folder;
  FileChooser& chooser;
  ChartDatabaseReader& reader;
  ChartFileEditor& editor;  // the window's changes to its collection
  MessagePort& messages;
  Browser& browser;
};

}  // namespace bazi::ui
