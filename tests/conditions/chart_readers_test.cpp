// The two readers behind the rules' seam answer alike: for charts of four
// stem-branch pairs, the indexed chart gives every place's text, every count
// of every subject and place text, every shensha's pillars, every relation,
// growth stage and 纳音 as the decomposed chart gets them from the real
// calculator library, for every shape in every place and either state of
// the swap box.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "conditions/decomposed_chart_reader.h"
#include "index/indexed_chart_reader.h"
#include "index/shape_tables.h"
#include "row_cases.h"

namespace bazi::testing {
namespace {

constexpr Field kFields[] = {Field::Character, Field::Element, Field::TenGod};

std::string chartText(const std::array<uint8_t, 4>& pillars) {
  std::string text;
  for (uint8_t q : pillars) text += ChartIndex::stemOf(q) + ChartIndex::branchOf(q);
  return text;
}

// The subject lists, numbered first as a query numbers them.
std::vector<FieldTexts> subjectLists() {
  return {{Field::Element, ElementList.items.subspan(2)},
          {Field::Character, StemList.items.subspan(2)},
          {Field::Character, BranchList.items.subspan(2)},
          {Field::TenGod, TenGodList.items.subspan(2)}};
}

// Every text a rule may count of `field`: the list items and whatever the
// chart's places hold.
std::vector<std::string> subjectsOf(Field field, const ChartAnalysis& analysis) {
  std::vector<std::string> subjects;
  for (const FieldTexts& list : subjectLists()) {
    if (list.field == field) subjects.insert(subjects.end(), list.texts.begin(), list.texts.end());
  }
  for (const PillarSlot& slot : analysis.pillars) subjects.push_back(slotText(slot, field));
  for (const HiddenStemSlot& slot : analysis.hiddenStems) {
    subjects.push_back(slotText(slot, field));
  }
  return subjects;
}

class ChartReaders : public ::testing::Test {
 protected:
  void expectAlike(const ShapeTables& tables, const std::array<uint8_t, 4>& pillars, bool swap,
                   const std::string& gender) {
    const std::string text = chartText(pillars);
    SCOPED_TRACE(gbk::toUtf8(text) + " " + gbk::toUtf8(gender) + (swap ? " swapped" : ""));
    const ChartAnalysis analysis = decomposed(text, swap);
    const DecomposedChartReader literal(analysis, calculator(), gender);
    for (const bool allAtOnce : {false, true}) {
      const IndexedChartReader indexed(tables, pillars, gender, calculator(), allAtOnce);
      for (Field field : kFields) {
        for (int slot = 0; slot < 8; ++slot) {
          ASSERT_EQ(tables.textOf(field, indexed.pillarText(field, slot)),
                    literal.pillarText(field, slot).text());
        }
        for (int slot = 0; slot < 12; ++slot) {
          ASSERT_EQ(tables.textOf(field, indexed.hiddenText(field, slot)),
                    literal.hiddenText(field, slot).text());
        }
      }
      for (int t = 0; t < kTallyCount; ++t) {
        const auto tally = static_cast<Tally>(t);
        for (const std::string& subject : subjectsOf(fieldOf(tally), analysis)) {
          const uint8_t id = tables.idOf(fieldOf(tally), subject);
          ASSERT_NE(id, ShapeTables::kNotNumbered) << gbk::toUtf8(subject);
          ASSERT_EQ(indexed.count(tally, id),
                    literal.count(tally, DecomposedChartReader::Subject(subject)))
              << "tally " << t << " of " << gbk::toUtf8(subject);
        }
      }
      for (int item = 0; item <= ShenshaList.size(); ++item) {
        ASSERT_EQ(indexed.pillarsWith(PillarQuestion::Shensha, item),
                  literal.pillarsWith(PillarQuestion::Shensha, item))
            << "shensha item " << item;
      }
      expectRelationsAlike(indexed, literal);
    }
  }

  // Relations, stages and 纳音: every kind with every element, every stage of
  // every reference, every 纳音 item, and items outside their lists.
  static void expectRelationsAlike(const IndexedChartReader& indexed,
                                   const DecomposedChartReader& literal) {
    for (int kind = 0; kind <= RelationList.size(); ++kind) {
      for (int element = 0; element <= RelationElementList.size(); ++element) {
        ASSERT_EQ(indexed.relationPlaces(kind, element), literal.relationPlaces(kind, element))
            << "relation " << kind << " element " << element;
      }
    }
    for (int reference = -1; reference <= StageReferenceList.size(); ++reference) {
      for (int stage = 0; stage <= StageList.size(); ++stage) {
        ASSERT_EQ(indexed.stagePillars(reference, stage), literal.stagePillars(reference, stage))
            << "reference " << reference << " stage " << stage;
      }
    }
    for (int item = 0; item <= NaYinList.size(); ++item) {
      ASSERT_EQ(indexed.pillarsWith(PillarQuestion::NaYin, item),
                literal.pillarsWith(PillarQuestion::NaYin, item))
          << "na yin item " << item;
    }
  }
};

TEST_F(ChartReaders, AnswerAlikeForEveryShapeInEveryPlace) {
  for (const bool swap : {false, true}) {
    const auto shapes = std::make_unique<const PillarShapes>(calculator(), swap);
    const std::vector<FieldTexts> lists = subjectLists();
    const auto tables = std::make_unique<const ShapeTables>(*shapes, lists);
    ASSERT_TRUE(tables->usable());
    std::mt19937 random(swap ? 5 : 11);
    for (size_t place = 0; place < 4; ++place) {
      for (int shape = 0; shape < kPillarShapes; ++shape) {
        std::array<uint8_t, 4> pillars{};
        for (uint8_t& q : pillars) q = static_cast<uint8_t>(random() % kPillarShapes);
        pillars[place] = static_cast<uint8_t>(shape);
        expectAlike(*tables, pillars, swap, shape % 3 == 0 ? "男" : shape % 3 == 1 ? "女" : "");
        if (HasFatalFailure()) return;
      }
    }
  }
}

// The first holding candidate found by bytes is the first the candidates'
// order gives, whatever the count choice.
TEST_F(ChartReaders, FindTheFirstHoldingCandidateByBytes) {
  const auto shapes = std::make_unique<const PillarShapes>(calculator(), false);
  const std::vector<FieldTexts> lists = subjectLists();
  const auto tables = std::make_unique<const ShapeTables>(*shapes, lists);
  std::vector<uint8_t> stems;
  for (std::string_view item : StemList.items.subspan(2)) {
    stems.push_back(tables->idOf(Field::Character, item));
  }
  const CandidateBytes bytes = candidateBytesOf(stems);
  ASSERT_TRUE(bytes.usable);
  std::mt19937 random(3);
  for (int trial = 0; trial < 2000; ++trial) {
    std::array<uint8_t, 4> pillars{};
    for (uint8_t& q : pillars) q = static_cast<uint8_t>(random() % kPillarShapes);
    const IndexedChartReader reader(*tables, pillars, "", calculator(), false);
    const int count = static_cast<int>(random() % CountList4.size());
    const DecodedCount wanted = decodeCountChoice(CountList4, count);
    std::optional<uint8_t> expected;
    for (uint8_t stem : stems) {
      if (countHolds(wanted.form, wanted.n, reader.count(Tally::HiddenCharacters, stem))) {
        expected = stem;
        break;
      }
    }
    ASSERT_EQ(reader.firstListedHolding(bytes, Tally::HiddenCharacters, std::nullopt, wanted),
              expected)
        << gbk::toUtf8(chartText(pillars)) << " count " << count;
  }
}

TEST(CandidateBytes, NeedRisingNumbersWithoutTheEmptyText) {
  EXPECT_TRUE(candidateBytesOf(std::vector<uint8_t>{1, 2, 9}).usable);
  EXPECT_FALSE(candidateBytesOf(std::vector<uint8_t>{0, 2, 9}).usable);
  EXPECT_FALSE(candidateBytesOf(std::vector<uint8_t>{3, 2, 9}).usable);
  EXPECT_FALSE(candidateBytesOf(std::vector<uint8_t>{}).usable);
}

}  // namespace
}  // namespace bazi::testing
