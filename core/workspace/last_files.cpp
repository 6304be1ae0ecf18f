/*
 * Keeps each collection file's path once, in collection order, and later sorts those kept paths
 * into ones to load and ones only to name.
 */
#include "workspace/last_files.h"

#include <algorithm>

namespace bazi {
namespace {

bool listed(const std::vector<std::string>& paths, const std::string& path) {
  return std::find(paths.begin(), paths.end(), path) != paths.end();
}

}  // namespace

std::vector<std::string> filesToKeep(const Collection& collection) {
  std::vector<std::string> paths;
  for (const CollectionFile& file : collection.files()) {
    if (!listed(paths, file.path)) paths.push_back(file.path);
  }
  return paths;
}

FilesToReopen filesToReopen(const std::vector<std::string>& kept,
                            const std::function<bool(const std::string&)>& exists) {
  FilesToReopen files;
  for (const std::string& path : kept) {
    // A blank or already sorted path is skipped, so `exists` is asked about each distinct path
    // once; kept paths {"a", "", "a"} call it only for "a".
    if (path.empty() || listed(files.present, path) || listed(files.missing, path)) continue;
    (exists(path) ? files.present : files.missing).push_back(path);
  }
  return files;
}

}  // namespace bazi
