#include "output_check.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace bazi::tools {

void finishOutput(std::ostream& out) {
  errno = 0;
  out.flush();
  if (out) return;
  // errno still holds the reason of the write that failed in the flush.
  const int reason = errno;
  throw std::runtime_error(std::string("cannot write the output") +
                           (reason != 0 ? std::string(": ") + std::strerror(reason) : ""));
}

}  // namespace bazi::tools
