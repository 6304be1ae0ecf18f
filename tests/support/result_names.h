#pragma once
// The names (field 0) of a run's results in their order: what a query test
// most often compares.

#include <string>
#include <vector>

#include "workspace/workspace.h"

namespace bazi::testing {

inline std::vector<std::string> resultNames(const Workspace& workspace) {
  std::vector<std::string> names;
  for (size_t i = 1; i <= workspace.results.recordCount(); ++i) {
    names.emplace_back(workspace.results.recordAt(i).field(0));
  }
  return names;
}

}  // namespace bazi::testing
