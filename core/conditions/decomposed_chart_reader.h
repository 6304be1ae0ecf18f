#pragma once
// The decomposed chart behind the seam of conditions/chart_reader.h: one
// chart's ChartAnalysis, every count asked of the calculator as the counting
// function of its Tally takes it, with the places' texts as the analysis holds
// them. It reads any chart text, short and malformed ones included, exactly as
// the calculator answers for what the decomposition made of it: a text that
// is no chart has nothing anywhere, and the hour of a chart of three pillars
// counts nothing (analysis/chart_text.h). Relations,
// growth stages and 纳音 come from the calculator's tables of the sixty
// pillars (analysis/pillar_relations.h), for the pillars the decomposition
// read.
//
// A reader requires external synchronization: it is made for one chart on one
// thread, and keeps the joined texts it made for that chart.

#include <array>
#include <optional>
#include <string>

#include "analysis/chart_analysis.h"
#include "conditions/chart_reader.h"
#include "conditions/condition_panel.h"
#include "conditions/joined_text.h"

namespace bazi {

// The text of `field` in a pillar or hidden-stem slot.
template <class Slot>
const std::string& slotText(const Slot& slot, Field field) {
  switch (field) {
    case Field::Character:
      return slot.character;
    case Field::Element:
      return slot.element;
    case Field::TenGod:
      break;
  }
  return slot.tenGod;
}

class DecomposedChartReader {
 public:
  // A text of the chart or of a choice list, compared byte for byte; it views
  // a text that outlives the reader.
  class Subject {
   public:
    Subject() = default;
    explicit Subject(const std::string& text) : text_(&text) {}
    const std::string& text() const { return *text_; }
    friend bool operator==(Subject a, Subject b) { return *a.text_ == *b.text_; }

   private:
    static const std::string kNoText;
    const std::string* text_ = &kNoText;
  };

  // `gender` is the record's 性别, which the shensha 元辰 depends on;
  // `events` the record's events, for group L.
  DecomposedChartReader(const ChartAnalysis& analysis, PillarCalculator& calculator,
                        const std::string& gender, const RecordEvents& events = {})
      : analysis_(analysis), calculator_(calculator), gender_(gender), events_(events) {}
  DecomposedChartReader(const DecomposedChartReader&) = delete;
  DecomposedChartReader& operator=(const DecomposedChartReader&) = delete;

  Subject pillarText(Field field, int slot) const {
    return Subject(slotText(analysis_.pillars[static_cast<size_t>(slot)], field));
  }
  Subject hiddenText(Field field, int slot) const {
    return Subject(slotText(analysis_.hiddenStems[static_cast<size_t>(slot)], field));
  }
  int pillarCount() const { return analysis_.chart.pillarCount; }
  int count(Tally tally, Subject subject) const;
  PillarSet pillarsWith(PillarQuestion question, int item) const;
  PillarSet stagePillars(int reference, int stage) const {
    return relations().stagePillars(reference, stage);
  }
  RelationPlaces relationPlaces(int kind, int element) const {
    return relations().placesOf(kind, element);
  }
  int dayPillar() const {
    const ChartRelations& chart = relations();
    return chart.ofTheCycle() ? chart.pillars()[2] : -1;
  }
  const RecordEvents& events() const { return events_; }

  // Item `index` of the subject list `list`, as a subject.
  static Subject listItem(const ChoiceList& list, int index);

 private:
  // The joined texts of the Tallies that count over them, joined once a chart.
  enum Joined { kStems, kBranches, kHidden, kStemTenGods, kJoinedCount };
  const char* joined(Joined which) const;
  // The count as the calculator gives it over all the places.
  int calculatorCount(Tally tally, const std::string& text) const;
  // The chart's relations from the calculator's tables, read on first use.
  const ChartRelations& relations() const;

  const ChartAnalysis& analysis_;
  PillarCalculator& calculator_;
  const std::string& gender_;
  RecordEvents events_;
  mutable std::array<JoinedText, kJoinedCount> joined_;
  mutable unsigned joinedReady_ = 0;
  mutable std::optional<ChartRelations> relations_;
};

static_assert(ChartReader<DecomposedChartReader>);

}  // namespace bazi
