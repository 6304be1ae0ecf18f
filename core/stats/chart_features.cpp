/*
 * Finds which catalogue features a chart has by testing every planned catalogue row against a
 * chart reader. The constructor plans the catalogue once into PlannedRows. It always plans for the
 * decomposed reader, and also for the indexed reader when shape tables are built. Readers made by
 * newReader share those plans by reference and own only their analysis and sex buffers. A
 * CatalogReader sends a chart either through the indexed reader over the tables, or through
 * decomposition when there are no tables. It then tests each group's families and removes the
 * hour-reading features from a chart of three pillars.
 */
#include "stats/chart_features.h"

#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "analysis/chart_analysis.h"
#include "analysis/pillar_relations.h"
#include "conditions/decomposed_chart_reader.h"
#include "conditions/group_rules.h"
#include "conditions/row_rules.h"
#include "analysis/chart_text.h"
#include "index/chart_index.h"
#include "index/indexed_chart_reader.h"
#include "index/pillar_shapes.h"
#include "index/shape_tables.h"
#include "records/chart_record.h"

namespace bazi {

// The catalogue's rows planned for a reader, group by group, each with its
// feature's id, in families: the rows that differ in their subject alone.
template <class Reader>
struct PlannedRows {
  // One planned row, with the zero-based catalogue id that the test sets in the ChartFeatureSet
  // when the row holds.
  struct Row {
    size_t id;
    PlannedRow<Reader> planned;
  };
  struct Family {
    // A text family fixed to one place (日主, 月令, 时支): only the row whose
    // subject is the place's text can pass its position test, so only that
    // row is tested.
    std::optional<int> slot;
    // The pillar text that pillarText reads at the slot to compare with the subjects; it is read
    // only when slot is set.
    Field field = Field::Character;
    // Adjacent catalogue rows of one group that are equal apart from their subject, in catalogue
    // order.
    std::vector<Row> rows;
  };
  // Indexed by the Group's value; each group's families stay in catalogue order.
  std::array<std::vector<Family>, kAllGroups.size()> byGroup;
};

// Plans shared by every reader. The indexed plan stays empty when tables is null, because it is
// planned only once tables exist.
struct ChartFeatures::Planned {
  PlannedRows<DecomposedChartReader> decomposed;
  std::unique_ptr<const ShapeTables> tables;  // null: every chart is decomposed
  PlannedRows<IndexedChartReader> indexed;
};

namespace {

// Copies b and gives it a's subject, so the comparison ignores the subject alone: 日主:甲 and 日主:乙
// compare equal when every other field matches.
bool sameButSubject(const ConditionRow& a, const ConditionRow& b) {
  ConditionRow row = b;
  row.subject = a.subject;
  return a == row;
}

// Walks the catalogue once in id order. A new family opens whenever a row differs from the row
// just before it in group, or in anything but the subject. Only neighbours are compared, so rows
// that differ in subject alone but are not adjacent land in separate families. subjectOf turns a
// list item into the subject value the reader compares.
template <class Reader, class SubjectOf>
PlannedRows<Reader> planCatalog(SubjectOf&& subjectOf) {
  PlannedRows<Reader> rows;
  const std::span<const CatalogFeature> catalog = featureCatalog();
  for (size_t id = 0; id < catalog.size(); ++id) {
    const CatalogFeature& feature = catalog[id];
    auto& families = rows.byGroup[static_cast<size_t>(feature.group)];
    const bool sameFamily = id > 0 && catalog[id - 1].group == feature.group &&
                            sameButSubject(catalog[id - 1].row, feature.row);
    if (!sameFamily) {
      families.emplace_back();
      const GroupRules& rules = rulesOf(feature.group);
      if (rules.form == RuleForm::Text) {
        // Only a text-form group whose position resolves to a fixed slot gets the one-row
        // shortcut; any other place leaves slot empty, and then every row of the family is tested.
        const Position position = positionAt(rules.text.places, feature.row.position);
        if (position.place == Place::Slot) families.back().slot = position.index;
        families.back().field = rules.text.field;
      }
    }
    // planRow is given the one-based number id + 1, while the Row keeps the zero-based id, which
    // is the bit the test sets.
    families.back().rows.push_back(
        {id, planRow<Reader>(feature.group, static_cast<int>(id) + 1, feature.row, subjectOf)});
  }
  return rows;
}

// Each group's rows in a loop of their own, the group's test inlined into it:
// the catalogue tests some hundred rows on every chart. Only the groups of
// `groups` (bit g: Group g) are tested.
template <class Reader, size_t... group>
void testGroups(const PlannedRows<Reader>& rows, const Reader& chart, unsigned groups,
                ChartFeatureSet& features, std::index_sequence<group...>) {
  // g is a compile-time constant, so groupRowHolds is instantiated once per group. The bit test
  // lets readShapesBySex rerun only the groups that read the sex.
  const auto testGroup = [&]<size_t g>(std::integral_constant<size_t, g>) {
    if ((groups >> g & 1u) == 0) return;
    const auto test = [&](const typename PlannedRows<Reader>::Row& row) {
      if (groupRowHolds<Reader, static_cast<Group>(g)>(row.planned, chart)) features.set(row.id);
    };
    for (const auto& family : rows.byGroup[g]) {
      if (!family.slot) {
        for (const auto& row : family.rows) test(row);
        continue;
      }
      // For a fixed-slot family, the chart's text at that slot is read once, and only the first
      // row whose subject equals it is tested. When no subject matches, the family sets nothing.
      const auto text = chart.pillarText(family.field, *family.slot);
      for (const auto& row : family.rows) {
        if (row.planned.subject == text) {
          test(row);
          break;
        }
      }
    }
  };
  (testGroup(std::integral_constant<size_t, group>()), ...);
}

// All bits are set, so featuresOf tests every group unless it is given a mask.
constexpr unsigned kEveryGroup = ~0u;

template <class Reader>
ChartFeatureSet featuresOf(const PlannedRows<Reader>& rows, const Reader& chart,
                           unsigned groups = kEveryGroup) {
  ChartFeatureSet features;
  if (chart.dayPillar() < 0) return features;  // not four pillars of the cycle
  testGroups(rows, chart, groups, features, std::make_index_sequence<kAllGroups.size()>());
  return features;
}

// The groups some feature of which reads the record's 性别, and those features.
struct ReadingSex {
  unsigned groups = 0;
  ChartFeatureSet features;
};

// The catalogue ids whose row reads the hour; knownOf builds this set once into a static.
ChartFeatureSet featuresReadingHour() {
  ChartFeatureSet features;
  const std::span<const CatalogFeature> catalog = featureCatalog();
  for (size_t id = 0; id < catalog.size(); ++id) {
    if (catalog[id].readsHour) features.set(id);
  }
  return features;
}

// Group g sets bit g, the same shift that testGroup reads: a sex-reading feature in group 3 sets
// the value 8 in groups.
ReadingSex readingSex() {
  ReadingSex sex;
  const std::span<const CatalogFeature> catalog = featureCatalog();
  for (size_t id = 0; id < catalog.size(); ++id) {
    if (!catalog[id].readsSex) continue;
    sex.groups |= 1u << static_cast<unsigned>(catalog[id].group);
    sex.features.set(id);
  }
  return sex;
}

class CatalogReader : public ChartFeatures::Reader {
 public:
  CatalogReader(PillarCalculator& calculator, bool yinYangSwap,
                const PlannedRows<DecomposedChartReader>& decomposed, const ShapeTables* tables,
                const PlannedRows<IndexedChartReader>& indexed)
      : calculator_(calculator),
        yinYangSwap_(yinYangSwap),
        decomposed_(decomposed),
        tables_(tables),
        indexed_(indexed) {}

  // Without tables, a chart text is decomposed as written. Otherwise, and for any text that is no
  // chart, the text goes through readChart, which returns an empty set for a non-chart.
  ChartFeatureSet read(std::string_view chartText, std::string_view sex) override {
    const ChartText chart = readChartText(chartText);
    if (tables_ == nullptr && chart.isChart()) return readDecomposed(chartText, chart, sex);
    return readChart(chart, sex);
  }

  ChartFeatureSet readChart(const ChartText& chart, std::string_view sex) override {
    if (!chart.isChart()) return {};
    if (tables_ == nullptr) {
      std::string text;
      // Rebuilds a text of stem-branch pairs from the shapes, with no separators, so that
      // decomposition has text to read.
      for (uint8_t shape : chart.shapes) text += stemTextOf(shape) + branchTextOf(shape);
      return readDecomposed(text, chart, sex);
    }
    // The IndexedChartReader is given the member copy of the sex rather than the caller's view.
    sex_.assign(sex);
    const IndexedChartReader reader(*tables_, chart.shapes, sex_, calculator_, true);
    return knownOf(chart, featuresOf(indexed_, reader));
  }

  ChartFeatureSet readShapes(const std::array<uint8_t, 4>& shapes, std::string_view sex) override {
    return readChart(chartOfShapes(shapes), sex);
  }

  // Tests every group for a man. For a woman it reruns only the groups that hold a sex-reading
  // feature, keeps the man's bits outside the sex-reading features, and takes the sex-reading bits
  // from the rerun. Without tables, both sexes are read in full.
  BySex readShapesBySex(const std::array<uint8_t, 4>& shapes) override {
    BySex both;
    both.man = readShapes(shapes, "男");
    if (tables_ == nullptr) {
      both.woman = readShapes(shapes, "女");
      return both;
    }
    static const ReadingSex kSex = readingSex();
    sex_.assign("女");
    const IndexedChartReader chart(*tables_, shapes, sex_, calculator_, true);
    both.woman = (both.man & ~kSex.features) | featuresOf(indexed_, chart, kSex.groups);
    return both;
  }

 private:
  ChartFeatureSet readDecomposed(std::string_view text, const ChartText& chart,
                                 std::string_view sex) {
    // analysis_ is overwritten on every call, so one reader must not serve two threads at once.
    decomposeChart(analysis_, calculator_, text, yinYangSwap_);
    sex_.assign(sex);
    const DecomposedChartReader reader(analysis_, calculator_, sex_);
    return knownOf(chart, featuresOf(decomposed_, reader));
  }

  // A chart of three pillars has no feature that reads the hour: the hour is
  // unknown, not without the feature.
  static ChartFeatureSet knownOf(const ChartText& chart, const ChartFeatureSet& features) {
    static const ChartFeatureSet kReadingHour = featuresReadingHour();
    // A chart of three pillars loses every bit in kReadingHour; a chart of four keeps its set
    // unchanged.
    return chart.pillarCount == 4 ? features : features & ~kReadingHour;
  }

  PillarCalculator& calculator_;
  bool yinYangSwap_;
  const PlannedRows<DecomposedChartReader>& decomposed_;
  const ShapeTables* tables_;
  const PlannedRows<IndexedChartReader>& indexed_;
  // Scratch state of this reader alone, refilled on every read.
  ChartAnalysis analysis_;
  std::string sex_;
};

}  // namespace

ChartFeatures::ChartFeatures(PillarCalculator& calculator, bool yinYangSwap, Reading reading)
    : calculator_(calculator), yinYangSwap_(yinYangSwap) {
  auto planned = std::make_unique<Planned>();
  // The rows of relations and stages find the calculator's tables made.
  pillarRelationsOf(calculator);
  planned->decomposed =
      planCatalog<DecomposedChartReader>([](Field, const ChoiceList& list, int item) {
        return DecomposedChartReader::listItem(list, item);
      });
  if (reading == Reading::ThroughShapes) {
    // Too large for the stack of a counting thread.
    const auto shapes = std::make_unique<const PillarShapes>(calculator, yinYangSwap);
    planned->tables = conditionShapeTables(*shapes);
  }
  // Indexed rows are planned only when tables were built. Their subjects are the tables' ids for
  // the list items, whereas the decomposed plan keeps the list items themselves.
  if (const ShapeTables* tables = planned->tables.get()) {
    planned->indexed =
        planCatalog<IndexedChartReader>([tables](Field field, const ChoiceList& list, int item) {
          return tables->idOf(field, list.items[static_cast<size_t>(item)]);
        });
  }
  // Stored only once planning has finished, as a pointer to const, so readers only ever read it.
  planned_ = std::move(planned);
}

ChartFeatures::~ChartFeatures() = default;

// Each reader borrows the plans and the calculator by reference, so this ChartFeatures must
// outlive every reader it makes.
std::unique_ptr<ChartFeatures::Reader> ChartFeatures::newReader() const {
  return std::make_unique<CatalogReader>(calculator_, yinYangSwap_, planned_->decomposed,
                                         planned_->tables.get(), planned_->indexed);
}

}  // namespace bazi
