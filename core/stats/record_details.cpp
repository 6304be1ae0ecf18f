/*
 * Maps each record's storage block to its birth details, so any table sharing that storage finds a
 * record's details by its block.
 */
#include "stats/record_details.h"

#include <algorithm>

namespace bazi {

RecordDetails::RecordDetails(const ChartTable& records, const Collection& collection) {
  // Without details the map stays empty and any() is false.
  if (!collection.anyDetails()) return;
  // Only numbers present in both are paired, so neither is read past its end.
  const size_t count = std::min(records.recordCount(), collection.recordCount());
  for (size_t r = 1; r <= count; ++r) {
    if (const BirthDetails* details = collection.detailsOf(r)) {
      details_.emplace(records.recordAt(r).block(), details);
    }
  }
}

const BirthDetails* RecordDetails::of(RecordView record) const {
  const auto found = details_.find(record.block());
  return found == details_.end() ? nullptr : found->second;
}

}  // namespace bazi
