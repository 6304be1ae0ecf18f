#include "reading/chart_reading.h"

#include <span>

#include "analysis/chart_relations.h"
#include "analysis/shensha_pillars.h"
#include "conditions/decomposed_chart_reader.h"
#include "lists/choice_lists.h"

namespace bazi {
namespace {

constexpr int kFirstNamedItem = 2;  // after "-" and "不指定"

ReadCharacter readCharacter(const PillarSlot& slot) {
  return {slot.character, slot.element, slot.tenGod};
}

ReadCharacter readCharacter(const HiddenStemSlot& slot) {
  return {slot.character, slot.element, slot.tenGod};
}

bool knownCharacter(const PillarSlot& slot) {
  return slot.character.size() == 2 && !slot.element.empty() && !slot.tenGod.empty();
}

// A chart (three or four pillars): every character it gives known to the
// calculator, a branch (it has hidden stems) in every branch place and none in
// a stem place.
bool readable(const ChartAnalysis& analysis, PillarCalculator& calculator) {
  if (!analysis.chart.isChart()) return false;
  for (int i = 0; i < 2 * analysis.chart.pillarCount; ++i) {
    const PillarSlot& slot = analysis.pillars[i];
    if (!knownCharacter(slot)) return false;
    const bool isBranch = !calculator.取地支藏干(slot.character).empty();
    if (isBranch != (i % 2 == 1)) return false;
  }
  return true;
}

// Every subject of `list` counted as the query's rows count it: over the
// stems and branches (`stems`, `branches`) and the hidden stems.
std::vector<ReadCount> countSubjects(const DecomposedChartReader& chart, const ChoiceList& list,
                                     Tally stems, Tally branches, Tally hidden) {
  std::vector<ReadCount> counts;
  for (int i = kFirstNamedItem; i < list.size(); ++i) {
    const auto subject = DecomposedChartReader::listItem(list, i);
    counts.push_back({subject.text(), chart.count(stems, subject) + chart.count(branches, subject),
                      chart.count(hidden, subject)});
  }
  return counts;
}

// `chart` is the decomposed chart or the text of its eight characters.
template <class Chart>
void readShensha(const Chart& chart, PillarCalculator& calculator, const std::string& gender,
                 std::array<ReadPillar, 4>& pillars) {
  const ChartShensha all = allShenshaPillars(calculator, chart, gender);
  for (int i = 1; i < ShenshaList.size(); ++i) {  // after "-"
    const PillarSet carriers = all.of(i);
    for (size_t p = 0; p < pillars.size(); ++p) {
      if (carriers.test(p)) pillars[p].shensha.emplace_back(ShenshaList.items[i]);
    }
  }
}

// The eight characters of a chart of pillar shapes, ten gods and elements
// taken against its day stem, and its twelve hidden-stem slots.
struct ShapeChart {
  size_t count;  // the pillars the chart gives; only these are filled
  std::array<const ShapeTexts*, 4> characters;
  std::array<const ShapeTexts*, 4> elements;
  std::array<const ShapeTexts*, 4> tenGods;
};

ShapeChart shapeChart(const PillarShapes& shapes, const ChartText& text) {
  const auto& pillars = text.shapes;
  const int dayStem = pillars[2] / kIndexBranches;
  ShapeChart chart{};
  chart.count = static_cast<size_t>(text.pillarCount);
  for (size_t p = 0; p < chart.count; ++p) {
    chart.characters[p] = &shapes.characters(pillars[p]);
    chart.elements[p] = &shapes.elements(pillars[p]);
    chart.tenGods[p] = &shapes.tenGods(dayStem, pillars[p]);
  }
  return chart;
}

// As `readable` asks it of the decomposed chart: every character with an
// element and a ten god, the calculator taking each branch and no stem for
// a branch.
bool readable(const PillarShapes& shapes, const std::array<uint8_t, 4>& pillars,
              const ShapeChart& chart) {
  for (size_t p = 0; p < chart.count; ++p) {
    const ShapeTexts& elements = *chart.elements[p];
    const ShapeTexts& tenGods = *chart.tenGods[p];
    if (elements.stem.empty() || elements.branch.empty()) return false;
    if (tenGods.stem.empty() || tenGods.branch.empty()) return false;
    if (shapes.stemHasHiddenStems(pillars[p]) || !shapes.branchHasHiddenStems(pillars[p])) {
      return false;
    }
  }
  return true;
}

int occurrences(std::span<const ShapeTexts* const> texts, std::string_view subject,
                bool withDayStem) {
  int count = 0;
  for (size_t p = 0; p < texts.size(); ++p) {
    if ((withDayStem || p != 2) && texts[p]->stem == subject) ++count;
    if (texts[p]->branch == subject) ++count;
  }
  return count;
}

int hiddenOccurrences(std::span<const ShapeTexts* const> texts, std::string_view subject) {
  int count = 0;
  for (const ShapeTexts* pillar : texts) {
    for (const std::string& text : pillar->hidden) count += text == subject ? 1 : 0;
  }
  return count;
}

// Every subject of `list` (after "-" and "不指定") counted on the pillars the
// chart gives and among their hidden stems; the day stem counts only as an
// element.
std::vector<ReadCount> countSubjects(const ChoiceList& list,
                                     std::span<const ShapeTexts* const> texts, bool withDayStem) {
  std::vector<ReadCount> counts;
  for (int i = kFirstNamedItem; i < list.size(); ++i) {
    const std::string subject(list.items[i]);
    counts.push_back(
        {subject, occurrences(texts, subject, withDayStem), hiddenOccurrences(texts, subject)});
  }
  return counts;
}

std::string itemText(const ChoiceList& list, int item) {
  return list.contains(item) && item > 0 ? std::string(list.items[static_cast<size_t>(item)])
                                         : std::string();
}

// The stages and relations of a chart of the cycle, from the calculator's
// tables of the sixty pillars, as the condition rows read them.
void readRelations(const ChartRelations& chart, ChartReading& reading) {
  if (!chart.ofTheCycle()) return;
  for (int p = 0; p < chart.pillarCount(); ++p) {
    ReadPillar& pillar = reading.pillars[static_cast<size_t>(p)];
    pillar.dayStemStage = itemText(StageList, chart.stageOn(kDayStemReference, p));
    pillar.ownStage = itemText(StageList, chart.stageOn(kOwnStemReference, p));
  }
  for (int kind = 1; kind < RelationList.size(); ++kind) {
    for (int place = 0; place < kRelationPlaceCount; ++place) {
      const RelationAnswer& answer = chart.answerAt(place);  // the empty one off the chart
      if (!answer.forms(kind)) continue;
      ReadRelation relation{
          itemText(RelationList, kind), {}, itemText(RelationElementList, answer.elementOf(kind))};
      const unsigned pillars = pillarsOfPlace(place);
      for (int p = 0; p < 4; ++p) {
        if ((pillars & (1u << p)) != 0) relation.pillars.push_back(p);
      }
      reading.relations.push_back(std::move(relation));
    }
  }
}

}  // namespace

ChartReading readChart(ChartAnalysis& analysis, PillarCalculator& calculator,
                       std::string_view chartText, const std::string& gender, bool yinYangSwap) {
  decomposeChart(analysis, calculator, chartText, yinYangSwap);
  ChartReading reading;
  if (!readable(analysis, calculator)) return reading;
  reading.readable = true;
  reading.pillarCount = analysis.chart.pillarCount;
  for (size_t b = 0; b < static_cast<size_t>(reading.pillarCount); ++b) {
    ReadPillar& pillar = reading.pillars[b];
    pillar.stem = readCharacter(analysis.pillars[2 * b]);
    pillar.branch = readCharacter(analysis.pillars[2 * b + 1]);
    pillar.naYin = calculator.取干支纳音(pillar.stem.character + pillar.branch.character);
    for (size_t k = 0; k < 3; ++k) {
      const HiddenStemSlot& slot = analysis.hiddenStems[3 * b + k];
      if (!slot.character.empty()) pillar.hiddenStems.push_back(readCharacter(slot));
    }
  }
  readShensha(analysis, calculator, gender, reading.pillars);
  const DecomposedChartReader chart(analysis, calculator, gender);
  reading.elements = countSubjects(chart, ElementList, Tally::StemElements, Tally::BranchElements,
                                   Tally::HiddenElements);
  reading.tenGods = countSubjects(chart, TenGodList, Tally::StemTenGods, Tally::BranchTenGods,
                                  Tally::HiddenTenGods);
  readRelations(ChartRelations(pillarRelationsOf(calculator), sixtyPillarsOf(analysis.chart)),
                reading);
  return reading;
}

ChartReading readIndexedChart(const PillarShapes& shapes, PillarCalculator& calculator,
                              const std::array<uint8_t, 4>& pillars, const std::string& gender) {
  const ChartText text = chartOfShapes(pillars);
  ChartReading reading;
  if (!text.isChart()) return reading;
  const ShapeChart chart = shapeChart(shapes, text);
  if (!readable(shapes, pillars, chart)) return reading;
  reading.readable = true;
  reading.pillarCount = text.pillarCount;
  std::string characters;
  for (size_t p = 0; p < chart.count; ++p) {
    const ShapeTexts& c = *chart.characters[p];
    const ShapeTexts& elements = *chart.elements[p];
    const ShapeTexts& tenGods = *chart.tenGods[p];
    ReadPillar& pillar = reading.pillars[p];
    pillar.stem = {c.stem, elements.stem, tenGods.stem};
    pillar.branch = {c.branch, elements.branch, tenGods.branch};
    pillar.naYin = shapes.naYin(pillars[p]);
    for (size_t k = 0; k < 3; ++k) {
      if (!c.hidden[k].empty()) {
        pillar.hiddenStems.push_back({c.hidden[k], elements.hidden[k], tenGods.hidden[k]});
      }
    }
    characters += c.stem + c.branch;
  }
  readShensha(std::string_view(characters), calculator, gender, reading.pillars);
  const std::span<const ShapeTexts* const> elements(chart.elements.data(), chart.count);
  const std::span<const ShapeTexts* const> tenGods(chart.tenGods.data(), chart.count);
  reading.elements = countSubjects(ElementList, elements, true);
  reading.tenGods = countSubjects(TenGodList, tenGods, false);
  readRelations(ChartRelations(pillarRelationsOf(calculator), sixtyPillarsOf(text)), reading);
  return reading;
}

ChartReading readChartText(const PillarShapes& shapes, ChartAnalysis& analysis,
                           PillarCalculator& calculator, std::string_view chartText,
                           const std::string& gender) {
  const ChartText chart = readChartText(chartText);
  if (chart.isChart()) return readIndexedChart(shapes, calculator, chart.shapes, gender);
  return readChart(analysis, calculator, chartText, gender, shapes.yinYangSwap());
}

}  // namespace bazi
