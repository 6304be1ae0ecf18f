#pragma once
// Condition sets as JSON files (UTF-8), naming each set row by group letter and
// row number and each choice by the item text the panel shows, and the set
// information fields by their texts (conditions/info_file.h):
//
//   {"yinYangSwap": false,
//    "info": {"性别": "女", "学历": "硕士", "职业": ["医生", "教师"], "事件": ["出国"]},
//    "rows": [{"group": "A", "row": 1, "subject": "金", "position": "天干",
//              "count": "3", "reveal": "透干"},
//             {"group": "B", "row": 2, "subject": "水", "position": "时柱",
//              "count": "2", "notRevealed": true},
//             {"group": "I", "row": 1, "subject": "地支六冲", "position": "日时",
//              "element": "-", "count": "非0"},
//             {"group": "J", "row": 1, "subject": "帝旺", "reference": "日主",
//              "position": "月支", "count": "非0"},
//             {"group": "K", "row": 1, "subject": "纳音金", "position": "年柱",
//              "count": "非0"},
//             {"group": "L", "row": 1, "event": "结婚", "item": "流年与日支",
//              "subject": "地支六合", "count": "非0"}]}
//
// A field left out keeps the panel's initial value. A relation row (group I)
// takes only the positions of its kind's number of pillars, and an element
// only on a kind that forms one, as the panel allows. A row of group L has
// no position; its subject must be one of its item's, and without "event"
// it counts every dated event.
//
// Functions of their arguments alone: safe for concurrent access.

#include <stdexcept>
#include <string>
#include <string_view>

#include "conditions/condition_panel.h"

namespace bazi {

// What is wrong with a conditions file, for a message in the user's own words.
enum class ConditionMistake {
  NotJson,
  WrongShape,    // `field` is not an object, list, text, number or truth value as it must be
  UnknownField,  // `field` is no field there
  NoSuchGroup,   // `value` names no group
  NoSuchRow,     // the group has no row `value`
  MissingSubject,
  NotAnItem,  // `value` is not among the choices `list` of `field`
  ChoicesWithoutSubject,
  GivenTwice,
  TooManyKeywords,     // `value` keywords for `field`, which takes `most`
  NotAGender,          // `value` for 性别
  NotWritable,         // the panel holds what no file can say
  PositionDoesNotFit,  // `value`, the position, is not one of the subject's kind (group I)
  ElementWithoutOne,   // an element `value` on a kind that forms none (group I)
};

// what() is a UTF-8 message in English naming the row and field at fault;
// the members say the same for a message in another language.
class ConditionFileError : public std::runtime_error {
 public:
  ConditionFileError(const std::string& what, ConditionMistake mistake)
      : std::runtime_error(what), mistake(mistake) {}

  ConditionMistake mistake;
  Group group = Group::ChartElements;  // the group at fault, when `inGroup`
  bool inGroup = false;
  int row = 0;        // the row at fault, 0 for none
  std::string field;  // as the file names it: "subject", "count", "性别", … (UTF-8)
  std::string value;  // the text or number at fault (UTF-8)
  const ChoiceList* list = nullptr;
  int most = 0;
};

ConditionPanel readConditions(std::string_view utf8Json);
std::string writeConditions(const ConditionPanel& panel);

}  // namespace bazi
