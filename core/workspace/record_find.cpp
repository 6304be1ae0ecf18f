/*
 * Tests records for a search text, either in the first field only or in every field, and lists the
 * numbers of the records that hold it.
 */
#include "workspace/record_find.h"

#include "conditions/info_fields.h"

namespace bazi {

bool recordHolds(RecordView record, std::string_view trimmedText, FindScope scope) {
  if (scope == FindScope::Name) return containsCharacters(record.field(0), trimmedText);
  for (int k = 0; k < kFieldCount; ++k) {
    if (containsCharacters(record.field(k), trimmedText)) return true;
  }
  return false;
}

std::vector<uint32_t> findRecords(const RecordTable& records, std::string_view text,
                                  FindScope scope) {
  const std::string_view wanted = trimBlanks(text);
  std::vector<uint32_t> found;
  // Numbers run from 1 to recordCount; a blank text matches without any test, so every record is
  // listed.
  for (size_t i = 1; i <= records.recordCount(); ++i) {
    if (wanted.empty() || recordHolds(records.recordAt(i), wanted, scope)) {
      found.push_back(static_cast<uint32_t>(i));
    }
  }
  return found;
}

}  // namespace bazi
