// Setting a row's selections by the texts the panel shows, for the conditions
// file and tests. Errors name the row and field in UTF-8 for the user.

#include <string>

#include "conditions/condition_panel.h"
#include "text/gbk_codec.h"
#include "text/shown_text.h"

namespace bazi {
namespace {

// Field names are in English for the error messages; a value outside the enum gives "?".
const char* fieldName(RowField field) {
  switch (field) {
    case RowField::Subject:
      return "subject";
    case RowField::Position:
      return "position";
    case RowField::Count:
      return "count";
    case RowField::Reveal:
      return "reveal";
    case RowField::Element:
      return "element";
    case RowField::Reference:
      return "reference";
    case RowField::Item:
      return "item";
  }
  return "?";
}

// For example, letter 'L' and k 3 give "row L3".
std::string rowName(const GroupInfo& info, int k) {
  return "row " + std::string(1, info.letter) + std::to_string(k);
}

[[noreturn]] void fail(const std::string& message) { throw ChoiceError(message); }

// Rows are numbered from 1 to info.rowCount. A k of 0 or rowCount + 1 throws before the panel is
// asked for the row.
ConditionRow& existingRow(ConditionPanel& panel, const GroupInfo& info, int k) {
  if (k < 1 || k > info.rowCount) {
    fail("group " + std::string(1, info.letter) + " has rows 1 to " +
         std::to_string(info.rowCount) + ", not " + std::to_string(k));
  }
  return panel.row(info.group, k);
}

// Converts each GBK item to UTF-8, quotes it and joins the items with ", ". An empty list gives an
// empty string.
std::string quotedItems(const ChoiceList& list) {
  std::string text;
  for (std::string_view item : list.items) {
    if (!text.empty()) text += ", ";
    text += "\"" + gbk::toUtf8(item) + "\"";
  }
  return text;
}

// Chooses the list that the field's index refers to. The subject list depends on the row itself;
// each of the four extra fields exists only in the group whose extra matches it, and any other
// group throws.
const ChoiceList& listOf(const GroupInfo& info, int k, const ConditionRow& row, RowField field) {
  switch (field) {
    case RowField::Subject:
      return subjectsOf(info.group, row);
    case RowField::Position:
      return info.positions;
    case RowField::Count:
      return info.counts;
    case RowField::Reveal:
      if (info.extra != RowExtra::Reveal) {
        fail(rowName(info, k) + ": group " + std::string(1, info.letter) +
             " has no reveal options (only groups A and F have)");
      }
      return RevealList;
    case RowField::Element:
      if (info.extra != RowExtra::Element) {
        fail(rowName(info, k) + ": group " + std::string(1, info.letter) +
             " has no element (only group I has)");
      }
      return *info.extraChoices;
    case RowField::Reference:
      if (info.extra != RowExtra::Reference) {
        fail(rowName(info, k) + ": group " + std::string(1, info.letter) +
             " has no reference (only group J has)");
      }
      return *info.extraChoices;
    case RowField::Item:
      if (info.extra != RowExtra::Item) {
        fail(rowName(info, k) + ": group " + std::string(1, info.letter) +
             " has no item (only group L has)");
      }
      return *info.extraChoices;
  }
  // Reached only for a field outside the enum. fail never returns, so the function needs no return
  // after it.
  fail(rowName(info, k) + ": unknown field");
}

}  // namespace

// Every check that can throw (row, field, text) runs before the row is written, so a failed call
// leaves the row unchanged.
void setRowChoice(ConditionPanel& panel, Group group, int k, RowField field,
                  std::string_view gbkText) {
  const GroupInfo& info = groupInfo(group);
  ConditionRow& row = existingRow(panel, info, k);
  const ChoiceList& list = listOf(info, k, row, field);
  const int index = findItem(list, gbkText);
  if (index < 0) {
    // In group L the subjects are those of the row's item.
    const std::string ofItem = field == RowField::Subject && info.extra == RowExtra::Item
                                   ? " of the item \"" +
                                         gbk::toUtf8(TimingItemList.items[static_cast<size_t>(
                                             TimingItemList.contains(row.item) ? row.item : 0)]) +
                                         "\""
                                   : "";
    ChoiceError error(rowName(info, k) + " " + fieldName(field) + ": \"" +
                      shown::text(gbk::toUtf8(gbkText)) + "\" is not among the choices" + ofItem +
                      " " + quotedItems(list));
    // Besides the message, the error carries the list that was searched and the unconverted GBK
    // text.
    error.list = &list;
    error.text = gbkText;
    throw error;
  }
  switch (field) {
    case RowField::Subject:
      row.subject = index;
      break;
    case RowField::Position:
      row.position = index;
      break;
    case RowField::Count:
      row.count = index;
      break;
    case RowField::Reveal:
      // The list index is cast straight to RevealOption, so RevealList must follow the order of
      // the enum.
      row.reveal = static_cast<RevealOption>(index);
      break;
    case RowField::Element:
      row.element = index;
      break;
    case RowField::Reference:
      row.reference = index;
      break;
    case RowField::Item:
      row.item = index;
      break;
  }
}

// Only group L rows take an event keyword. The text is stored as given, without being looked up in
// any list.
void setRowEvent(ConditionPanel& panel, Group group, int k, std::string_view gbkText) {
  const GroupInfo& info = groupInfo(group);
  ConditionRow& row = existingRow(panel, info, k);
  if (info.extra != RowExtra::Item) {
    fail(rowName(info, k) + ": group " + std::string(1, info.letter) +
         " has no event keyword (only group L has)");
  }
  row.event = gbkText;
}

void setRowFlag(ConditionPanel& panel, Group group, int k, std::string_view flagName, bool on) {
  const GroupInfo& info = groupInfo(group);
  ConditionRow& row = existingRow(panel, info, k);
  // Each check box belongs only to the groups whose extra names it.
  if (flagName == "notRevealed" && info.extra == RowExtra::NotRevealed) {
    row.notRevealed = on;
  } else if (flagName == "noHiddenStem" && info.extra == RowExtra::NoHiddenStem) {
    row.noHiddenStem = on;
  } else if (flagName == "notRevealed" || flagName == "noHiddenStem") {
    fail(rowName(info, k) + ": group " + std::string(1, info.letter) + " has no check box \"" +
         std::string(flagName) + "\" (notRevealed: groups B, E, G; noHiddenStem: group C)");
  } else {
    fail(rowName(info, k) + ": unknown check box \"" + gbk::toUtf8(flagName) +
         "\"; the check boxes are \"notRevealed\" and \"noHiddenStem\"");
  }
}

}  // namespace bazi
