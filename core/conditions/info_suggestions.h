#pragma once
// What the loaded records hold in the fields an information combo tests, as
// suggestions after the combo's own list: each text trimmed, most frequent
// first (ties in the order first met), at most a given number.
//
// Reads the table only; may be used from several threads while no one changes it.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "conditions/condition_panel.h"
#include "records/record_table.h"

namespace bazi {

// The texts (GBK) of the record columns `field` tests (学历; 职业1–3; 流年事件1–5),
// not blank and not already items of the field's list.
std::vector<std::string> valuesFound(const RecordTable& records, InfoField field, size_t most);

// The words of the records' events 流年事件1–5 with their years taken out
// ("1993年参军" gives "参军": the year's four digits and a 年 after them), for
// the event keywords of group L; not blank and not already items of
// EventList, most frequent first.
std::vector<std::string> eventWordsFound(const RecordTable& records, size_t most);

// An event's text without its year, trimmed (GBK).
std::string eventWordOf(std::string_view eventText);

}  // namespace bazi
