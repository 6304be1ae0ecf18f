#pragma once
// The charts at hand: the records of the last load with the files they came
// from and their chart index, and the matches of a query as the command line
// lists them. The load, the query and the edits of the collection
// (collection_edits.h) are its only writers. The window's results are the
// record numbers its workbench keeps (workbench/workbench.h), not `results`.
//
// A workspace requires external synchronization: the load, the query and the
// edits write it on the user-interface thread, and the live count and the
// statistics read it only while none of them runs.

#include "index/chart_index.h"
#include "records/collection.h"
#include "records/record_table.h"

namespace bazi {

struct Workspace {
  RecordTable records;    // 高级表格_记录
  Collection collection;  // the files of `records` and each record's stored row
  ChartIndex index;       // of `records`, built by the load, brought up to date by the query
  ResultTable results;    // the matches of runQuery, as copies sharing the records' storage
};

}  // namespace bazi
