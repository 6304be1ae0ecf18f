// The information fields against the record: which columns each reads and how.

#include "conditions/info_fields.h"

#include <algorithm>
#include <array>

#include "text/blanks.h"
#include "text/gbk_codec.h"

namespace bazi {
namespace {

constexpr std::string_view kUnset = "-";

struct FieldRule {
  InfoField field;
  InfoFilter::Test test;
  int firstColumn;  // 0-based record columns, as in ColumnTitles
  int columnCount;
};

// 性别 and 学历 must equal the record's field; a keyword must occur in one of
// 职业1–3 or 流年事件1–5. The cheap whole-field tests come first.
constexpr std::array<FieldRule, kInfoFieldCount> kRules = {{
    {InfoField::Gender, InfoFilter::Test::Equals, kGenderField, 1},
    {InfoField::Education, InfoFilter::Test::Equals, 7, 1},
    {InfoField::Occupation1, InfoFilter::Test::Occurs, 15, 3},
    {InfoField::Occupation2, InfoFilter::Test::Occurs, 15, 3},
    {InfoField::Occupation3, InfoFilter::Test::Occurs, 15, 3},
    {InfoField::Event1, InfoFilter::Test::Occurs, 18, 5},
    {InfoField::Event2, InfoFilter::Test::Occurs, 18, 5},
    {InfoField::Event3, InfoFilter::Test::Occurs, 18, 5},
    {InfoField::Event4, InfoFilter::Test::Occurs, 18, 5},
    {InfoField::Event5, InfoFilter::Test::Occurs, 18, 5},
}};

// True when the walk of `text` from the boundary `from` lands on `at`.
bool walksOnto(std::string_view text, size_t from, size_t at) {
  while (from < at) from += gbk::characterLength(text, from);
  return from == at;
}

bool occursInColumns(const RecordView& record, const InfoFilter::FieldTest& t) {
  for (int column = t.firstColumn; column < t.firstColumn + t.columnCount; ++column) {
    if (containsCharacters(record.field(column), t.text)) return true;
  }
  return false;
}

// Trimming only shortens a field, so one no longer than the text needs no walk.
bool equalsTrimmed(std::string_view field, const std::string& text) {
  if (field.size() <= text.size()) return field == text;
  return trimBlanks(field) == text;
}

bool holds(const RecordView& record, const InfoFilter::FieldTest& t) {
  if (t.test == InfoFilter::Test::Equals) return equalsTrimmed(record.field(t.firstColumn), t.text);
  return occursInColumns(record, t);
}

}  // namespace

std::string_view trimBlanks(std::string_view gbkText) { return gbk::trimBlanks(gbkText); }

bool containsCharacters(std::string_view gbkText, std::string_view keyword) {
  // The byte search finds candidates fast; the walk keeps only those that
  // start and end on character boundaries.
  size_t boundary = 0;
  while (true) {
    const size_t found = gbkText.find(keyword, boundary);
    if (found == std::string_view::npos) return false;
    while (boundary < found) boundary += gbk::characterLength(gbkText, boundary);
    if (boundary == found && walksOnto(gbkText, found, found + keyword.size())) return true;
    if (boundary == found) boundary += gbk::characterLength(gbkText, boundary);
    if (boundary >= gbkText.size()) return false;
  }
}

bool infoFieldSet(std::string_view gbkText) {
  const std::string_view trimmed = trimBlanks(gbkText);
  return !trimmed.empty() && trimmed != kUnset;
}

int setInfoFieldCount(const ConditionPanel& panel) {
  return static_cast<int>(
      std::count_if(panel.infoTexts.begin(), panel.infoTexts.end(),
                    [](const std::string& text) { return infoFieldSet(text); }));
}

InfoFilter::InfoFilter(const ConditionPanel& panel) {
  for (const FieldRule& rule : kRules) {
    const std::string& text = panel.infoTexts[static_cast<size_t>(rule.field)];
    if (!infoFieldSet(text)) continue;
    tests_.push_back(
        {rule.test, std::string(trimBlanks(text)), rule.firstColumn, rule.columnCount});
  }
}

bool InfoFilter::matches(const RecordView& record) const {
  return std::all_of(tests_.begin(), tests_.end(),
                     [&](const FieldTest& t) { return holds(record, t); });
}

}  // namespace bazi
