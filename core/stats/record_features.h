#pragma once
// The yes/no features of a record's own texts: sex, education, marital status
// and occupation, each named by its family and the text, e.g. "学历:本科".
//
// Functions of their arguments alone: safe for concurrent access.

#include <array>
#include <string_view>

#include "records/chart_record.h"

namespace bazi {

enum RecordFamily { kSexFamily, kEducationFamily, kMarriageFamily, kOccupationFamily };
inline constexpr size_t kRecordFamilyCount = 4;

// The GBK prefix of a family's feature names, e.g. "学历:".
std::string_view recordFamilyPrefix(RecordFamily family);

// The record's features as (family, text) pairs, each at most once, the texts
// trimmed as the information fields of a query trim them: the sex
// when it reads "男" or "女", the education and marital status when not
// blank, and each distinct occupation of 职业1 to 职业3.
struct RecordFeature {
  RecordFamily family;
  std::string_view text;  // trimmed, never empty; points into the record
};
struct RecordFeatures {
  std::array<RecordFeature, 6> items;
  size_t count = 0;
};
RecordFeatures recordFeatures(RecordView record);

}  // namespace bazi
