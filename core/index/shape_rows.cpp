/*
 * Turns a planned search row into tables over pillar shapes and tests indexed charts against them
 * by lookups alone. ShapeRow::of chooses one of four forms (text, relation, shensha, any-text) and
 * precomputes that form's tables once per row, held through shared pointers to const data.
 * keepHolding then narrows a list of record numbers in place, while textHolds, anyTextHolds,
 * relationHolds and shenshaHolds judge one chart's four shapes. Text sums are stored per pillar
 * place, day stem and shape, so a chart's sum is four reads added. Shensha rows need the record's
 * 性别 and must be tested through shenshaHolds, never keepHolding.
 */
#include "index/shape_rows.h"

#include <bit>
#include <stdexcept>

namespace bazi {
namespace {

using Reader = IndexedChartReader;

// What a pillar adds to `tally`'s count of `subject`, as the reader sums it.
template <class Sum>
void addTally(Sum& sum, const ShapeTables& tables, Tally tally, uint8_t subject) {
  // Text id 0 is the empty text; for a joined tally it adds nothing, so the table stays all zero.
  if (Reader::joined(tally) && subject == 0) return;  // the empty text is never found
  const Reader::Places places = Reader::placesOf(tally);
  // Picks which member of ShapeCounts holds the counts for these places, read through the member
  // pointer below.
  const auto member = Reader::countsAt(places);
  for (size_t d = 0; d < kChartStems; ++d) {
    const ShapeCounts* counts = tables.counts(fieldOf(tally), static_cast<int>(d));
    for (size_t p = 0; p < 4; ++p) {
      // For StemBesideDay the day pillar's own place adds nothing, so a chart's sum counts only
      // the other three pillars' stems.
      if (places == Reader::Places::StemBesideDay && p == 2) continue;  // never the day stem
      for (size_t s = 0; s < sum[p][d].size(); ++s) {
        // The same per-shape count goes into every pillar place it applies to; the chart's sum
        // later picks row [p][d][shapes[p]] for each p and adds the four.
        sum[p][d][s] = static_cast<uint8_t>(sum[p][d][s] + (counts[s].*member).at(subject));
      }
    }
  }
}

// Whether the text at `slot` (a pillar slot, or with `hidden` any hidden stem
// of pillar `slot`) of each shape is `subject`, under each day stem; never of
// a pillar the chart does not give.
template <class Sum>
void markText(Sum& table, const ShapeTables& tables, Field field, int slot, bool hidden,
              uint8_t subject) {
  // Slot numbers run stem, branch, stem, branch by pillar, so slot 5 is pillar 2's branch; with
  // `hidden` the number is the pillar itself.
  const size_t pillar = static_cast<size_t>(hidden ? slot : slot / 2);
  for (size_t d = 0; d < kChartStems; ++d) {
    const ShapeTextIds* ids = tables.textIds(field, static_cast<int>(d));
    for (size_t s = 0; s < kPillarShapes; ++s) {
      bool same = false;
      if (hidden) {
        for (uint8_t id : ids[s].hidden) same = same || id == subject;
      } else {
        same = (slot % 2 == 0 ? ids[s].stem : ids[s].branch) == subject;
      }
      // Only row `pillar` is written; the other pillar rows keep what the table started with.
      table[pillar][d][s] = same ? 1 : 0;
    }
  }
}

// How many pillars the chart of `shapes` gives, as chartOfShapes counts them.
int knownPillars(const std::array<uint8_t, 4>& shapes) {
  // A chart with any of year, month or day unknown gives no pillars at all; only the hour may be
  // missing, giving three.
  if (shapes[0] >= kUnknownPillar || shapes[1] >= kUnknownPillar || shapes[2] >= kUnknownPillar) {
    return 0;
  }
  return shapes[3] < kUnknownPillar ? 4 : 3;
}

}  // namespace

// Sums a tally's byte counts per pillar place and shape, eight texts to a 64-bit word, so one word
// addition adds eight texts' counts at once.
ShapeRow::PillarCounts::PillarCounts(const ShapeTables& tables, Tally tally,
                                     std::optional<Tally> also)
    : byDay_(fieldOf(tally) == Field::TenGod),
      words_per_((tables.textCount(fieldOf(tally)) + 7) / 8) {
  const size_t days = byDay_ ? kChartStems : 1;
  // Layout is [day][pillar place][shape][word], the order Counted::sum and underDay read it in.
  words_.assign(days * 4 * kShapes * words_per_, 0);
  const auto add = [&](Tally added) {
    const Reader::Places places = Reader::placesOf(added);
    const auto member = Reader::countsAt(places);
    for (size_t d = 0; d < days; ++d) {
      const ShapeCounts* counts = tables.counts(fieldOf(added), static_cast<int>(d));
      for (size_t p = 0; p < 4; ++p) {
        if (places == Reader::Places::StemBesideDay && p == 2) continue;  // never the day stem
        for (size_t s = 0; s < kShapes; ++s) {
          // Same offset as the layout above: block (d, p), row s, words_per_ words long.
          uint64_t* sum = &words_[((d * 4 + p) * kShapes + s) * words_per_];
          for (size_t w = 0; w < words_per_; ++w) sum[w] += (counts[s].*member).words[w];
        }
      }
    }
  };
  add(tally);
  // A second tally is added into the same words, so the rule counts both together as one sum.
  if (also) add(*also);
}

// "不指定": as countMatches tries the candidates, and revealMatches the one
// it settled.
std::optional<ShapeRow> ShapeRow::anyTextOf(const PlannedRow<IndexedChartReader>& planned,
                                            const ShapeTables& tables) {
  const TextRules& text = rulesOf(planned.group).text;
  const Position position = planned.position;
  // A tally of joined texts beside one of others would count the empty text
  // for one and not the other: no rule sums such two.
  if (text.alsoCounted && Reader::joined(text.counted) != Reader::joined(*text.alsoCounted)) {
    return std::nullopt;
  }
  // From here on a failing position or rule gives nullopt, so a partly built row is never
  // returned.
  ShapeRow row;
  row.form_ = Form::AnyText;
  row.wanted_ = *planned.wanted;
  AnyTextRule rule;
  rule.tables = &tables;
  rule.field = text.field;
  rule.at = position.index;
  // Each place maps to where candidates come from; Instances and Invalid have no text candidates.
  switch (position.place) {
    case Place::Anywhere:
      rule.from = Candidates::Listed;
      break;
    case Place::Slot:
      rule.from = Candidates::Slot;
      break;
    case Place::Stems:
      rule.from = Candidates::Stems;
      break;
    case Place::Branches:
      rule.from = Candidates::Branches;
      break;
    case Place::Pillar:
      rule.from = text.pillarCandidates == PillarCandidates::Stem ? Candidates::PillarStem
                                                                  : Candidates::PillarHidden;
      break;
    case Place::Instances:
    case Place::Invalid:
      return std::nullopt;
  }
  // Records the span of nonzero mark words, so the kernel scans only those. Example: marks {0, x,
  // 0, y} give firstWord 1 and words 3; unusable bytes leave words 0 and the list is read one by
  // one.
  if (rule.from == Candidates::Listed) {
    rule.listed = planned.listed;
    rule.bytes = planned.prepared;
    for (size_t w = 0; rule.bytes.usable && w < rule.bytes.marks.size(); ++w) {
      if (rule.bytes.marks[w] == 0) continue;
      if (rule.words == 0) rule.firstWord = w;
      rule.words = w + 1 - rule.firstWord;
    }
  }
  rule.counted = PillarCounts(tables, text.counted, text.alsoCounted);
  rule.countedJoined = Reader::joined(text.counted);
  rule.option = planned.row.reveal;
  // Only these two options read the reveal tally; the other radio options read the first tally
  // alone.
  const bool radiosReadHidden =
      rule.option == RevealOption::Floating || rule.option == RevealOption::Rooted;
  switch (text.reveal.kind) {
    case RevealKind::None:
      break;
    case RevealKind::Radios:
      // "无限制" reads no count.
      if (rule.option != RevealOption::Unrestricted) {
        rule.third =
            radiosReadHidden ? AnyTextRule::Third::OnRevealed : AnyTextRule::Third::OnFirst;
      }
      break;
    case RevealKind::Absent:
      if (planned.row.*text.reveal.flag) rule.third = AnyTextRule::Third::RevealedNone;
      break;
  }
  // OnFirst needs the counted tally without alsoCounted; with no alsoCounted that is just
  // rule.counted, so it is reused.
  if (rule.third == AnyTextRule::Third::OnFirst) {
    rule.first = text.alsoCounted ? PillarCounts(tables, text.counted, std::nullopt) : rule.counted;
  }
  // First and revealed stay default-constructed unless the third test reads them; Counted::of then
  // sees zero words.
  if (rule.third == AnyTextRule::Third::OnRevealed ||
      rule.third == AnyTextRule::Third::RevealedNone) {
    rule.revealed = PillarCounts(tables, text.reveal.tally, std::nullopt);
    rule.revealJoined = Reader::joined(text.reveal.tally);
  }
  row.any_ = std::make_shared<const AnyTextRule>(std::move(rule));
  return row;
}

std::optional<ShapeRow> ShapeRow::of(const PlannedRow<IndexedChartReader>& planned,
                                     const ShapeTables& tables, const PillarRelations* relations,
                                     PillarCalculator& calculator, const ChartIndex* index) {
  // A row with no subject kind or no wanted count gives no ShapeRow.
  if (planned.kind == SubjectKind::Unset || !planned.wanted) return std::nullopt;
  const GroupRules& rules = rulesOf(planned.group);
  // "不指定" subjects are answered only for text rules.
  if (planned.kind == SubjectKind::Any) {
    if (rules.form != RuleForm::Text) return std::nullopt;
    return anyTextOf(planned, tables);
  }
  ShapeRow row;
  row.wanted_ = *planned.wanted;
  const Position position = planned.position;
  if (rules.form == RuleForm::Pillars && rules.pillars.marked == Marked::Pillars &&
      rules.pillars.question == PillarQuestion::Shensha) {
    const int item = planned.row.subject;
    // Star numbers start at 1; 0 and anything past kCount give no row.
    if (item < 1 || item > ChartShensha::kCount) return std::nullopt;
    if (position.place != Place::Anywhere && position.place != Place::Pillar) return std::nullopt;
    row.form_ = Form::Shensha;
    // -1 stands for anywhere: any pillar carrying the star can satisfy the count.
    row.shenshaPillar_ = position.place == Place::Pillar ? position.index : -1;
    auto question = std::make_shared<ShenshaQuestion>();
    question->calculator = &calculator;
    question->item = item;
    question->name = std::string(ShenshaList.items[static_cast<size_t>(item)]);
    // With no index, byGender stays empty and every chart takes the calculator path in
    // shenshaHolds.
    for (size_t g = 0; index != nullptr && g < index->genderCount(); ++g) {
      question->byGender.push_back(
          shenshaReferencesOf(calculator, item, index->genderText(static_cast<uint8_t>(g))));
    }
    for (size_t shape = 0; shape < kShapes; ++shape) {
      const int s = static_cast<int>(shape);
      // Each shape gets its number in the sixty, or -1 for kUnknownPillar and any shape pillarOf
      // gives as outside the cycle.
      question->cycle[shape] = static_cast<int8_t>(
          shape < kPillarShapes ? PillarRelations::pillarOf(s / kChartBranches, s % kChartBranches)
                                : -1);
      question->stems[shape] = &stemTextOf(s);
      question->branches[shape] = &branchTextOf(s);
    }
    row.shensha_ = std::move(question);
    return row;
  }
  if (rules.form == RuleForm::Pillars && rules.pillars.marked == Marked::Relations) {
    const int kind = planned.row.subject;
    const int element = planned.row.element;
    if (relations == nullptr || kind < 1 || kind > kRelationItems) return std::nullopt;
    // Relation kinds set in kindsOfTriples cannot be judged from pairs of pillars, so such rows
    // are refused.
    if (((relations->kindsOfTriples() >> (kind - 1)) & 1u) != 0) return std::nullopt;
    if (position.place != Place::Anywhere && position.place != Place::Instances) {
      return std::nullopt;
    }
    row.form_ = Form::Relation;
    row.instances_ = position.place == Place::Instances ? static_cast<unsigned>(position.index) : 0;
    auto made = std::make_shared<RelationTables>();
    std::array<int, kShapes> sixty{};
    for (size_t s = 0; s < kShapes; ++s) {
      const int shape = static_cast<int>(s);
      sixty[s] = s < kPillarShapes
                     ? PillarRelations::pillarOf(shape / kChartBranches, shape % kChartBranches)
                     : -1;
      // 1 marks a shape of the sixty, 2 the unknown pillar, 0 any other shape; relationHolds tells
      // them apart.
      made->ofTheCycle[s] = sixty[s] >= 0 ? 1 : s == kUnknownPillar ? 2 : 0;
    }
    for (size_t a = 0; a < kShapes; ++a) {
      for (size_t b = 0; b < kShapes; ++b) {
        bool forms = false;
        if (sixty[a] >= 0 && sixty[b] >= 0) {
          const uint16_t id = relations->pairId(sixty[a], sixty[b]);
          // An element of 0 accepts the kind in any element; otherwise the pair must form it in
          // that element.
          forms = ((relations->kindsFormed(id) >> (kind - 1)) & 1u) != 0 &&
                  (element == 0 || relations->answer(id).elementOf(kind) == element);
        }
        made->forms[a][b] = forms ? 1 : 0;
      }
    }
    row.relation_ = std::move(made);
    return row;
  }
  if (rules.form != RuleForm::Text) return std::nullopt;
  const TextRules& text = rules.text;
  const uint8_t subject = planned.subject;
  auto made = std::make_shared<TextTables>();
  switch (position.place) {
    case Place::Anywhere:
      break;
    case Place::Slot:
    case Place::Pillar:
      row.position_ = PositionTest::OnePillar;
      // A slot names a stem or a branch, so its pillar is the slot halved; a pillar place uses the
      // index as it is.
      row.pillar_ = position.place == Place::Slot ? position.index / 2 : position.index;
      markText(made->position, tables, text.field, position.index, position.place == Place::Pillar,
               subject);
      break;
    case Place::Stems:
    case Place::Branches: {
      // Stems and branches each need their own tally; a rule without one for the chosen place
      // gives no row.
      const std::optional<Tally> over =
          position.place == Place::Stems ? text.onStems : text.onBranches;
      if (!over) return std::nullopt;
      row.position_ = PositionTest::NotZero;
      addTally(made->position, tables, *over, subject);
      break;
    }
    case Place::Instances:
    case Place::Invalid:
      return std::nullopt;
  }
  // The count table adds counted and alsoCounted into the same sums, matching what PillarCounts
  // does for any-text rows.
  addTally(made->count, tables, text.counted, subject);
  if (text.alsoCounted) addTally(made->count, tables, *text.alsoCounted, subject);
  switch (text.reveal.kind) {
    case RevealKind::None:
      break;
    case RevealKind::Radios:
      row.reveal_ = RevealTest::Radios;
      row.option_ = planned.row.reveal;
      // revealFirst always sums the counted tally; revealSecond is filled only for the options
      // that read the reveal tally.
      addTally(made->revealFirst, tables, text.counted, subject);
      if (row.option_ == RevealOption::Floating || row.option_ == RevealOption::Rooted) {
        addTally(made->revealSecond, tables, text.reveal.tally, subject);
      }
      break;
    case RevealKind::Absent:
      // The absent test applies only when the row's flag is set; otherwise no reveal test runs.
      if (planned.row.*text.reveal.flag) {
        row.reveal_ = RevealTest::Absent;
        addTally(made->revealSecond, tables, text.reveal.tally, subject);
      }
      break;
  }
  row.text_ = std::move(made);
  return row;
}

bool ShapeRow::textHolds(const std::array<uint8_t, 4>& shapes) const {
  const TextTables& t = *text_;
  // Every table is indexed by the chart's own day stem, since ten gods depend on it.
  const int day = dayStemOf(shapes);
  const auto d = static_cast<size_t>(day);
  if (position_ == PositionTest::OnePillar) {
    const auto p = static_cast<size_t>(pillar_);
    // Only the named pillar's entry for its shape is read; charts missing that pillar read the
    // unknown shape's entry.
    if (t.position[p][d][shapes[p]] == 0) return false;
  } else if (position_ == PositionTest::NotZero && sum(t.position, day, shapes) == 0) {
    return false;
  }
  // The position test runs first, then the count, then the reveal test; each failing one ends the
  // test.
  if (!countHolds(wanted_.form, wanted_.n, sum(t.count, day, shapes))) return false;
  switch (reveal_) {
    case RevealTest::None:
      return true;
    case RevealTest::Radios:
      return revealHolds(option_, sum(t.revealFirst, day, shapes),
                         sum(t.revealSecond, day, shapes));
    case RevealTest::Absent:
      return sum(t.revealSecond, day, shapes) == 0;
  }
  return false;
}

// Counts of one PillarCounts under every day stem, `dayStride` words apart.
struct ShapeRow::Counted {
  const uint64_t* counts = nullptr;
  size_t dayStride = 0;
  size_t words = 0;
  bool joined = false;  // the empty text is never found

  static Counted of(const PillarCounts& counts, bool joined) {
    Counted c;
    // A PillarCounts never built has no words: counts stays null and the test that would read it
    // is never chosen.
    if (counts.words() == 0) return c;
    c.counts = counts.underDay(0);
    // The distance between day blocks, so one pointer and a stride reach any day stem without a
    // call per chart.
    c.dayStride = static_cast<size_t>(counts.underDay(1) - counts.underDay(0));
    c.words = counts.words();
    c.joined = joined;
    return c;
  }
  // Word `w` of the chart's sums, under day stem `day`.
  uint64_t sum(size_t day, const std::array<uint8_t, 4>& shapes, size_t w) const {
    const uint64_t* under = counts + day * dayStride;
    const size_t n = words;
    constexpr size_t kShapes = kPillarShapes + 1;
    // The four places' words for the chart's shapes, added into one word of eight byte sums.
    return under[shapes[0] * n + w] + under[(kShapes + shapes[1]) * n + w] +
           under[(2 * kShapes + shapes[2]) * n + w] + under[(3 * kShapes + shapes[3]) * n + w];
  }
  int count(size_t day, const std::array<uint8_t, 4>& shapes, uint8_t subject) const {
    if (joined && subject == 0) return 0;
    // Byte subject % 8 of word subject / 8. Example: subject 13 reads word 1 and shifts by 40 to
    // its byte.
    return static_cast<int>((sum(day, shapes, subject / 8) >> (subject % 8 * 8)) & 0xFF);
  }
};

struct ShapeRow::AnyTextKernel {
  // A flat copy of the rule's choices and pointers, made once so that the loop over charts reads
  // only locals.
  DecodedCount wanted;
  Counted counted, first, revealed;
  AnyTextRule::Third third;
  RevealOption option;
  // The texts of the places of every shape, under every day stem.
  const ShapeTextIds* ids;
  size_t idsDayStride;
  size_t at;
  // Of Listed.
  std::array<uint64_t, kTextsPerField / 8> marks;
  size_t firstWord;
  const std::vector<uint8_t>* listed;
};

// The ids stride, like Counted's, is the distance from day stem 0's table to day stem 1's.
ShapeRow::AnyTextKernel ShapeRow::kernelOf(const AnyTextRule& rule) const {
  AnyTextKernel k{};
  k.wanted = wanted_;
  k.counted = Counted::of(rule.counted, rule.countedJoined);
  k.first = Counted::of(rule.first, rule.countedJoined);
  k.revealed = Counted::of(rule.revealed, rule.revealJoined);
  k.third = rule.third;
  k.option = rule.option;
  k.ids = rule.tables->textIds(rule.field, 0);
  k.idsDayStride = static_cast<size_t>(rule.tables->textIds(rule.field, 1) - k.ids);
  k.at = static_cast<size_t>(rule.at);
  k.marks = rule.bytes.marks;
  k.firstWord = rule.firstWord;
  k.listed = &rule.listed;
  return k;
}

// Inlined into a loop over many charts for one kind of candidates: the
// rule's choices stay in registers and the branches on them go one way.
template <ShapeRow::Candidates from, size_t kWords>
[[gnu::always_inline]] inline bool ShapeRow::anyTextHoldsFor(const AnyTextKernel& k,
                                                             const std::array<uint8_t, 4>& shapes) {
  using Third = AnyTextRule::Third;
  // The third test runs on only the first subject whose count holds; its answer stands for the
  // chart, with no later candidate tried.
  const auto day = static_cast<size_t>(dayStemOf(shapes));
  // The third test on the settled subject.
  const auto revealed = [&](uint8_t subject) [[gnu::always_inline]] {
    switch (k.third) {
      case Third::None:
        return true;
      case Third::OnFirst:
        return revealHolds(k.option, k.first.count(day, shapes, subject), 0);
      case Third::OnRevealed:
        return revealHolds(k.option, 0, k.revealed.count(day, shapes, subject));
      case Third::RevealedNone:
        break;
    }
    return k.revealed.count(day, shapes, subject) == 0;
  };
  // The count test for one candidate against the wanted count.
  const auto holds = [&](uint8_t subject) [[gnu::always_inline]] {
    return countHolds(k.wanted.form, k.wanted.n, k.counted.count(day, shapes, subject));
  };
  if constexpr (from == Candidates::Listed) {
    if constexpr (kWords > 0) {
      // Most charts settle on a candidate of the first word.
      for (size_t w = 0; w < kWords; ++w) {
        // heldBytes keeps the bytes whose count holds, and the marks keep only listed texts, so a
        // nonzero result names settled candidates.
        const uint64_t held =
            IndexedChartReader::heldBytes(k.counted.sum(day, shapes, k.firstWord + w), k.wanted) &
            k.marks[k.firstWord + w];
        if (held != 0) {
          // The lowest set bit's byte is the lowest-numbered settled text. Example: firstWord 1
          // and lowest set bit 17 give byte 2, subject 10.
          return revealed(static_cast<uint8_t>((k.firstWord + w) * 8 + std::countr_zero(held) / 8));
        }
      }
      return false;
    } else {
      // One by one, candidates settle in the list's order rather than by id.
      for (uint8_t subject : *k.listed) {
        if (holds(subject)) return revealed(subject);
      }
      return false;
    }
  } else {
    // Candidates from positions come only from pillars the chart gives.
    const int known = knownPillars(shapes);
    const ShapeTextIds* ids = k.ids + day * k.idsDayStride;
    // Nullopt when the count fails, so the next candidate is tried; otherwise the verdict of the
    // third test ends the search.
    const auto settle = [&](uint8_t subject) [[gnu::always_inline]] {
      return holds(subject) ? std::optional<bool>(revealed(subject)) : std::nullopt;
    };
    if constexpr (from == Candidates::Slot) {
      // A slot whose pillar the chart lacks (the hour, or all pillars) has no candidate.
      if (static_cast<int>(k.at / 2) >= known) return false;
      const ShapeTextIds& place = ids[shapes[k.at / 2]];
      return settle(k.at % 2 == 0 ? place.stem : place.branch).value_or(false);
    } else if constexpr (from == Candidates::Stems || from == Candidates::Branches) {
      // Stems or branches are tried pillar by pillar from year to hour.
      for (size_t p = 0; p < static_cast<size_t>(known); ++p) {
        const ShapeTextIds& place = ids[shapes[p]];
        if (auto verdict = settle(from == Candidates::Stems ? place.stem : place.branch)) {
          return *verdict;
        }
      }
      return false;
    } else if constexpr (from == Candidates::PillarStem) {
      if (static_cast<int>(k.at) >= known) return false;
      return settle(ids[shapes[k.at]].stem).value_or(false);
    } else {
      if (static_cast<int>(k.at) >= known) return false;
      // Each hidden stem of the pillar is tried in split order; empty hidden slots are tried as
      // well.
      for (uint8_t subject : ids[shapes[k.at]].hidden) {
        if (auto verdict = settle(subject)) return *verdict;
      }
      return false;
    }
  }
}

namespace {

template <class Test>
[[gnu::always_inline]] inline void keepWhere(const IndexedChart* charts,
                                             std::vector<size_t>& records, Test test) {
  // Compacts the kept record numbers to the front in their order; each is written before the
  // decision, and kept only advances past it when it passes.
  size_t kept = 0;
  for (size_t r : records) {
    const IndexedChart& chart = charts[r];
    records[kept] = r;
    // Records with indexed 0 are always kept: their charts have no shapes to test.
    kept += chart.indexed == 0 || test(chart.pillars) ? 1 : 0;
  }
  records.resize(kept);
}

}  // namespace

// The candidates of a list as bytes of up to four words, or one by one (0).
template <ShapeRow::Candidates from>
void ShapeRow::keepAnyText(const IndexedChart* charts, std::vector<size_t>& records) const {
  const AnyTextRule& rule = *any_;
  const AnyTextKernel kernel = kernelOf(rule);
  const auto keep = [&]<size_t kWords>() {
    keepWhere(charts, records, [kernel](const std::array<uint8_t, 4>& shapes) {
      return anyTextHoldsFor<from, kWords>(kernel, shapes);
    });
  };
  if constexpr (from == Candidates::Listed) {
    // Unusable bytes or a span past four words fall to the one-by-one path, as do all non-listed
    // sources.
    switch (rule.bytes.usable ? rule.words : 0) {
      case 1:
        return keep.template operator()<1>();
      case 2:
        return keep.template operator()<2>();
      case 3:
        return keep.template operator()<3>();
      case 4:
        return keep.template operator()<4>();
      default:
        return keep.template operator()<0>();
    }
  } else {
    keep.template operator()<0>();
  }
}

// One chart: the list's candidates one by one, as they come.
bool ShapeRow::anyTextHolds(const std::array<uint8_t, 4>& shapes) const {
  // A single chart always takes the one-by-one path, so listed candidates settle in list order
  // here.
  const AnyTextKernel kernel = kernelOf(*any_);
  switch (any_->from) {
    case Candidates::Listed:
      return anyTextHoldsFor<Candidates::Listed, 0>(kernel, shapes);
    case Candidates::Slot:
      return anyTextHoldsFor<Candidates::Slot, 0>(kernel, shapes);
    case Candidates::Stems:
      return anyTextHoldsFor<Candidates::Stems, 0>(kernel, shapes);
    case Candidates::Branches:
      return anyTextHoldsFor<Candidates::Branches, 0>(kernel, shapes);
    case Candidates::PillarStem:
      return anyTextHoldsFor<Candidates::PillarStem, 0>(kernel, shapes);
    case Candidates::PillarHidden:
      break;
  }
  return anyTextHoldsFor<Candidates::PillarHidden, 0>(kernel, shapes);
}

void ShapeRow::keepHolding(const IndexedChart* charts, std::vector<size_t>& records) const {
  switch (form_) {
    case Form::Text:
      return keepWhere(charts, records, [this](const auto& shapes) { return textHolds(shapes); });
    case Form::Relation:
      return keepWhere(charts, records,
                       [this](const auto& shapes) { return relationHolds(shapes); });
    case Form::Shensha:
      // The shensha test needs each record's 性别 text, which the record list does not carry; such
      // rows go through shenshaHolds.
      throw std::logic_error("a shensha row reads the 性别: test it chart by chart");
    case Form::AnyText:
      break;
  }
  switch (any_->from) {
    case Candidates::Listed:
      return keepAnyText<Candidates::Listed>(charts, records);
    case Candidates::Slot:
      return keepAnyText<Candidates::Slot>(charts, records);
    case Candidates::Stems:
      return keepAnyText<Candidates::Stems>(charts, records);
    case Candidates::Branches:
      return keepAnyText<Candidates::Branches>(charts, records);
    case Candidates::PillarStem:
      return keepAnyText<Candidates::PillarStem>(charts, records);
    case Candidates::PillarHidden:
      return keepAnyText<Candidates::PillarHidden>(charts, records);
  }
}

// A chart has relations only when every pillar it gives is of the cycle; a
// pair with an unknown hour forms nothing.
bool ShapeRow::relationHolds(const std::array<uint8_t, 4>& shapes) const {
  const RelationTables& t = *relation_;
  const auto& cycle = t.ofTheCycle;
  unsigned marked = 0;
  // The first three must be of the sixty; the hour may also be unknown (2), and then its pairs
  // form nothing since its number is -1.
  if (cycle[shapes[0]] == 1 && cycle[shapes[1]] == 1 && cycle[shapes[2]] == 1 &&
      cycle[shapes[3]] != 0) {
    const auto& f = t.forms;
    // Bits 0 to 5 stand for the pairs (0,1), (0,2), (0,3), (1,2), (1,3), (2,3) of year, month, day
    // and hour.
    marked = static_cast<unsigned>(f[shapes[0]][shapes[1]]) |
             static_cast<unsigned>(f[shapes[0]][shapes[2]]) << 1 |
             static_cast<unsigned>(f[shapes[0]][shapes[3]]) << 2 |
             static_cast<unsigned>(f[shapes[1]][shapes[2]]) << 3 |
             static_cast<unsigned>(f[shapes[1]][shapes[3]]) << 4 |
             static_cast<unsigned>(f[shapes[2]][shapes[3]]) << 5;
  }
  // instances_ is a mask over those pair bits; when set, at least one chosen pair must form the
  // relation.
  if (instances_ != 0 && (marked & instances_) == 0) return false;
  return countHolds(wanted_.form, wanted_.n, bitsSet(marked));
}

// From the calculator's tables of the star for the record's 性别 where the
// index keeps that text and the calculator tables the star: a chart of
// sexagenary pillars, and its pillars through each reference; else as the
// reader asks for one star, with the chart's characters (empty where the
// chart gives none).
bool ShapeRow::shenshaHolds(const IndexedChart& chart, const std::string& gender) const {
  const ShenshaQuestion& question = *shensha_;
  const std::array<uint8_t, 4>& shapes = chart.pillars;
  // A 性别 the index does not keep is one of more texts than it keeps: tabled
  // one by one, they could cost more than asking for the chart.
  const ShenshaReferences* table =
      chart.gender < question.byGender.size() ? question.byGender[chart.gender] : nullptr;
  unsigned marked = 0;
  if (table != nullptr) {
    SixtyPillars sixty;
    sixty.count = knownPillars(shapes);
    // A chart giving no pillars, or any pillar outside the sixty, marks no pillar on this path and
    // is not asked of the calculator.
    bool ofTheCycle = sixty.count != 0;
    for (size_t p = 0; p < static_cast<size_t>(sixty.count); ++p) {
      const int8_t pillar = question.cycle[shapes[p]];
      ofTheCycle = ofTheCycle && pillar >= 0;
      sixty.numbers[p] = static_cast<uint8_t>(pillar);
    }
    // The table's answer is a bit set of pillars; its bits read as the marked pillars.
    if (ofTheCycle) marked = static_cast<unsigned>(table->pillarsOf(sixty).to_ulong());
  } else {
    // Stem and branch text of each pillar in order; an unknown pillar's texts come from the
    // unknown shape's entry.
    std::array<const std::string*, 8> characters{};
    for (size_t p = 0; p < 4; ++p) {
      characters[2 * p] = question.stems[shapes[p]];
      characters[2 * p + 1] = question.branches[shapes[p]];
    }
    marked =
        static_cast<unsigned>(question.calculator->取神煞柱位(characters, gender, question.name)) &
        0xFu;  // only pillar bits answer
  }
  // With a pillar named, the star must mark that pillar; the count is then over all marked
  // pillars.
  if (shenshaPillar_ >= 0 && ((marked >> shenshaPillar_) & 1u) == 0) return false;
  return countHolds(wanted_.form, wanted_.n, bitsSet(marked));
}

}  // namespace bazi
