/*
 * Reads a record's sex, education, marital status and occupation texts into a fixed array,
 * skipping blanks and repeats within a family.
 */
#include "stats/record_features.h"

#include <algorithm>

#include "conditions/condition_panel.h"
#include "conditions/info_fields.h"

namespace bazi {
namespace {

constexpr int kEducationField = 7, kMarriageField = 13;
constexpr int kOccupationFields[] = {15, 16, 17};

// Indexed by the RecordFamily value, so the order must follow the enum's.
constexpr std::string_view kPrefixes[kRecordFamilyCount] = {"性别:", "学历:", "婚姻状态:", "职业:"};

// A repeat is one with the same family and text; the same text in two families is kept twice.
void addOnce(RecordFeatures& features, RecordFamily family, std::string_view text) {
  if (text.empty()) return;
  const auto end = features.items.begin() + features.count;
  const bool seen = std::any_of(features.items.begin(), end, [&](const RecordFeature& f) {
    return f.family == family && f.text == text;
  });
  // At most six calls reach here per record, one per field, so count stays within the array's six
  // slots.
  if (!seen) features.items[features.count++] = {family, text};
}

}  // namespace

std::string_view recordFamilyPrefix(RecordFamily family) { return kPrefixes[family]; }

RecordFeatures recordFeatures(RecordView record) {
  RecordFeatures features;
  const std::string_view sex = trimBlanks(record.field(kGenderField));
  if (findItem(GenderList, sex) >= 1) addOnce(features, kSexFamily, sex);
  addOnce(features, kEducationFamily, trimBlanks(record.field(kEducationField)));
  addOnce(features, kMarriageFamily, trimBlanks(record.field(kMarriageField)));
  // An occupation written in two of the three fields is kept once.
  for (int field : kOccupationFields) {
    addOnce(features, kOccupationFamily, trimBlanks(record.field(field)));
  }
  return features;
}

}  // namespace bazi
