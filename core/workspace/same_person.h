#pragma once
// Whether a record about to be saved names someone the records table already
// holds: the same 姓名 and the same 阳历生日, blanks around each ignored. The
// window asks before it saves such a record a second time. A record without
// a name is never taken for another.
//
// Reads the table only; may run beside other readers.
//
//   if (const auto other = samePersonRecord(workspace.records, record)) {
//     ask("已有" + name + "…");  // record *other is the one already there
//   }

#include <cstddef>
#include <optional>

#include "records/chart_record.h"
#include "records/record_table.h"

namespace bazi {

// The number (1-based, in table order) of the first record other than
// `skip` (0: none skipped) with the name and birth of `record`.
std::optional<size_t> samePersonRecord(const RecordTable& records, const ChartRecord& record,
                                       size_t skip = 0);

// Whether two records name the same person born at the same time.
bool samePerson(const ChartRecord& a, const ChartRecord& b);

}  // namespace bazi
