#pragma once
// Loading chart databases into a records table: what the load command of the
// button 按钮_载入数据库 does to the records
// (workspace/load_command.h adds the chart index), and the names and
// folders the load and the tools share. Called from one thread.

#include <cstddef>
#include <string>
#include <string_view>

#include "records/load_ports.h"
#include "records/record_table.h"

namespace bazi {

inline constexpr std::string_view kAccessPassword = "QarelPindoVext";
inline constexpr std::string_view kDatabaseFilter = "(*.edb)|*.edb";
// The load tells its progress port after every this many records of a file.
inline constexpr size_t kLoadProgressStep = 4096;
// After the tree text of a file read in part (GBK).
extern const std::string_view kReadInPartMark;
// After the tree text of a file that may not be written (GBK).
extern const std::string_view kReadOnlyMark;

// The program folder, then 记录, then a separator (native encoding).
std::string recordsFolder(const std::string& programFolder);

// The tree text of a file: its name after the last separator, less its last
// four bytes, as GBK.
std::string treeTextOf(const std::string& path);

// What a load writes: the records table and where its records came from.
struct LoadTarget {
  RecordTable& records;
  Collection& collection;  // the files of `records` and each record's stored row
};

// What a load did.
struct LoadSummary {
  bool chosen = false;  // files were chosen; when not, nothing changed
  size_t records = 0;   // the records the chosen files gave
};

// Asks for files; when some are chosen, empties the table and the file list
// and appends every record of every chosen file in file and record order. A
// cancelled dialog changes nothing. A file that gives nothing is not listed
// in the tree view; the warnings port names every file that gave nothing or
// not all, with its reason.
LoadSummary loadRecords(const LoadTarget& target, LoadPorts& ports);

}  // namespace bazi
