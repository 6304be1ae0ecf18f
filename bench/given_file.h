#pragma once
// The load ports of a benchmark that loads one chart database named on its
// command line, as the window would after the user chose it: no file list to
// show, and a file not read only noted.
//
// Used by one thread.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "records/load_ports.h"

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

}  // namespace bazi::bench
