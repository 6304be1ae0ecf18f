// The chart database engine on any file: it reads every record or refuses
// with one line, and the file stays as it was, with nothing written beside it.

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "edb_engine.h"
#include "fuzz_check.h"
#include "records/load.h"

namespace {

// Every input is written to the same file in one folder: the one named by
// EDB_FUZZ_FOLDER (scripts/fuzz gives one, so the processes the engine forks
// share it), or else a temporary one that the process that made it removes.
// Nothing here runs before the first input: code that runs before the
// engine's driver starts would start a fork server of its own.
pid_t folderOwner = 0;

std::string& runFolder() {
  static std::string path;
  return path;
}

void removeRunFolder() {
  if (::getpid() != folderOwner) return;
  ::unlink((runFolder() + "/input.edb").c_str());
  ::rmdir(runFolder().c_str());
}

const std::string& folder() {
  std::string& path = runFolder();
  if (!path.empty()) return path;
  if (const char* given = std::getenv("EDB_FUZZ_FOLDER"); given && *given) {
    path = given;
    return path;
  }
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/edb-fuzz-XXXXXX";
  if (!::mkdtemp(pattern.data())) std::abort();
  path = pattern;
  folderOwner = ::getpid();
  std::atexit(removeRunFolder);
  return path;
}

void writeFile(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  fuzz::check(fd >= 0, "the input file can be written");
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    fuzz::check(n > 0, "the input file can be written");
    done += static_cast<size_t>(n);
  }
  ::close(fd);
}

std::string readFile(const std::string& path) {
  std::string bytes;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  char chunk[1 << 14];
  ssize_t n;
  while ((n = ::read(fd, chunk, sizeof chunk)) > 0) bytes.append(chunk, static_cast<size_t>(n));
  ::close(fd);
  return bytes;
}

size_t entriesIn(const std::string& path) {
  size_t count = 0;
  if (DIR* dir = ::opendir(path.c_str())) {
    while (const dirent* entry = ::readdir(dir)) count += entry->d_name[0] != '.';
    ::closedir(dir);
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = folder() + "/input.edb";
  const std::string_view input = fuzz::bytes(data, size);
  writeFile(path, input);
  {
    bazi::EdbReader reader;
    if (reader.open(path, bazi::kAccessPassword)) {
      for (size_t n = 1; n <= reader.recordCount() && !reader.readFailed(); ++n) {
        reader.goToRecord(n);
        for (int k = 1; k <= bazi::kFieldCount; ++k) reader.readField(k);
      }
      reader.close(path);
    } else {
      fuzz::check(fuzz::isOneLine(reader.lastError()), "a refusal is one line");
    }
  }
  fuzz::check(readFile(path) == input, "the file is only read");
  fuzz::check(entriesIn(folder()) == 1, "nothing is written beside the file");
  return 0;
}
