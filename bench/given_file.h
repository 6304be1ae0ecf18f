#pragma once
// The load of a benchmark that loads one chart database named on its command
// line, as the window would after the user chose it: no file list to show,
// and a file not read only noted.
//
// Used by one thread.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench_query.h"
#include "edb_engine.h"
#include "records/load_ports.h"
#include "workspace/load_command.h"

namespace bazi::bench {

class GivenFile : public FileChooser,
                  public ProgramFolder,
                  public FileListView,
                  public LoadWarnings {
 public:
  explicit GivenFile(std::string path) : path_(std::move(path)) {}
  std::vector<std::string> chooseFiles(std::string_view, const std::string&) override {
    return {path_};
  }
  std::string programFolder() override { return "."; }
  void removeAllItems() override {}
  void addTopLevelItem(std::string_view) override {}
  void filesNotRead(const std::vector<UnreadFile>&) override { failed = true; }
  bool failed = false;

 private:
  std::string path_;
};

// Loads the chart database at `path` into `workspace` as the window's 载入
// does and gives the seconds it took; none, after a line on standard error,
// when the file was not read.
inline std::optional<double> loadTimed(const std::string& path, Workspace& workspace) {
  GivenFile file(path);
  EdbReader reader;
  LoadPorts ports{file, file, reader, file, file};
  const double start = nowSeconds();
  loadChartDatabases(workspace, ports);
  const double seconds = nowSeconds() - start;
  if (file.failed) {
    std::fprintf(stderr, "not read: %s\n", path.c_str());
    return std::nullopt;
  }
  return seconds;
}

}  // namespace bazi::bench
