#include "stats/record_features.h"

#include <algorithm>

#include "conditions/condition_panel.h"

namespace bazi {
namespace {

constexpr int kEducationField = 7, kMarriageField = 13;
constexpr int kOccupationFields[] = {15, 16, 17};

constexpr std::string_view kPrefixes[kRecordFamilyCount] = {"性别:", "学历:", "婚姻状态:", "职业:"};

bool isAsciiBlank(unsigned char byte) {
  return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n';
}

bool isFullWidthSpace(std::string_view text, size_t at) {
  return text.size() - at >= 2 && static_cast<unsigned char>(text[at]) == 0xA1 &&
         static_cast<unsigned char>(text[at + 1]) == 0xA1;
}

size_t characterBytes(std::string_view text, size_t at) {
  return static_cast<unsigned char>(text[at]) >= 0x80 && at + 1 < text.size() ? 2 : 1;
}

void addOnce(RecordFeatures& features, RecordFamily family, std::string_view text) {
  if (text.empty()) return;
  const auto end = features.items.begin() + features.count;
  const bool seen = std::any_of(features.items.begin(), end, [&](const RecordFeature& f) {
    return f.family == family && f.text == text;
  });
  if (!seen) features.items[features.count++] = {family, text};
}

}  // namespace

std::string_view recordFamilyPrefix(RecordFamily family) { return kPrefixes[family]; }

std::string_view trimmedText(std::string_view text) {
  size_t first = text.size(), end = 0;
  for (size_t at = 0; at < text.size();) {
    const size_t bytes = characterBytes(text, at);
    const bool blank = bytes == 1 ? isAsciiBlank(static_cast<unsigned char>(text[at]))
                                  : isFullWidthSpace(text, at);
    if (!blank) {
      first = std::min(first, at);
      end = at + bytes;
    }
    at += bytes;
  }
  return first < end ? text.substr(first, end - first) : std::string_view();
}

RecordFeatures recordFeatures(RecordView record) {
  RecordFeatures features;
  const std::string_view sex = trimmedText(record.field(kSexField));
  if (findItem(GenderList, sex) >= 1) addOnce(features, kSexFamily, sex);
  addOnce(features, kEducationFamily, trimmedText(record.field(kEducationField)));
  addOnce(features, kMarriageFamily, trimmedText(record.field(kMarriageField)));
  for (int field : kOccupationFields) {
    addOnce(features, kOccupationFamily, trimmedText(record.field(field)));
  }
  return features;
}

}  // namespace bazi
