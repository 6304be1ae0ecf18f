#pragma once
// The information fields of the panel (性别, 学历, three occupation and five
// event keywords) as conditions on the chart's own record. A field at "-", or
// holding nothing but blanks, is not set; every set field is one condition,
// joined by "and" with the chart rows.
//
// The texts are GBK and are read character by character (the codec's walk),
// so a keyword is only ever found as whole characters.
//
// An InfoFilter is only read once made: safe for concurrent access.

#include <string>
#include <string_view>
#include <vector>

#include "conditions/condition_panel.h"
#include "records/chart_record.h"

namespace bazi {

// `gbkText` without its leading and trailing blanks (text/blanks.h).
std::string_view trimBlanks(std::string_view gbkText);

// True when `keyword` occurs in `gbkText` starting and ending on character
// boundaries of `gbkText`. The empty keyword occurs everywhere.
bool containsCharacters(std::string_view gbkText, std::string_view keyword);

// True when an information combo showing `gbkText` states a condition.
bool infoFieldSet(std::string_view gbkText);

// The number of set information fields of the panel.
int setInfoFieldCount(const ConditionPanel& panel);

// The set information fields of one query, prepared once (trimmed) and then
// tested against every record.
class InfoFilter {
 public:
  explicit InfoFilter(const ConditionPanel& panel);

  // The number of set fields: each is one condition of the run.
  int conditionCount() const { return static_cast<int>(tests_.size()); }
  // True when the record meets every set field (always, when none is set).
  bool matches(const RecordView& record) const;

  enum class Test { Equals, Occurs };
  struct FieldTest {
    Test test;
    std::string text;  // trimmed
    int firstColumn;   // the record columns it reads
    int columnCount;
  };

 private:
  std::vector<FieldTest> tests_;  // in panel order: the whole-field comparisons first
};

}  // namespace bazi
