#include "conditions/condition_file.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "conditions/info_fields.h"
#include "conditions/info_file.h"
#include "conditions/panel_rules.h"
#include "text/gbk_codec.h"
#include "text/shown_text.h"

namespace bazi {
namespace {

using Json = nlohmann::json;

[[noreturn]] void fail(const std::string& message, ConditionMistake mistake,
                       const std::string& field = {}) {
  ConditionFileError error(message, mistake);
  error.field = field;
  throw error;
}

// A mistake in row k of `group` (k 0: in the group, no row yet).
[[noreturn]] void failInRow(const std::string& message, ConditionMistake mistake, Group group,
                            int k, const std::string& field = {}, const std::string& value = {}) {
  ConditionFileError error(message, mistake);
  error.group = group;
  error.inGroup = true;
  error.row = k;
  error.field = field;
  error.value = value;
  throw error;
}

std::string rowName(char letter, int k) { return std::string(1, letter) + std::to_string(k); }

// "A, B, … K": the letters of every group, in panel order.
std::string groupLetters() {
  std::string letters;
  for (Group g : kAllGroups) {
    if (!letters.empty()) letters += ", ";
    letters += groupInfo(g).letter;
  }
  return letters;
}

Group groupFromLetter(const Json& entry, size_t index) {
  const auto it = entry.find("group");
  if (it == entry.end() || !it->is_string() || it->get<std::string>().size() != 1) {
    ConditionFileError error(
        "rows[" + std::to_string(index) + "]: \"group\" must be one of " + groupLetters(),
        ConditionMistake::NoSuchGroup);
    if (it != entry.end()) error.value = it->is_string() ? it->get<std::string>() : it->dump();
    throw error;
  }
  const char letter = it->get<std::string>()[0];
  for (Group g : kAllGroups) {
    if (groupInfo(g).letter == letter) return g;
  }
  ConditionFileError error("rows[" + std::to_string(index) + "]: unknown group \"" +
                               shown::text(it->get<std::string>()) + "\"; the groups are " +
                               groupLetters(),
                           ConditionMistake::NoSuchGroup);
  error.value = it->get<std::string>();
  throw error;
}

int rowNumber(const Json& entry, size_t index, const GroupInfo& info) {
  const auto it = entry.find("row");
  if (it == entry.end() || !it->is_number_integer()) {
    failInRow("rows[" + std::to_string(index) + "]: \"row\" must be a whole number",
              ConditionMistake::WrongShape, info.group, 0, "row");
  }
  // Compared at full width: a number beyond int must not wrap onto a row.
  const bool inRange = it->is_number_unsigned()
                           ? it->get<uint64_t>() - 1 < static_cast<uint64_t>(info.rowCount)
                           : it->get<int64_t>() >= 1 && it->get<int64_t>() <= info.rowCount;
  if (!inRange) {
    failInRow("rows[" + std::to_string(index) + "]: group " + std::string(1, info.letter) +
                  " has rows 1 to " + std::to_string(info.rowCount) + ", not " + it->dump(),
              ConditionMistake::NoSuchRow, info.group, 0, "row", it->dump());
  }
  return it->get<int>();
}

bool groupHasField(const GroupInfo& info, const std::string& field) {
  if (field == "group" || field == "row" || field == "subject") return true;
  if (field == "count") return true;
  // Group L has no position; its item picks the subject list.
  if (field == "position") return info.extra != RowExtra::Item;
  if (field == "item" || field == "event") return info.extra == RowExtra::Item;
  if (field == "reveal") return info.extra == RowExtra::Reveal;
  if (field == "notRevealed") return info.extra == RowExtra::NotRevealed;
  if (field == "noHiddenStem") return info.extra == RowExtra::NoHiddenStem;
  if (field == "element") return info.extra == RowExtra::Element;
  if (field == "reference") return info.extra == RowExtra::Reference;
  return false;
}

std::string textField(const Json& value, const std::string& where, Group group, int k,
                      const std::string& field) {
  if (!value.is_string()) {
    failInRow(where + " must be a text", ConditionMistake::WrongShape, group, k, field);
  }
  return gbk::fromUtf8(value.get<std::string>());
}

std::string quotedItem(const ChoiceList& list, int item) {
  return "\"" + gbk::toUtf8(list.items[static_cast<size_t>(item)]) + "\"";
}

// The positions that fit `subject`, quoted and joined.
std::string fittingPositions(const GroupInfo& info, int subject) {
  std::string text;
  for (int p = 0; p < info.positions.size(); ++p) {
    if (!positionFits(info.group, subject, p)) continue;
    if (!text.empty()) text += ", ";
    text += quotedItem(info.positions, p);
  }
  return text;
}

// A relation row whose position is of the other number of pillars, or with an
// element on a kind that forms none: the panel would never hold it.
void refuseChoicesThatDoNotFit(const ConditionPanel& panel, const GroupInfo& info, int k,
                               const std::string& name) {
  const ConditionRow& row = panel.row(info.group, k);
  if (row.subject == 0) return;
  const std::string subject = quotedItem(subjectsOf(info.group, row), row.subject);
  if (!positionFits(info.group, row.subject, row.position)) {
    failInRow(name + " position: " + quotedItem(info.positions, row.position) +
                  " does not fit the subject " + subject + "; it takes " +
                  fittingPositions(info, row.subject),
              ConditionMistake::PositionDoesNotFit, info.group, k, "position",
              gbk::toUtf8(info.positions.items[static_cast<size_t>(row.position)]));
  }
  if (info.extra == RowExtra::Element && row.element != 0 &&
      !elementEnabled(panel, info.group, k)) {
    failInRow(name + " element: " + subject + " forms no element; give \"-\" or leave it out",
              ConditionMistake::ElementWithoutOne, info.group, k, "element",
              gbk::toUtf8(info.extraChoices->items[static_cast<size_t>(row.element)]));
  }
}

void applyRow(ConditionPanel& panel, const Json& entry, size_t index) {
  if (!entry.is_object()) {
    fail("rows[" + std::to_string(index) + "] must be an object", ConditionMistake::WrongShape,
         "rows");
  }
  const Group group = groupFromLetter(entry, index);
  const GroupInfo& info = groupInfo(group);
  const int k = rowNumber(entry, index, info);
  const std::string name = "row " + rowName(info.letter, k);
  for (const auto& [field, value] : entry.items()) {
    if (!groupHasField(info, field))
      failInRow(name + ": group " + std::string(1, info.letter) + " has no field \"" +
                    shown::text(field) + "\"",
                ConditionMistake::UnknownField, group, k, field);
  }
  if (!entry.contains("subject")) {
    failInRow(name + ": \"subject\" is missing", ConditionMistake::MissingSubject, group, k,
              "subject");
  }
  // The item first: it picks the list the subject is taken from.
  static constexpr std::pair<const char*, RowField> kChoices[] = {
      {"item", RowField::Item},          {"subject", RowField::Subject},
      {"position", RowField::Position},  {"count", RowField::Count},
      {"reveal", RowField::Reveal},      {"element", RowField::Element},
      {"reference", RowField::Reference}};
  for (const auto& [field, rowField] : kChoices) {
    if (!entry.contains(field)) continue;
    const std::string text = textField(entry[field], name + " " + field, group, k, field);
    try {
      setRowChoice(panel, group, k, rowField, text);
    } catch (const ChoiceError& e) {
      ConditionFileError error(e.what(), ConditionMistake::NotAnItem);
      error.group = group;
      error.inGroup = true;
      error.row = k;
      error.field = field;
      error.value = gbk::toUtf8(text);
      error.list = e.list;
      throw error;
    }
  }
  for (const char* flag : {"notRevealed", "noHiddenStem"}) {
    if (!entry.contains(flag)) continue;
    if (!entry[flag].is_boolean()) {
      failInRow(name + " " + flag + " must be true or false", ConditionMistake::WrongShape, group,
                k, flag);
    }
    setRowFlag(panel, group, k, flag, entry[flag].get<bool>());
  }
  if (entry.contains("event")) {
    setRowEvent(panel, group, k, textField(entry["event"], name + " event", group, k, "event"));
  }
  if (panel.row(group, k).subject == 0 && entry.size() > 3) {
    failInRow(name + ": a row whose subject is \"-\" takes no other choice",
              ConditionMistake::ChoicesWithoutSubject, group, k);
  }
  refuseChoicesThatDoNotFit(panel, info, k, name);
}

}  // namespace

ConditionPanel readConditions(std::string_view utf8Json) {
  Json doc = Json::parse(utf8Json, nullptr, false);
  if (doc.is_discarded()) fail("the conditions are not valid JSON", ConditionMistake::NotJson);
  if (!doc.is_object()) {
    fail("the conditions must be a JSON object", ConditionMistake::WrongShape);
  }
  for (const auto& [key, value] : doc.items()) {
    if (key != "yinYangSwap" && key != "info" && key != "rows") {
      fail("unknown field \"" + shown::text(key) + "\"", ConditionMistake::UnknownField, key);
    }
  }
  ConditionPanel panel;
  if (doc.contains("yinYangSwap")) {
    if (!doc["yinYangSwap"].is_boolean()) {
      fail("\"yinYangSwap\" must be true or false", ConditionMistake::WrongShape, "yinYangSwap");
    }
    panel.yinYangSwap = doc["yinYangSwap"].get<bool>();
  }
  if (doc.contains("info")) readInfoFields(doc["info"], panel);
  if (doc.contains("rows")) {
    if (!doc["rows"].is_array()) {
      fail("\"rows\" must be a list", ConditionMistake::WrongShape, "rows");
    }
    std::set<std::pair<Group, int>> seen;
    for (size_t i = 0; i < doc["rows"].size(); ++i) {
      const Json& entry = doc["rows"][i];
      applyRow(panel, entry, i);
      const Group group = groupFromLetter(entry, i);
      const int k = entry["row"].get<int>();
      if (!seen.insert({group, k}).second) {
        failInRow("row " + rowName(groupInfo(group).letter, k) + " is given twice",
                  ConditionMistake::GivenTwice, group, k);
      }
    }
  }
  return panel;
}

std::string writeConditions(const ConditionPanel& panel) {
  Json rows = Json::array();
  for (Group group : kAllGroups) {
    const GroupInfo& info = groupInfo(group);
    for (int k = 1; k <= info.rowCount; ++k) {
      const ConditionRow& row = panel.row(group, k);
      if (row.subject == 0) continue;
      const ChoiceList& subjects = subjectsOf(group, row);
      if (!subjects.contains(row.subject) || !info.positions.contains(row.position) ||
          !info.counts.contains(row.count) || !rowChoicesFit(group, row)) {
        failInRow("row " + rowName(info.letter, k) + " holds a choice outside its lists",
                  ConditionMistake::NotWritable, group, k);
      }
      Json entry = {{"group", std::string(1, info.letter)},
                    {"row", k},
                    {"subject", gbk::toUtf8(subjects.items[row.subject])}};
      if (info.extra == RowExtra::Item) {
        entry["item"] = gbk::toUtf8(info.extraChoices->items[static_cast<size_t>(row.item)]);
        if (infoFieldSet(row.event)) entry["event"] = gbk::toUtf8(trimBlanks(row.event));
      } else {
        entry["position"] = gbk::toUtf8(info.positions.items[row.position]);
      }
      entry["count"] = gbk::toUtf8(info.counts.items[row.count]);
      if (info.extra == RowExtra::Reveal && row.reveal != RevealOption::None) {
        entry["reveal"] = gbk::toUtf8(RevealList.items[static_cast<int>(row.reveal)]);
      }
      if (info.extra == RowExtra::NotRevealed) entry["notRevealed"] = row.notRevealed;
      if (info.extra == RowExtra::NoHiddenStem) entry["noHiddenStem"] = row.noHiddenStem;
      if (info.extra == RowExtra::Element || info.extra == RowExtra::Reference) {
        const int extra = info.extra == RowExtra::Element ? row.element : row.reference;
        entry[info.extra == RowExtra::Element ? "element" : "reference"] =
            gbk::toUtf8(info.extraChoices->items[static_cast<size_t>(extra)]);
      }
      rows.push_back(std::move(entry));
    }
  }
  Json doc = {{"yinYangSwap", panel.yinYangSwap}, {"rows", std::move(rows)}};
  if (Json info = writeInfoFields(panel); !info.empty()) doc["info"] = std::move(info);
  return doc.dump(2) + "\n";
}

}  // namespace bazi
