#pragma once
// Condition rows run against charts that the real calculator library
// decomposes and, when a chart is four stem-branch pairs, against the same
// chart read from the tables of the pillar shapes. A case names its
// selections by the texts the panel shows.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/chart_analysis.h"
#include "conditions/condition_panel.h"
#include "conditions/decomposed_chart_reader.h"
#include "conditions/row_rules.h"
#include "index/chart_index.h"
#include "index/indexed_chart_reader.h"
#include "index/shape_tables.h"
#include "tarnel_calculator.h"
#include "text/gbk_codec.h"

namespace bazi::testing {

// The one calculator of the test program, loaded from the program's folder.
inline TarnelCalculator& calculator() {
  static TarnelCalculator instance;
  return instance;
}

inline ChartAnalysis decomposed(std::string_view chart, bool yinYangSwap = false) {
  ChartAnalysis analysis;
  decomposeChart(analysis, calculator(), chart, yinYangSwap);
  return analysis;
}

// The settled subject of a case that settles none: no count test ran, or no
// candidate's count held.
inline constexpr std::string_view kNoneSettled = "none settled";

// The row on the decomposed chart, through the calculator; the satisfied flag
// and the settled subject's text.
struct RowOutcome {
  bool satisfied;
  std::optional<std::string> settled;
};
inline RowOutcome decomposedOutcome(Group group, const ConditionRow& row, std::string_view chart,
                                    const std::string& gender = "", bool yinYangSwap = false) {
  const ChartAnalysis analysis = decomposed(chart, yinYangSwap);
  const auto planned =
      planRow<DecomposedChartReader>(group, 1, row, [](Field, const ChoiceList& list, int index) {
        return DecomposedChartReader::listItem(list, index);
      });
  const RowVerdict<DecomposedChartReader> verdict =
      judgeRow(planned, DecomposedChartReader(analysis, calculator(), gender));
  RowOutcome outcome{verdict.satisfied, std::nullopt};
  if (verdict.settled) outcome.settled = verdict.settled->subject.text();
  return outcome;
}

// The tables of the pillar shapes for one state of the swap box, with every
// subject list numbered first, as a query makes them.
class IndexedTables {
 public:
  explicit IndexedTables(bool yinYangSwap)
      : shapes_(std::make_unique<const PillarShapes>(calculator(), yinYangSwap)) {
    for (Group group : kAllGroups) {
      const GroupRules& rules = rulesOf(group);
      if (rules.form == RuleForm::Text) {
        lists_.push_back({rules.text.field, groupInfo(group).subjects.items.subspan(2)});
      }
    }
    tables_ = std::make_unique<const ShapeTables>(*shapes_, lists_);
  }
  static const IndexedTables& of(bool yinYangSwap) {
    static const IndexedTables unswapped(false), swapped(true);
    return yinYangSwap ? swapped : unswapped;
  }
  const ShapeTables& tables() const { return *tables_; }

 private:
  std::unique_ptr<const PillarShapes> shapes_;
  std::vector<FieldTexts> lists_;
  std::unique_ptr<const ShapeTables> tables_;
};

// The row on the chart read from the shape tables (a text that is no chart as
// four unknown pillars).
inline std::optional<RowOutcome> indexedOutcome(Group group, const ConditionRow& row,
                                                std::string_view chart,
                                                const std::string& gender = "",
                                                bool yinYangSwap = false) {
  const std::array<uint8_t, 4> pillars = readChartText(chart).shapes;
  const ShapeTables& tables = IndexedTables::of(yinYangSwap).tables();
  const auto planned = planRow<IndexedChartReader>(
      group, 1, row, [&](Field field, const ChoiceList& list, int index) {
        return tables.idOf(field, list.items[static_cast<size_t>(index)]);
      });
  const IndexedChartReader reader(tables, pillars, gender, calculator(), false);
  const RowVerdict<IndexedChartReader> verdict = judgeRow(planned, reader);
  RowOutcome outcome{verdict.satisfied, std::nullopt};
  if (verdict.settled) {
    outcome.settled = tables.textOf(rulesOf(group).text.field, verdict.settled->subject);
  }
  return outcome;
}

struct RowCase {
  const char* what;  // shown when the case fails
  std::string_view chart;
  std::string_view subject;
  std::string_view position;
  std::string_view count;
  // Reveal caption for groups A and F ("none": no button selected); the
  // caption of the row's check box ("不透", "藏干无") to tick it; the element
  // of group I, the reference of group J (empty: the initial item).
  std::string_view extra;
  bool satisfied;
  std::optional<std::string_view> settled = std::nullopt;  // the count test's settled subject
};

inline ConditionRow rowOf(Group group, const RowCase& c) {
  ConditionPanel panel;
  setRowChoice(panel, group, 1, RowField::Subject, c.subject);
  setRowChoice(panel, group, 1, RowField::Position, c.position);
  setRowChoice(panel, group, 1, RowField::Count, c.count);
  const RowExtra extra = groupInfo(group).extra;
  if (!c.extra.empty() && (extra == RowExtra::Element || extra == RowExtra::Reference)) {
    setRowChoice(panel, group, 1,
                 extra == RowExtra::Element ? RowField::Element : RowField::Reference, c.extra);
  }
  ConditionRow row = panel.row(group, 1);
  if (extra == RowExtra::Element || extra == RowExtra::Reference) {
    return row;
  } else if (c.extra == "none") {
    row.reveal = RevealOption::None;
  } else if (c.extra == "不透" && groupInfo(group).extra == RowExtra::NotRevealed) {
    row.notRevealed = true;
  } else if (c.extra == "藏干无") {
    row.noHiddenStem = true;
  } else if (!c.extra.empty()) {
    setRowChoice(panel, group, 1, RowField::Reveal, c.extra);
    row.reveal = panel.row(group, 1).reveal;
  }
  return row;
}

inline void expectOutcome(const RowOutcome& outcome, const RowCase& c) {
  EXPECT_EQ(outcome.satisfied, c.satisfied);
  if (c.settled) {
    EXPECT_EQ(gbk::toUtf8(outcome.settled.value_or(std::string(kNoneSettled))),
              gbk::toUtf8(*c.settled));
  }
}

// The case on the decomposed chart, and on the chart read from the shape
// tables when it is four stem-branch pairs.
inline void expectRow(Group group, const RowCase& c) {
  SCOPED_TRACE(std::string("group ") + groupInfo(group).letter + ": " + c.what + " [" +
               gbk::toUtf8(c.chart) + "]");
  const ConditionRow row = rowOf(group, c);
  expectOutcome(decomposedOutcome(group, row, c.chart), c);
  if (const std::optional<RowOutcome> indexed = indexedOutcome(group, row, c.chart)) {
    SCOPED_TRACE("read from the shape tables");
    expectOutcome(*indexed, c);
  }
}

}  // namespace bazi::testing
