#pragma once
// The chart files a window had loaded when it closed, kept so the next start
// loads them again: each file of the collection once, in the order it was
// loaded or made; at the next start those still there are loaded, and those
// gone are only named (a collection moved away is no error).
//
// Pure functions of their arguments; any thread.
//
//   keep(filesToKeep(workspace.collection));              // when the window closes
//   const FilesToReopen again = filesToReopen(kept(), exists);  // at the next start
//   load(again.present);
//   if (!again.missing.empty()) tell(again.missing);

#include <functional>
#include <string>
#include <vector>

#include "records/collection.h"

namespace bazi {

// The paths of the collection's files, each once, in their order.
std::vector<std::string> filesToKeep(const Collection& collection);

struct FilesToReopen {
  std::vector<std::string> present;  // to load, in the kept order
  std::vector<std::string> missing;  // to name
};

// Parts the kept paths by whether `exists` finds them; blank paths and
// repeats are dropped.
FilesToReopen filesToReopen(const std::vector<std::string>& kept,
                            const std::function<bool(const std::string&)>& exists);

}  // namespace bazi
