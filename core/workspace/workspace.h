#pragma once
// What the main window shows of the charts: both tables and both labels. The
// load, the query and the edits of the collection (collection_edits.h) are
// its only writers; the window mirrors it.
//
// A workspace requires external synchronization: the load, the query and the
// edits write it on the user-interface thread, and the live count and the
// statistics read it only while none of them runs.

#include <string>

#include "index/chart_index.h"
#include "records/collection.h"
#include "records/record_table.h"

namespace bazi {

struct Workspace {
  RecordTable records;      // 高级表格_记录
  Collection collection;    // the files of `records` and each record's stored row
  ChartIndex index;         // of `records`, built by the load, brought up to date by the query
  ResultTable results;      // 高级表格_结果
  std::string statusLabel;  // StatusLabel (标签18), also the load/query state
  std::string countLabel;   // CountLabel (标签19)
};

}  // namespace bazi
