#include "records/records_home.h"

#include <filesystem>
#include <system_error>

#include "records/load.h"

namespace bazi {
namespace fs = std::filesystem;
namespace {

// The folder itself, whether or not the text ends with a separator.
fs::path folderPath(const std::string& folder) {
  fs::path path = fs::path(folder).lexically_normal();
  return path.has_filename() ? path : path.parent_path();
}

bool isDatabase(const fs::directory_entry& entry) {
  std::error_code error;
  return entry.is_regular_file(error) && entry.path().extension() == ".edb";
}

std::string failure(const std::string& what, const fs::path& path, const std::error_code& error) {
  return "cannot " + what + " " + path.string() + ": " + error.message();
}

// Copies the databases of `samples` into `target`; a missing `samples` gives
// none.
std::string copySamples(const fs::path& samples, const fs::path& target) {
  std::error_code error;
  if (samples.empty() || !fs::is_directory(samples, error)) return {};
  for (fs::directory_iterator entry(samples, error), end; !error && entry != end;
       entry.increment(error)) {
    if (!isDatabase(*entry)) continue;
    if (!fs::copy_file(entry->path(), target / entry->path().filename(), error)) {
      return failure("copy", entry->path(), error);
    }
  }
  return error ? failure("read", samples, error) : std::string();
}

}  // namespace

RecordsHome chooseRecordsHome(const RecordsHomeFacts& facts) {
  const bool installed = !facts.installedSamples.empty();
  if ((!installed && facts.programFolderWritable) || facts.userDataFolder.empty()) {
    return {facts.programFolder, {}};
  }
  return {facts.userDataFolder,
          installed ? facts.installedSamples : recordsFolder(facts.programFolder)};
}

std::string makeRecordsFolder(const std::string& recordsFolder, const std::string& samplesFolder) {
  const fs::path folder = folderPath(recordsFolder);
  std::error_code error;
  if (fs::exists(folder, error)) return {};
  fs::create_directories(folder.parent_path(), error);
  if (error) return failure("make", folder.parent_path(), error);

  fs::path scratch = folder;
  scratch += ".new";
  fs::remove_all(scratch, error);
  if (!fs::create_directory(scratch, error)) return failure("make", scratch, error);
  std::string message =
      samplesFolder.empty() ? std::string() : copySamples(folderPath(samplesFolder), scratch);
  if (message.empty()) {
    fs::rename(scratch, folder, error);
    // Another start of the program may have made it meanwhile; theirs stays.
    if (error && !fs::is_directory(folder)) message = failure("make", folder, error);
  }
  fs::remove_all(scratch, error);
  return message;
}

}  // namespace bazi
