#pragma once
// The one seam through which a condition row reads a chart. A rule asks only
// what this header names: the text of one of the chart's places, how often a
// text occurs over a kind of places, which pillars answer a question about
// pillars, on which pillars' branches a stem stands in a growth stage,
// which pairs and triples of pillars form a relation, the chart's day pillar,
// and the record's dated events (conditions/record_events.h). Two readers stand
// behind it, and every rule runs over both: the
// decomposed chart (conditions/decomposed_chart_reader.h: one chart's
// calculator answers, any chart text) and the indexed chart
// (index/indexed_chart_reader.h: the tables of the 120 pillar shapes, a chart
// of four stem-branch pairs).
//
// A reader is made for one chart and used by one thread; it holds what it has
// summed or joined for that chart. The enums are plain values, safe for
// concurrent access.

#include <concepts>

#include "analysis/chart_relations.h"
#include "analysis/shensha_pillars.h"
#include "conditions/record_events.h"

namespace bazi {

// Which text of a place a rule compares and counts.
enum class Field { Character, Element, TenGod };

// The counts a rule may ask for: how often one text occurs over a kind of
// places. The decomposed chart asks the calculator function named in brackets,
// with the places' texts in chart order; "joined" counts the occurrences of
// the text in the places' texts joined into one, which the calculator does.
enum class Tally {
  StemElements,       // the four stems' elements (取天干五行数量)
  BranchElements,     // the four branches' elements (取地支五行数量)
  HiddenElements,     // the twelve hidden stems' elements (取藏干五行数量)
  StemCharacters,     // the four stems, joined (取干支数量)
  BranchCharacters,   // the four branches, joined (取干支数量)
  HiddenCharacters,   // the twelve hidden stems, joined (取干支数量)
  StemTenGods,        // the year, month and hour stems' ten gods (取天干十神数量)
  BranchTenGods,      // the four branches' ten gods (取地支十神数量)
  HiddenTenGods,      // the twelve hidden stems' ten gods (取藏干十神数量)
  JoinedStemTenGods,  // the four stems' ten gods, day stem included, joined (取干支数量)
};
inline constexpr int kTallyCount = 10;

// The field whose texts a tally counts.
constexpr Field fieldOf(Tally tally) {
  switch (tally) {
    case Tally::StemElements:
    case Tally::BranchElements:
    case Tally::HiddenElements:
      return Field::Element;
    case Tally::StemCharacters:
    case Tally::BranchCharacters:
    case Tally::HiddenCharacters:
      return Field::Character;
    case Tally::StemTenGods:
    case Tally::BranchTenGods:
    case Tally::HiddenTenGods:
    case Tally::JoinedStemTenGods:
      break;
  }
  return Field::TenGod;
}

// Questions a reader answers with a set of pillars.
enum class PillarQuestion {
  Shensha,  // which pillars carry the shensha of ShenshaList item `item`
  NaYin,    // which pillars have the 纳音 of NaYinList item `item` (a name, or
            // 纳音金 … any 纳音 of that element)
};

// pillarCount(): how many pillars the chart gives (analysis/chart_text.h): 4;
// 3, the hour unknown: its places hold the empty text and count nothing; 0,
// no chart: nothing anywhere, every count 0.
//
// A reader's Subject is a text as the reader holds it (the decomposed chart:
// the text; the indexed chart: its number in the tables), compared with ==.
// Places are numbered as in ChartAnalysis: pillar slots 0 (year stem) to 7
// (hour branch), hidden-stem slots 3b to 3b + 2 of branch b.
//
// stagePillars(reference, stage): the pillars on whose branch the stem of
// StageReferenceList item `reference` stands in StageList item `stage` (本柱:
// each pillar's own stem). relationPlaces(kind, element): the pairs and
// triples (analysis/chart_relations.h) that form RelationList item `kind`
// with RelationElementList item `element` (0: any). A chart that is not four
// pillars of the cycle answers both, and PillarQuestion::NaYin, with none.
// dayPillar(): the day pillar's number in the cycle (甲子 0 … 癸亥 59), -1 for
// such a chart. events(): the record's events and their timing facts, as the
// reader was given them (none: no event is dated).
template <class Reader>
concept ChartReader = requires(const Reader& chart, typename Reader::Subject subject, Field field,
                               int slot, Tally tally, PillarQuestion question, int item) {
  { chart.pillarCount() } -> std::same_as<int>;
  { chart.pillarText(field, slot) } -> std::same_as<typename Reader::Subject>;
  { chart.hiddenText(field, slot) } -> std::same_as<typename Reader::Subject>;
  { chart.count(tally, subject) } -> std::same_as<int>;
  { chart.pillarsWith(question, item) } -> std::same_as<PillarSet>;
  { chart.stagePillars(item, item) } -> std::same_as<PillarSet>;
  { chart.relationPlaces(item, item) } -> std::same_as<RelationPlaces>;
  { chart.dayPillar() } -> std::same_as<int>;
  { chart.events() } -> std::convertible_to<const RecordEvents&>;
  { subject == subject } -> std::convertible_to<bool>;
};

}  // namespace bazi
