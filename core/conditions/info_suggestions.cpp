/*
 * Collects the texts the loaded records hold, as suggestions for the information combos.
 * valuesFound and eventWordsFound read records 1 to recordCount and pass each trimmed column text
 * or event word to see. see counts the text and notes when it was first met. mostFrequent then
 * drops texts the combo's list already has, sorts by count with ties in first-met order, and keeps
 * at most `most`.
 */
#include "conditions/info_suggestions.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "conditions/info_fields.h"
#include "timing/event_year.h"
#include "timing/record_timing.h"

namespace bazi {
namespace {

struct Columns {
  int first;
  int count;
};

// 学历 is column 7, 职业1–3 columns 15–17, 流年事件1–5 columns 18–22.
Columns columnsOf(InfoField field) {
  switch (field) {
    case InfoField::Gender:
      return {1, 1};
    case InfoField::Education:
      return {7, 1};
    case InfoField::Occupation1:
    case InfoField::Occupation2:
    case InfoField::Occupation3:
      return {15, 3};
    default:
      return {18, 5};
  }
}

struct Seen {
  size_t count = 0;
  size_t first = 0;  // the order in which it was first met
};

// The texts seen, each with how often and in which order, as a list of the
// most frequent that `list` does not hold.
template <class Key>
std::vector<std::string> mostFrequent(const std::unordered_map<Key, Seen>& seen,
                                      const ChoiceList& list, size_t most) {
  std::vector<std::pair<std::string_view, Seen>> found;
  for (const auto& [text, entry] : seen) {
    if (findItem(list, text) < 0) found.emplace_back(text, entry);
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return a.second.count != b.second.count ? a.second.count > b.second.count
                                            : a.second.first < b.second.first;
  });
  std::vector<std::string> values;
  for (size_t i = 0; i < found.size() && i < most; ++i) values.emplace_back(found[i].first);
  return values;
}

// Blank texts are never counted. A new entry's `first` is the map size after insertion, so the
// first three distinct texts get 1, 2 and 3.
template <class Key>
void see(std::unordered_map<Key, Seen>& seen, std::string_view text) {
  if (text.empty()) return;
  Seen& entry = seen[Key(text)];
  if (entry.count++ == 0) entry.first = seen.size();
}

}  // namespace

std::vector<std::string> valuesFound(const RecordTable& records, InfoField field, size_t most) {
  const Columns columns = columnsOf(field);
  // The keys view the table's own fields, so the map is valid only while the table stays
  // unchanged.
  std::unordered_map<std::string_view, Seen> seen;
  for (size_t r = 1; r <= records.recordCount(); ++r) {
    const RecordView record = records.recordAt(r);
    for (int c = columns.first; c < columns.first + columns.count; ++c) {
      see(seen, trimBlanks(record.field(c)));
    }
  }
  return mostFrequent(seen, infoFieldList(field), most);
}

std::string eventWordOf(std::string_view eventText) {
  const timing::EventYearPlace year = timing::findEventYear(eventText);
  // A year of 0 means no year was found, and the whole text, trimmed, is the word.
  if (year.year == 0) return std::string(trimBlanks(eventText));
  constexpr std::string_view kYearWord = "年";
  size_t end = year.end;
  // A 年 right after the year's digits is cut with them; the text before the year and the text
  // after it are joined, then trimmed.
  if (eventText.substr(end, kYearWord.size()) == kYearWord) end += kYearWord.size();
  const std::string word =
      std::string(eventText.substr(0, year.begin)) + std::string(eventText.substr(end));
  return std::string(trimBlanks(word));
}

std::vector<std::string> eventWordsFound(const RecordTable& records, size_t most) {
  // The keys are owned strings, since eventWordOf builds each word anew.
  std::unordered_map<std::string, Seen> seen;
  for (size_t r = 1; r <= records.recordCount(); ++r) {
    const RecordView record = records.recordAt(r);
    for (int c = kFirstEventField; c < kFirstEventField + timing::kEventFields; ++c) {
      see(seen, eventWordOf(record.field(c)));
    }
  }
  return mostFrequent(seen, EventList, most);
}

}  // namespace bazi
