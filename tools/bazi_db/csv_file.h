#pragma once
// Reading a CSV file of charts whole (its text is decoded by
// records/sheet_import.h).

#include <string>

namespace bazi::tools {

// The whole file. Throws std::runtime_error naming the file.
std::string readWholeFile(const std::string& path);

}  // namespace bazi::tools
