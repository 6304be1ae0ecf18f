/*
 * Builds, once and on first use, the list of chart features from the kFamilies table: for each
 * family it looks up the family's position, count and reference texts in its group's lists and
 * makes one canonical condition row per subject that names one thing. Lookups by id, by name and
 * by row all read that one static catalogue; those by name and by row scan it from the front. A
 * family text missing from its list, or more features than a ChartFeatureSet holds, throws
 * std::logic_error at first use.
 */
#include "stats/feature_catalog.h"

#include <stdexcept>
#include <vector>

#include "conditions/group_rules.h"
#include "conditions/panel_rules.h"

namespace bazi {
namespace {

// One family: its prefix, its group, and the row's position, count and
// reference as the panel shows them. Its features are the group's subjects
// that name one thing (after "-", and "不指定" where the list has it).
struct Family {
  std::string_view prefix;
  Group group;
  std::string_view position;
  std::string_view count = "非0";
  // Empty for all families but group J's; an empty reference gives reference item 0.
  std::string_view reference{};  // group J
};

// Array order fixes feature ids: each family's features follow those of the family before it.
const Family kFamilies[] = {
    {"日主:", Group::Stems, "日干"},
    {"月令:", Group::Branches, "月支"},
    {"透:", Group::ChartTenGods, "天干"},
    {"藏:", Group::HiddenTenGods, "不固定"},
    {"缺:", Group::ChartElements, "不固定", "0"},
    {"神煞:", Group::Shensha, "不固定"},
    {"关系:", Group::Relations, "不固定"},
    {"月令:", Group::Stages, "月支", "非0", "日主"},
    {"时支:", Group::Branches, "时支"},
};

// Pillars count 0 to 3 with the hour last; slot places hold two slots per pillar, so readsHour
// compares index / 2 with this, e.g. slots 6 and 7 are the hour's.
constexpr int kHourPillar = 3;

int itemOf(const ChoiceList& list, std::string_view text) {
  const int item = findItem(list, text);
  if (item < 0) throw std::logic_error("a catalogue family names no item of its list");
  return item;
}

// Whether the row reads the hour pillar: a text row fixed to a place of
// another pillar, or a stage row of a stem other than the hour's on another
// branch, does not.
bool readsHour(Group group, const ConditionRow& row) {
  // A text row whose place is anything but a fixed slot counts as reading the hour; one fixed at
  // slot 4 or 5 (pillar 2) does not.
  const GroupRules& rules = rulesOf(group);
  if (rules.form == RuleForm::Text) {
    const Position position = positionAt(rules.text.places, row.position);
    return position.place != Place::Slot || position.index / 2 == kHourPillar;
  }
  // A stage row is free of the hour only when it is fixed to a pillar other than the hour and its
  // reference is neither 时干 nor 本柱.
  if (group == Group::Stages) {
    const Position position = positionAt(rules.pillars.places, row.position);
    const bool ofHourStem =
        StageReferenceList.items[static_cast<size_t>(row.reference)] == "时干" ||
        StageReferenceList.items[static_cast<size_t>(row.reference)] == "本柱";
    return position.place != Place::Pillar || position.index == kHourPillar || ofHourStem;
  }
  // Every other group is taken to read the hour.
  return true;
}

struct Catalog {
  std::vector<CatalogFeature> features;
};

Catalog buildCatalog() {
  Catalog catalog;
  for (const Family& family : kFamilies) {
    const GroupInfo& info = groupInfo(family.group);
    const int position = itemOf(info.positions, family.position);
    const int count = itemOf(info.counts, family.count);
    const int reference =
        family.reference.empty() ? 0 : itemOf(*info.extraChoices, family.reference);
    // Subject 0, and subject 1 when the group offers an any-subject item, make no feature.
    const int firstNamed = offersAnySubject(family.group) ? 2 : 1;
    for (int subject = firstNamed; subject < info.subjects.size(); ++subject) {
      // Element stays 0, so every catalogue row has element item 0.
      const ConditionRow row = canonicalRow(subject, position, count, 0, reference);
      catalog.features.push_back(
          {std::string(family.prefix) +
               std::string(info.subjects.items[static_cast<size_t>(subject)]),
           family.group, row, readsHour(family.group, row), family.group == Group::Shensha});
    }
  }
  // Checked after building, so a family added past the limit fails at first use rather than
  // silently losing bits.
  if (catalog.features.size() > kMaxChartFeatures) {
    throw std::logic_error("more chart features than a feature set holds");
  }
  return catalog;
}

const Catalog& catalog() {
  // Standard-guaranteed once-only initialisation, safe when first called from several threads; if
  // buildCatalog throws, the next call tries again.
  static const Catalog kCatalog = buildCatalog();
  return kCatalog;
}

}  // namespace

ConditionRow canonicalRow(int subject, int position, int count, int element, int reference) {
  ConditionRow row;
  row.subject = subject;
  row.position = position;
  row.count = count;
  row.element = element;
  row.reference = reference;
  return row;
}

std::span<const CatalogFeature> featureCatalog() { return catalog().features; }

size_t chartFeatureCount() { return catalog().features.size(); }

// No bounds check: id must be below chartFeatureCount().
const std::string& chartFeatureName(size_t id) { return catalog().features[id].name; }

// Returns the first equal name; -1 when none matches.
int chartFeatureId(std::string_view gbkName) {
  const auto& features = catalog().features;
  for (size_t id = 0; id < features.size(); ++id) {
    if (features[id].name == gbkName) return static_cast<int>(id);
  }
  return -1;
}

// The row must equal the catalogue's in every field, so a row differing only in element or
// reference finds no feature.
int chartFeatureOfRow(Group group, const ConditionRow& row) {
  const auto& features = catalog().features;
  for (size_t id = 0; id < features.size(); ++id) {
    if (features[id].group == group && features[id].row == row) return static_cast<int>(id);
  }
  return -1;
}

}  // namespace bazi
