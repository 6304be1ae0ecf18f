/*
 * Reads and writes the "info" object of a conditions file against a ConditionPanel. readInfoFields
 * takes each key of the object and hands its value to one reader. The reader checks the JSON
 * shape, converts UTF-8 to GBK, and stores the result in the panel's combo texts or in its hour,
 * precision or grade choice. An unknown key or a bad value throws a ConditionFileError that names
 * the field and the offending value, and for list choices the list. writeInfoFields goes the other
 * way: it emits only the set fields, in UTF-8, and drops choices left at their "全部" item.
 */
#include "conditions/info_file.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "conditions/condition_file.h"
#include "conditions/info_fields.h"
#include "records/birth_details.h"
#include "text/gbk_codec.h"

namespace bazi {
namespace {

using Json = nlohmann::json;

// This unit compiles with GBK literals, while the file and its messages are
// UTF-8: its Chinese texts are written as u8 literals.
std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// One entry of "info": its key and the combos it fills, in panel order.
struct InfoEntry {
  const char8_t* key;
  // The panel field of the entry's first combo; the other combos follow it in infoTexts, so 职业
  // fills Occupation1 and the two after it.
  InfoField first;
  int combos;
};

constexpr InfoEntry kGender{u8"性别", InfoField::Gender, 1};
constexpr InfoEntry kEducation{u8"学历", InfoField::Education, 1};
constexpr InfoEntry kOccupations{u8"职业", InfoField::Occupation1, 3};
constexpr InfoEntry kEvents{u8"事件", InfoField::Event1, 5};
// Only listOfKeys walks this array, so its order is the order of keys in the unknown-field
// message.
constexpr InfoEntry kEntries[] = {kGender, kEducation, kOccupations, kEvents};
// The field 时辰, a choice of HourList; a file without it keeps every chart.
constexpr const char8_t* kHourKey = u8"时辰";
// The fields 时间精度 and 资料来源, the texts of PrecisionList, and a grade by
// its code or its name (written by its code); a file without them keeps
// every record.
constexpr const char8_t* kPrecisionKey = u8"时间精度";
constexpr const char8_t* kGradeKey = u8"资料来源";

// The field defaults to "info" for faults of the object as a whole, such as a value that is not an
// object.
[[noreturn]] void fail(const std::string& message, ConditionMistake mistake,
                       const std::string& field = "info", const std::string& value = {}) {
  ConditionFileError error(message, mistake);
  error.field = field;
  error.value = value;
  throw error;
}

std::string fieldName(const InfoEntry& entry) { return "info \"" + utf8(entry.key) + "\""; }

// The combo at offset k from entry.first; k must stay below entry.combos, which readKeywords
// ensures before it writes.
std::string& comboText(ConditionPanel& panel, const InfoEntry& entry, int k) {
  return panel.infoTexts[static_cast<size_t>(entry.first) + k];
}

void readGender(const Json& value, ConditionPanel& panel) {
  // The value is compared in UTF-8, before conversion; a non-text value is reported by its dump,
  // so 1 is reported as "1".
  if (!value.is_string() || (value != utf8(u8"男") && value != utf8(u8"女"))) {
    fail(fieldName(kGender) + utf8(u8" must be \"男\" or \"女\""), ConditionMistake::NotAGender,
         utf8(kGender.key), value.is_string() ? value.get<std::string>() : value.dump());
  }
  comboText(panel, kGender, 0) = gbk::fromUtf8(value.get<std::string>());
}

// Any text is accepted; "-" or blanks are stored as given, and infoFieldSet later treats them as
// unset.
void readEducation(const Json& value, ConditionPanel& panel) {
  if (!value.is_string()) {
    fail(fieldName(kEducation) + " must be a text", ConditionMistake::WrongShape,
         utf8(kEducation.key));
  }
  comboText(panel, kEducation, 0) = gbk::fromUtf8(value.get<std::string>());
}

void readKeywords(const Json& value, const InfoEntry& entry, ConditionPanel& panel) {
  const auto isText = [](const Json& item) { return item.is_string(); };
  if (!value.is_array() || !std::all_of(value.begin(), value.end(), isText)) {
    fail(fieldName(entry) + " must be a list of texts", ConditionMistake::WrongShape,
         utf8(entry.key));
  }
  // The count is checked before any combo is written, so a list that is too long leaves the panel
  // untouched; `most` carries the limit.
  if (value.size() > static_cast<size_t>(entry.combos)) {
    ConditionFileError error(fieldName(entry) + " takes at most " + std::to_string(entry.combos) +
                                 " keywords, not " + std::to_string(value.size()),
                             ConditionMistake::TooManyKeywords);
    error.field = utf8(entry.key);
    error.value = std::to_string(value.size());
    error.most = entry.combos;
    throw error;
  }
  // Combos past the list's length are not written and keep their previous text.
  for (size_t k = 0; k < value.size(); ++k) {
    comboText(panel, entry, static_cast<int>(k)) = gbk::fromUtf8(value[k].get<std::string>());
  }
}

// The item of `list` that `value` names; refused naming `choices` otherwise.
int readListChoice(const Json& value, const char8_t* key, const ChoiceList& list,
                   const char8_t* choices) {
  const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
  // A non-text value never enters the search and falls through to the error. A text match returns
  // its index in the list.
  for (int k = 0; value.is_string() && k < list.size(); ++k) {
    if (gbk::fromUtf8(text) == list.items[static_cast<size_t>(k)]) return k;
  }
  ConditionFileError error("info \"" + utf8(key) + "\" must be one of " + utf8(choices),
                           ConditionMistake::NotAnItem);
  error.field = utf8(key);
  error.value = text;
  error.list = &list;
  throw error;
}

void readHour(const Json& value, ConditionPanel& panel) {
  // The index is cast to HourChoice, and writeInfoFields indexes HourList by the same value, so
  // reading and writing map to the same item.
  panel.hour = static_cast<HourChoice>(
      readListChoice(value, kHourKey, HourList, u8"\"全部\", \"已知\", \"不详\""));
}

void readPrecision(const Json& value, ConditionPanel& panel) {
  panel.precision = readListChoice(value, kPrecisionKey, PrecisionList,
                                   u8"\"全部\", \"分钟\", \"刻\", \"时辰\", \"不详\"");
}

void readGrade(const Json& value, ConditionPanel& panel) {
  const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
  // Item 0 of GradeList ("全部") gives grade 0. A grade name gives gradeNamed's index plus 1, so
  // index 0 gives grade 1, which writeInfoFields writes back as SourceGrades[0].code.
  if (value.is_string() && gbk::fromUtf8(text) == GradeList.items[0]) {
    panel.grade = 0;
    return;
  }
  if (const std::optional<int> grade =
          value.is_string() ? gradeNamed(gbk::fromUtf8(text)) : std::nullopt) {
    panel.grade = *grade + 1;
    return;
  }
  ConditionFileError error("info \"" + utf8(kGradeKey) + "\" must be " + utf8(u8"\"全部\"") +
                               " or a grade: AA, A, B, C, DD, X",
                           ConditionMistake::NotAnItem);
  error.field = utf8(kGradeKey);
  error.value = text;
  error.list = &GradeList;
  throw error;
}

std::string listOfKeys() {
  std::string keys;
  for (const InfoEntry& entry : kEntries)
    keys += (keys.empty() ? "\"" : ", \"") + utf8(entry.key) + "\"";
  return keys + ", \"" + utf8(kHourKey) + "\", \"" + utf8(kPrecisionKey) + "\", \"" +
         utf8(kGradeKey) + "\"";
}

// The set texts among the combos of `entry`, trimmed, as UTF-8.
Json setTexts(const ConditionPanel& panel, const InfoEntry& entry) {
  // Unset combos are skipped, so the list closes gaps: combos "医生", "-", "教师" give ["医生", "教师"].
  Json texts = Json::array();
  for (int k = 0; k < entry.combos; ++k) {
    const std::string& text = panel.infoTexts[static_cast<size_t>(entry.first) + k];
    if (infoFieldSet(text)) texts.push_back(gbk::toUtf8(trimBlanks(text)));
  }
  return texts;
}

}  // namespace

void readInfoFields(const Json& info, ConditionPanel& panel) {
  if (!info.is_object()) fail("\"info\" must be an object", ConditionMistake::WrongShape);
  for (const auto& [key, value] : info.items()) {
    if (key == utf8(kGender.key)) {
      readGender(value, panel);
    } else if (key == utf8(kEducation.key)) {
      readEducation(value, panel);
    } else if (key == utf8(kOccupations.key)) {
      readKeywords(value, kOccupations, panel);
    } else if (key == utf8(kEvents.key)) {
      readKeywords(value, kEvents, panel);
    } else if (key == utf8(kHourKey)) {
      readHour(value, panel);
    } else if (key == utf8(kPrecisionKey)) {
      readPrecision(value, panel);
    } else if (key == utf8(kGradeKey)) {
      readGrade(value, panel);
    } else {
      // The unknown key itself becomes the error's field.
      fail("info: unknown field \"" + key + "\"; the fields are " + listOfKeys(),
           ConditionMistake::UnknownField, key);
    }
  }
}

Json writeInfoFields(const ConditionPanel& panel) {
  Json info = Json::object();
  // 性别 and 学历 have one combo each, written as a single text rather than a list.
  for (const InfoEntry& entry : {kGender, kEducation}) {
    const Json texts = setTexts(panel, entry);
    if (!texts.empty()) info[utf8(entry.key)] = texts[0];
  }
  // The check runs on the trimmed text. A gender other than 男 or 女 throws here rather than writing
  // a value that readGender would refuse.
  if (info.contains(utf8(kGender.key)) && info[utf8(kGender.key)] != utf8(u8"男") &&
      info[utf8(kGender.key)] != utf8(u8"女")) {
    fail(fieldName(kGender) + utf8(u8" holds neither \"男\" nor \"女\""),
         ConditionMistake::NotAGender, utf8(kGender.key),
         info[utf8(kGender.key)].get<std::string>());
  }
  for (const InfoEntry& entry : {kOccupations, kEvents}) {
    Json texts = setTexts(panel, entry);
    if (!texts.empty()) info[utf8(entry.key)] = std::move(texts);
  }
  // "全部" is left out, because a file without the key reads as 全部.
  if (panel.hour != HourChoice::All) {
    info[utf8(kHourKey)] = gbk::toUtf8(HourList.items[static_cast<size_t>(panel.hour)]);
  }
  // Precision 0 ("全部") or an index outside the list writes nothing.
  if (PrecisionList.contains(panel.precision) && panel.precision != 0) {
    info[utf8(kPrecisionKey)] =
        gbk::toUtf8(PrecisionList.items[static_cast<size_t>(panel.precision)]);
  }
  // Grade 0 or a grade beyond SourceGrades writes nothing; any other grade is written as the code
  // of SourceGrades[grade - 1].
  if (panel.grade > 0 && panel.grade <= static_cast<int>(SourceGrades.size())) {
    info[utf8(kGradeKey)] = std::string(SourceGrades[static_cast<size_t>(panel.grade - 1)].code);
  }
  return info;
}

}  // namespace bazi
