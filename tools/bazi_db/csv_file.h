#pragma once
// Reading a CSV file of charts: the whole file, as bytes (its encoding is
// the import's business, chart_import.h).

#include <string>

namespace bazi::tools {

// The whole file. Throws std::runtime_error naming the file.
std::string readWholeFile(const std::string& path);

}  // namespace bazi::tools
