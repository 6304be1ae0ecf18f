#pragma once
// Finding people in the records table: a text (GBK, blanks around it
// ignored) found as whole characters, in 姓名 or in any field, so a search
// never matches the trailing byte of one character and the leading byte of
// the next. The table and its order stay as they are.
//
// Reads the table only; may run beside other readers.

#include <cstdint>
#include <string_view>
#include <vector>

#include "records/record_table.h"

namespace bazi {

enum class FindScope { Name, AnyField };

// The numbers (1-based, in table order) of the records holding `text`; every
// record for a blank text.
std::vector<uint32_t> findRecords(const RecordTable& records, std::string_view text,
                                  FindScope scope);

// The same test for one record.
bool recordHolds(RecordView record, std::string_view trimmedText, FindScope scope);

}  // namespace bazi
