#pragma once
// Output that could not be written (a full disk, a closed pipe, /dev/full) is
// a failure of the command, not a success with nothing to show: the commands
// call this after their last write to standard output.

#include <ostream>

namespace bazi::tools {

// Flushes `out`; throws std::runtime_error with a one-line message when any
// write to it failed.
void finishOutput(std::ostream& out);

}  // namespace bazi::tools
