#pragma once
// Runs a piece of a test in a child process with a mount namespace of its
// own, in which a folder is a small tmpfs: a disk that fills up, or a file
// system that can be made read-only, without touching the machine's mounts.

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>

namespace bazi::testing {

inline constexpr char kNoNamespace[] = "SKIP";

namespace detail {

inline bool writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path);
  out << text;
  return static_cast<bool>(out);
}

// As root a mount namespace is enough; otherwise a user namespace whose
// root is the caller.
inline bool enterPrivateMounts() {
  if (::unshare(CLONE_NEWNS) == 0) return true;
  const uid_t uid = ::getuid();
  const gid_t gid = ::getgid();
  if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
  writeFile("/proc/self/setgroups", "deny");
  return writeFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
         writeFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
}

}  // namespace detail

// Runs `body(folder)` in a child where `folder` (made here) is a tmpfs of
// `bytes`. Returns what the body returned (empty for success, else what
// went wrong), or kNoNamespace when the system gives the child no
// namespace of its own.
inline std::string inSmallTmpfs(const std::string& folder, size_t bytes,
                                const std::function<std::string(const std::string&)>& body) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return "pipe failed";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    std::string report = kNoNamespace;
    if (detail::enterPrivateMounts() &&
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
        ::mount("tmpfs", folder.c_str(), "tmpfs", 0, ("size=" + std::to_string(bytes)).c_str()) ==
            0) {
      report = body(folder);
    }
    (void)!::write(pipeEnds[1], report.data(), report.size());
    ::_exit(0);
  }
  ::close(pipeEnds[1]);
  std::string report;
  char buffer[512];
  ssize_t n;
  while ((n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0) report.append(buffer, n);
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status)) return "the child process did not end normally";
  return report;
}

}  // namespace bazi::testing
