#pragma once
// What the main window shows of the charts: both tables and both labels. The
// load and the query are its only writers; the window mirrors it.
//
// A workspace requires external synchronization: the load and the query write it on the user-
// interface thread, and the live count and the statistics read it only while neither runs.

#include <string>

#include "index/chart_index.h"
#include "records/record_table.h"

namespace bazi {

struct Workspace {
  RecordTable records;      // 高级表格_记录
  ChartIndex index;         // of `records`, built by the load, brought up to date by the query
  ResultTable results;      // 高级表格_结果
  std::string statusLabel;  // StatusLabel (标签18), also the load/query state
  std::string countLabel;   // CountLabel (标签19)
};

}  // namespace bazi
