#pragma once
// The birth details of a collection's records, found by the record itself
// rather than by its number: the matches, a half or a stratum share the
// records' storage, so any table made of them finds each record's details.
// A record without details finds none.
//
// Built and read on one thread; the records and the collection must outlive
// it and not change meanwhile.
//
//   const RecordDetails details(workspace.records, workspace.collection);
//   if (const BirthDetails* d = details.of(matches.recordAt(1))) use((*d)[kGradeDetail]);

#include <unordered_map>

#include "records/birth_details.h"
#include "records/collection.h"
#include "records/record_table.h"

namespace bazi {

class RecordDetails {
 public:
  RecordDetails() = default;
  // `collection` is the one beside `records` (record i's details are its).
  RecordDetails(const ChartTable& records, const Collection& collection);

  // Null when the record has none.
  const BirthDetails* of(RecordView record) const;
  // True when some record has details.
  bool any() const { return !details_.empty(); }

 private:
  std::unordered_map<const char*, const BirthDetails*> details_;
};

}  // namespace bazi
