#pragma once
// A file that must not outlive an interrupted command: while a
// RemovalOnSignal for it exists, Ctrl-C (SIGINT), SIGTERM or a closed
// terminal (SIGHUP) removes the file before the program ends as the signal
// asks. Used for the temporary file an output is written to.

#include <string>

namespace bazi::tools {

class RemovalOnSignal {
 public:
  explicit RemovalOnSignal(const std::string& path);
  ~RemovalOnSignal();
  RemovalOnSignal(const RemovalOnSignal&) = delete;
  RemovalOnSignal& operator=(const RemovalOnSignal&) = delete;

 private:
  int slot_;  // -1 when the path could not be registered (too long, or too many)
};

}  // namespace bazi::tools
