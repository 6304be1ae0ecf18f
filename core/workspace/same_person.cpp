#include "workspace/same_person.h"

#include "text/blanks.h"

namespace bazi {
namespace {

constexpr int kNameField = 0;

}  // namespace

std::optional<size_t> samePersonRecord(const RecordTable& records, const ChartRecord& record,
                                       size_t skip) {
  const std::string_view name = gbk::trimBlanks(record[kNameField]);
  if (name.empty()) return std::nullopt;
  const std::string_view birth = gbk::trimBlanks(record[kBirthField]);
  for (size_t i = 1; i <= records.recordCount(); ++i) {
    if (i == skip) continue;
    const RecordView other = records.recordAt(i);
    if (gbk::trimBlanks(other.field(kNameField)) == name &&
        gbk::trimBlanks(other.field(kBirthField)) == birth) {
      return i;
    }
  }
  return std::nullopt;
}

}  // namespace bazi
