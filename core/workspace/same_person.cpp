/*
 * Decides whether two records share a trimmed, non-empty name and the same trimmed birth text, and
 * finds the first record of the table that does.
 */
#include "workspace/same_person.h"

#include "text/blanks.h"

namespace bazi {
namespace {

constexpr int kNameField = 0;

bool samePerson(std::string_view name, std::string_view birth, std::string_view otherName,
                std::string_view otherBirth) {
  // Only the name must be non-empty: two blank births trim to equal texts, so a named record
  // without a birth matches another without one.
  name = gbk::trimBlanks(name);
  return !name.empty() && name == gbk::trimBlanks(otherName) &&
         gbk::trimBlanks(birth) == gbk::trimBlanks(otherBirth);
}

}  // namespace

bool samePerson(const ChartRecord& a, const ChartRecord& b) {
  return samePerson(a[kNameField], a[kBirthField], b[kNameField], b[kBirthField]);
}

std::optional<size_t> samePersonRecord(const RecordTable& records, const ChartRecord& record,
                                       size_t skip) {
  // A nameless record can match nothing, so the scan is skipped; a `skip` of 0 excludes no record,
  // since numbers start at 1.
  if (gbk::trimBlanks(record[kNameField]).empty()) return std::nullopt;
  for (size_t i = 1; i <= records.recordCount(); ++i) {
    if (i == skip) continue;
    const RecordView other = records.recordAt(i);
    if (samePerson(record[kNameField], record[kBirthField], other.field(kNameField),
                   other.field(kBirthField))) {
      return i;
    }
  }
  return std::nullopt;
}

}  // namespace bazi
