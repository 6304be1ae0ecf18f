#pragma once
// The folder of the running program, where what it ships lies beside it in a
// build, or at install_layout.h's paths from it when installed. Any thread.

#include <string>

namespace bazi::tools {

// Empty when it cannot be told.
std::string programFolder();

}  // namespace bazi::tools
