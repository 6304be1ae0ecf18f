#include "stats/forced_features.h"

#include <vector>

#include "conditions/group_rules.h"
#include "conditions/info_fields.h"
#include "conditions/panel_rules.h"
#include "stats/feature_catalog.h"
#include "stats/record_features.h"

namespace bazi {
namespace {

struct GroupRow {
  Group group;
  ConditionRow row;
};

// True when the count choice lets no chart through with a count of 0.
bool countAtLeastOne(const ChoiceList& counts, int index) {
  const DecodedCount count = decodeCountChoice(counts, index);
  switch (count.form) {
    case CountForm::Exactly:
    case CountForm::AtLeast:
      return count.n >= 1;
    case CountForm::NotEqual:
      return count.n == 0;
    case CountForm::AtMost:
      break;
  }
  return false;
}

bool countExactlyZero(const ChoiceList& counts, int index) {
  const DecodedCount count = decodeCountChoice(counts, index);
  return count.form == CountForm::Exactly && count.n == 0;
}

int countItem(Group group, std::string_view text) {
  return findItem(groupInfo(group).counts, text);
}

// The text group whose count test counts `tally` alone.
const Group* groupCounting(Tally tally) {
  for (const Group& group : kAllGroups) {
    const GroupRules& rules = rulesOf(group);
    if (rules.form == RuleForm::Text && rules.text.counted == tally && !rules.text.alsoCounted) {
      return &group;
    }
  }
  return nullptr;
}

// The item of `places` pointing at `place`, or -1.
int positionItem(std::span<const Position> places, Place place) {
  for (size_t item = 0; item < places.size(); ++item) {
    if (places[item].place == place) return static_cast<int>(item);
  }
  return -1;
}

// The rows a set row of a text group makes certain for every chart it lets
// through. Its subject at a fixed place is there, so also on the stems or
// branches that place belongs to, and counted at least once; a count of at
// least one or of exactly zero is the count at "不固定"; the reveal radios
// 透干 and 通根 put the subject on a stem or among the hidden stems.
void addTextRows(Group group, const ConditionRow& row, std::vector<GroupRow>& rows) {
  const TextRules& text = rulesOf(group).text;
  const GroupInfo& info = groupInfo(group);
  const int notZero = countItem(group, "非0");
  const auto add = [&](Group g, int position, int count) {
    rows.push_back({g, canonicalRow(row.subject, position, count)});
  };
  const Position position = positionAt(text.places, row.position);
  if (row.position != 0) {
    add(group, row.position, notZero);
    add(group, 0, notZero);
    if (position.place == Place::Slot) {
      const bool onStem = position.index % 2 == 0;
      const int whole = positionItem(text.places, onStem ? Place::Stems : Place::Branches);
      if (whole >= 0 && (onStem ? text.onStems : text.onBranches)) add(group, whole, notZero);
    }
  }
  if (countAtLeastOne(info.counts, row.count)) add(group, 0, notZero);
  if (row.position == 0 && countExactlyZero(info.counts, row.count)) {
    add(group, 0, countItem(group, "0"));
  }
  if (text.reveal.kind != RevealKind::Radios) return;
  if (row.reveal == RevealOption::Revealed && text.onStems == text.counted) {
    const int stems = positionItem(text.places, Place::Stems);
    if (stems >= 0) add(group, stems, notZero);
  }
  if (row.reveal == RevealOption::Rooted) {
    if (const Group* hidden = groupCounting(text.reveal.tally)) {
      add(*hidden, 0, countItem(*hidden, "非0"));
    }
  }
}

// A pillar row's subject marks what its position points at, so it marks
// something: counted at least once, at that position and anywhere, with the
// row's element or any. Counted 0 times anywhere, it is the row of its count 0.
void addPillarRows(Group group, const ConditionRow& row, std::vector<GroupRow>& rows) {
  const int notZero = countItem(group, "非0");
  if (row.position == 0 && countExactlyZero(groupInfo(group).counts, row.count)) {
    rows.push_back(
        {group, canonicalRow(row.subject, 0, countItem(group, "0"), row.element, row.reference)});
    return;
  }
  const bool present = row.position != 0 || countAtLeastOne(groupInfo(group).counts, row.count);
  if (!present) return;
  for (int position : {row.position, 0}) {
    for (int element : {row.element, 0}) {
      rows.push_back({group, canonicalRow(row.subject, position, notZero, element, row.reference)});
    }
  }
}

std::vector<GroupRow> certainRows(const ConditionPanel& panel) {
  std::vector<GroupRow> rows;
  for (Group group : kAllGroups) {
    const GroupRules& rules = rulesOf(group);
    const GroupInfo& info = groupInfo(group);
    const int firstNamed = offersAnySubject(group) ? 2 : 1;
    for (int k = 1; k <= info.rowCount; ++k) {
      const ConditionRow& row = panel.row(group, k);
      if (row.subject < firstNamed || !subjectsOf(group, row).contains(row.subject) ||
          !info.positions.contains(row.position) || !info.counts.contains(row.count) ||
          !rowChoicesFit(group, row)) {
        continue;  // "不指定", or a row no chart passes
      }
      if (rules.form == RuleForm::Text) addTextRows(group, row, rows);
      if (rules.form == RuleForm::Pillars) addPillarRows(group, row, rows);
      // Events are compared apart, keyword by keyword: no feature is about them.
    }
  }
  return rows;
}

// Whether the row's position holds one text or one stage: a chart has one of
// the features that differ from it in the subject alone.
bool holdsOne(const CatalogFeature& feature) {
  const GroupRules& rules = rulesOf(feature.group);
  if (rules.form == RuleForm::Text) {
    return positionAt(rules.text.places, feature.row.position).place == Place::Slot;
  }
  return feature.group == Group::Stages && feature.row.position != 0;
}

bool sameButSubject(const CatalogFeature& a, const CatalogFeature& b) {
  ConditionRow row = b.row;
  row.subject = a.row.subject;
  return a.group == b.group && a.row == row;
}

// Whether every chart with `certain` lacks the feature of `other`: the same
// subject (element, reference) counted at least once against counted 0 times
// anywhere. 土 非0 rules out 缺:土; 缺:土 rules out 土 at any place.
bool countsExclude(const GroupRow& certain, const CatalogFeature& other) {
  if (certain.group != other.group) return false;
  ConditionRow row = other.row;
  row.position = certain.row.position;
  row.count = certain.row.count;
  if (!(row == certain.row)) return false;
  const int zero = countItem(other.group, "0");
  const int notZero = countItem(other.group, "非0");
  return (certain.row.count == notZero && other.row.count == zero && other.row.position == 0) ||
         (certain.row.count == zero && certain.row.position == 0 && other.row.count == notZero);
}

void addInfoFeature(const ConditionPanel& panel, InfoField field, RecordFamily family,
                    FeatureNames& names) {
  const std::string& text = panel.infoTexts[static_cast<size_t>(field)];
  if (!infoFieldSet(text)) return;
  names.insert(std::string(recordFamilyPrefix(family)) + std::string(trimBlanks(text)));
}

// A record has one sex: the one a query asks for rules out the other.
void addOtherSex(ForcedFeatures& forced) {
  const std::string prefix(recordFamilyPrefix(kSexFamily));
  const std::string men = prefix + "男", women = prefix + "女";
  if (forced.present.contains(men)) forced.absent.insert(women);
  if (forced.present.contains(women)) forced.absent.insert(men);
}

}  // namespace

ForcedFeatures forcedFeatures(const ConditionPanel& panel) {
  ForcedFeatures forced;
  const std::span<const CatalogFeature> catalog = featureCatalog();
  std::vector<bool> present(catalog.size(), false);
  const std::vector<GroupRow> certain = certainRows(panel);
  for (const GroupRow& row : certain) {
    const int id = chartFeatureOfRow(row.group, row.row);
    if (id >= 0) present[static_cast<size_t>(id)] = true;
  }
  for (const GroupRow& row : certain) {
    for (size_t id = 0; id < catalog.size(); ++id) {
      if (countsExclude(row, catalog[id])) forced.absent.insert(catalog[id].name);
    }
  }
  for (size_t id = 0; id < catalog.size(); ++id) {
    if (!present[id]) continue;
    forced.present.insert(catalog[id].name);
    if (!holdsOne(catalog[id])) continue;
    for (size_t other = 0; other < catalog.size(); ++other) {
      if (!present[other] && sameButSubject(catalog[id], catalog[other])) {
        forced.absent.insert(catalog[other].name);
      }
    }
  }
  addInfoFeature(panel, InfoField::Gender, kSexFamily, forced.present);
  addInfoFeature(panel, InfoField::Education, kEducationFamily, forced.present);
  addOtherSex(forced);
  return forced;
}

std::vector<FeatureStat> setForcedApart(std::vector<FeatureStat>& rows, const ForcedFeatures& first,
                                        const ForcedFeatures& second) {
  std::vector<FeatureStat> forced;
  std::vector<FeatureStat> compared;
  for (FeatureStat& row : rows) {
    const bool isForced = (row.k == row.n && first.present.contains(row.feature)) ||
                          (row.k == 0 && first.absent.contains(row.feature)) ||
                          (row.K == row.N && second.present.contains(row.feature)) ||
                          (row.K == 0 && second.absent.contains(row.feature));
    if (!isForced) {
      compared.push_back(std::move(row));
      continue;
    }
    row.forced = true;
    row.q = kNotANumber;
    forced.push_back(std::move(row));
  }
  rows = std::move(compared);
  if (!forced.empty()) rankByQ(rows);
  return forced;
}

}  // namespace bazi
