/*
 * Keeps an ascending list of record numbers in step with edits of the records table: lookups are
 * binary searches, and each change moves the numbers past the changed place while the caller's
 * test picks the arriving or replaced records held.
 */
#include "workbench/record_subset.h"

#include <algorithm>

namespace bazi {

bool RecordSubset::holds(size_t number) const {
  return std::binary_search(numbers_.begin(), numbers_.end(), number);
}

void RecordSubset::follow(const RecordsChange& change, const std::function<bool(size_t)>& belongs) {
  const auto from = std::lower_bound(numbers_.begin(), numbers_.end(), change.record);
  switch (change.kind) {
    case RecordsChange::Kind::Inserted:
    case RecordsChange::Kind::Appended: {
      std::vector<uint32_t> arrived;
      for (size_t k = 0; k < change.count; ++k) {
        if (belongs(change.record + k)) arrived.push_back(static_cast<uint32_t>(change.record + k));
      }
      // Shift first, then insert: {2,5,9} with two records inserted at 5, only 6 belonging, gives
      // {2,7,11}, then {2,6,7,11}.
      for (auto it = from; it != numbers_.end(); ++it) *it += static_cast<uint32_t>(change.count);
      numbers_.insert(std::lower_bound(numbers_.begin(), numbers_.end(), change.record),
                      arrived.begin(), arrived.end());
      break;
    }
    case RecordsChange::Kind::Removed: {
      auto it = from;
      // A held record at the removed number is erased; later numbers drop by the count.
      if (it != numbers_.end() && *it == change.record) it = numbers_.erase(it);
      for (; it != numbers_.end(); ++it) *it -= static_cast<uint32_t>(change.count);
      break;
    }
    case RecordsChange::Kind::Replaced: {
      const bool held = from != numbers_.end() && *from == change.record;
      const bool keep = belongs(change.record);
      if (held && !keep) numbers_.erase(from);
      if (!held && keep) numbers_.insert(from, static_cast<uint32_t>(change.record));
      break;
    }
  }
}

}  // namespace bazi
