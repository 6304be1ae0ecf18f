#include "reading/chart_reading.h"

#include "analysis/chart_relations.h"
#include "analysis/shensha_pillars.h"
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

// Four stem-branch pairs: every character known to the calculator, a branch
// (it has hidden stems) in every branch place and none in a stem place.
bool readable(const ChartAnalysis& analysis, PillarCalculator& calculator) {
  for (int i = 0; i < 8; ++i) {
    const PillarSlot& slot = analysis.pillars[i];
    if (!knownCharacter(slot)) return false;
    const bool isBranch = !calculator.取地支藏干(slot.character).empty();
    if (isBranch != (i % 2 == 1)) return false;
  }
  return true;
}

std::array<const std::string*, 12> hiddenField(const ChartAnalysis& analysis,
                                               std::string HiddenStemSlot::*field) {
  std::array<const std::string*, 12> texts{};
  for (size_t i = 0; i < texts.size(); ++i) texts[i] = &(analysis.hiddenStems[i].*field);
  return texts;
}

std::vector<ReadCount> countElements(const ChartAnalysis& analysis, PillarCalculator& calc) {
  const auto& p = analysis.pillars;
  const auto hidden = hiddenField(analysis, &HiddenStemSlot::element);
  std::vector<ReadCount> counts;
  for (int i = kFirstNamedItem; i < ElementList.size(); ++i) {
    const std::string element(ElementList.items[i]);
    const int stems = calc.取天干五行数量(p[kYearStem].element, p[kMonthStem].element,
                                          p[kDayStem].element, p[kHourStem].element, element);
    const int branches =
        calc.取地支五行数量(p[kYearBranch].element, p[kMonthBranch].element, p[kDayBranch].element,
                            p[kHourBranch].element, element);
    counts.push_back({element, stems + branches, calc.取藏干五行数量(hidden, element)});
  }
  return counts;
}

std::vector<ReadCount> countTenGods(const ChartAnalysis& analysis, PillarCalculator& calc) {
  const auto& p = analysis.pillars;
  const auto hidden = hiddenField(analysis, &HiddenStemSlot::tenGod);
  std::vector<ReadCount> counts;
  for (int i = kFirstNamedItem; i < TenGodList.size(); ++i) {
    const std::string tenGod(TenGodList.items[i]);
    const int stems =
        calc.取天干十神数量(p[kYearStem].tenGod, p[kMonthStem].tenGod, p[kHourStem].tenGod, tenGod);
    const int branches = calc.取地支十神数量(p[kYearBranch].tenGod, p[kMonthBranch].tenGod,
                                             p[kDayBranch].tenGod, p[kHourBranch].tenGod, tenGod);
    counts.push_back({tenGod, stems + branches, calc.取藏干十神数量(hidden, tenGod)});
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
  std::array<const ShapeTexts*, 4> characters;
  std::array<const ShapeTexts*, 4> elements;
  std::array<const ShapeTexts*, 4> tenGods;
};

ShapeChart shapeChart(const PillarShapes& shapes, const std::array<uint8_t, 4>& pillars) {
  const int dayStem = pillars[2] / kIndexBranches;
  ShapeChart chart{};
  for (size_t p = 0; p < 4; ++p) {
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
  for (size_t p = 0; p < 4; ++p) {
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

int occurrences(const std::array<const ShapeTexts*, 4>& texts, std::string_view subject,
                bool withDayStem) {
  int count = 0;
  for (size_t p = 0; p < 4; ++p) {
    if ((withDayStem || p != 2) && texts[p]->stem == subject) ++count;
    if (texts[p]->branch == subject) ++count;
  }
  return count;
}

int hiddenOccurrences(const std::array<const ShapeTexts*, 4>& texts, std::string_view subject) {
  int count = 0;
  for (const ShapeTexts* pillar : texts) {
    for (const std::string& text : pillar->hidden) count += text == subject ? 1 : 0;
  }
  return count;
}

// Every subject of `list` (after "-" and "不指定") counted on the chart and
// among the hidden stems; the day stem counts only as an element.
std::vector<ReadCount> countSubjects(const ChoiceList& list,
                                     const std::array<const ShapeTexts*, 4>& texts,
                                     bool withDayStem) {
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
  for (int p = 0; p < 4; ++p) {
    ReadPillar& pillar = reading.pillars[static_cast<size_t>(p)];
    pillar.dayStemStage = itemText(StageList, chart.stageOn(kDayStemReference, p));
    pillar.ownStage = itemText(StageList, chart.stageOn(kOwnStemReference, p));
  }
  for (int kind = 1; kind < RelationList.size(); ++kind) {
    for (int place = 0; place < kRelationPlaceCount; ++place) {
      const RelationAnswer& answer = chart.answerAt(place);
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

std::array<const std::string*, 8> chartCharacters(const ChartAnalysis& analysis) {
  std::array<const std::string*, 8> characters{};
  for (size_t i = 0; i < characters.size(); ++i) characters[i] = &analysis.pillars[i].character;
  return characters;
}

}  // namespace

ChartReading readChart(ChartAnalysis& analysis, PillarCalculator& calculator,
                       std::string_view chartText, const std::string& gender, bool yinYangSwap) {
  decomposeChart(analysis, calculator, chartText, yinYangSwap);
  ChartReading reading;
  if (!readable(analysis, calculator)) return reading;
  reading.readable = true;
  for (size_t b = 0; b < reading.pillars.size(); ++b) {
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
  reading.elements = countElements(analysis, calculator);
  reading.tenGods = countTenGods(analysis, calculator);
  readRelations(
      ChartRelations(pillarRelationsOf(calculator), sixtyPillarsOf(chartCharacters(analysis))),
      reading);
  return reading;
}

ChartReading readIndexedChart(const PillarShapes& shapes, PillarCalculator& calculator,
                              const std::array<uint8_t, 4>& pillars, const std::string& gender) {
  const ShapeChart chart = shapeChart(shapes, pillars);
  ChartReading reading;
  if (!readable(shapes, pillars, chart)) return reading;
  reading.readable = true;
  std::string characters;
  for (size_t p = 0; p < reading.pillars.size(); ++p) {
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
  reading.elements = countSubjects(ElementList, chart.elements, true);
  reading.tenGods = countSubjects(TenGodList, chart.tenGods, false);
  readRelations(ChartRelations(pillarRelationsOf(calculator), ChartIndex::sixtyPillarsOf(pillars)),
                reading);
  return reading;
}

ChartReading readChartText(const PillarShapes& shapes, ChartAnalysis& analysis,
                           PillarCalculator& calculator, std::string_view chartText,
                           const std::string& gender) {
  std::array<uint8_t, 4> pillars{};
  if (ChartIndex::readPillars(chartText, pillars)) {
    return readIndexedChart(shapes, calculator, pillars, gender);
  }
  return readChart(analysis, calculator, chartText, gender, shapes.yinYangSwap());
}

}  // namespace bazi
