#include "index/chart_index.h"

#include <memory>
#include <thread>

#include "analysis/pillar_relations.h"
#include "conditions/condition_panel.h"
#include "shell/processor_state.h"

namespace bazi {
namespace {

constexpr size_t kFirstItem = 2;  // after "-" and "不指定"
constexpr uint8_t kNone = 0xFF;

// Two-byte character codes to stem and branch numbers, from the subject lists.
struct CharacterCodes {
  CharacterCodes() {
    stems.fill(kNone);
    branches.fill(kNone);
    for (size_t k = 0; k < kIndexStems; ++k) {
      const std::string_view item = StemList.items[kFirstItem + k];
      stems[codeOf(item)] = static_cast<uint8_t>(k);
      stemTexts[k] = std::string(item);
    }
    for (size_t k = 0; k < kIndexBranches; ++k) {
      const std::string_view item = BranchList.items[kFirstItem + k];
      branches[codeOf(item)] = static_cast<uint8_t>(k);
      branchTexts[k] = std::string(item);
    }
  }
  static unsigned codeOf(std::string_view pair) {
    return static_cast<unsigned char>(pair[0]) << 8 | static_cast<unsigned char>(pair[1]);
  }

  std::array<uint8_t, 65536> stems;
  std::array<uint8_t, 65536> branches;
  std::array<std::string, kIndexStems> stemTexts;
  std::array<std::string, kIndexBranches> branchTexts;
};

const CharacterCodes& codes() {
  static const auto table = std::make_unique<CharacterCodes>();
  return *table;
}

}  // namespace

const std::string& ChartIndex::stemOf(int shape) {
  return codes().stemTexts[static_cast<size_t>(shape / kIndexBranches)];
}

const std::string& ChartIndex::branchOf(int shape) {
  return codes().branchTexts[static_cast<size_t>(shape % kIndexBranches)];
}

// Walks the text as the decomposition does (ASCII spaces and full-width blanks
// dropped, a byte of 0x80 or more taking the next with it) but over the whole
// text, and wants exactly eight characters, stem and branch in turn.
bool ChartIndex::readPillars(std::string_view text, std::array<uint8_t, 4>& pillars) {
  const CharacterCodes& table = codes();
  std::array<uint8_t, 8> read{};
  size_t count = 0;
  for (size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      if (byte != ' ') return false;
      ++i;
      continue;
    }
    if (i + 1 == text.size()) return false;
    const auto next = static_cast<unsigned char>(text[i + 1]);
    i += 2;
    if (byte == 0xA1 && next == 0xA1) continue;
    if (count == read.size()) return false;
    const unsigned code = byte << 8 | next;
    const uint8_t number = count % 2 == 0 ? table.stems[code] : table.branches[code];
    if (number == kNone) return false;
    read[count++] = number;
  }
  if (count != read.size()) return false;
  for (size_t k = 0; k < 4; ++k) {
    pillars[k] = static_cast<uint8_t>(read[2 * k] * kIndexBranches + read[2 * k + 1]);
  }
  return true;
}

timing::TimingInput ChartIndex::timingInputOf(RecordView record) {
  timing::TimingInput input;
  std::array<uint8_t, 4> pillars{};
  if (readPillars(record.field(kChartField), pillars)) {
    const auto pillar = [&](size_t k) {
      return calendar::Pillar{pillars[k] / kIndexBranches, pillars[k] % kIndexBranches};
    };
    input.chart = calendar::FourPillars{pillar(0), pillar(1), pillar(2), pillar(3)};
  }
  input.birth = record.field(kBirthField);
  input.gender = record.field(kGenderField);
  for (int k = 0; k < timing::kEventFields; ++k) {
    input.events[static_cast<size_t>(k)] = record.field(kFirstEventField + k);
  }
  return input;
}

std::optional<std::array<uint8_t, 4>> ChartIndex::sixtyPillarsOf(
    const std::array<uint8_t, 4>& shapes) {
  // By shape: its number in the sixty, or -1.
  static constexpr auto kSixty = [] {
    std::array<int8_t, kPillarShapes> sixty{};
    for (int shape = 0; shape < kPillarShapes; ++shape) {
      sixty[static_cast<size_t>(shape)] = static_cast<int8_t>(
          PillarRelations::pillarOf(shape / kIndexBranches, shape % kIndexBranches));
    }
    return sixty;
  }();
  std::array<uint8_t, 4> pillars{};
  for (size_t p = 0; p < pillars.size(); ++p) {
    const int pillar = shapes[p] < kPillarShapes ? kSixty[shapes[p]] : -1;
    if (pillar < 0) return std::nullopt;
    pillars[p] = static_cast<uint8_t>(pillar);
  }
  return pillars;
}

void ChartIndex::build(const RecordTable& records) {
  charts_.clear();
  timing_.clear();
  genders_.clear();
  indexedCount_ = 0;
  tableResets_ = records.resetCount();
  tableEdits_ = records.editCount();
  update(records);
}

void ChartIndex::update(const RecordTable& records) {
  if (records.resetCount() != tableResets_ || records.editCount() != tableEdits_ ||
      records.recordCount() < charts_.size()) {
    build(records);
    return;
  }
  charts_.reserve(records.recordCount());
  timing_.reserve(records.recordCount());
  timing_.appendRead(timingOf(records, charts_.size() + 1, records.recordCount()));
  for (size_t i = charts_.size() + 1; i <= records.recordCount(); ++i) {
    const IndexedChart chart = entryFor(records.recordAt(i));
    indexedCount_ += chart.indexed;
    charts_.push_back(chart);
  }
}

// The timing facts are calendar arithmetic, most of an index's making: a
// large batch (a load, an import) is shared with a second thread. Each
// clears the vector registers, which a window's toolkit leaves in use and
// which then slow such arithmetic several times.
std::vector<timing::RecordTiming> ChartIndex::timingOf(const RecordTable& records, size_t first,
                                                       size_t last) {
  constexpr size_t kRecordsWorthAThread = 20000;
  std::vector<timing::RecordTiming> facts(last + 1 > first ? last + 1 - first : 0);
  const auto work = [&records, &facts, first](size_t from, size_t to) {
    clearUpperVectorState();
    timing::TimingReader reader;
    for (size_t i = from; i < to; ++i) {
      facts[i - first] = reader.read(timingInputOf(records.recordAt(i)));
    }
  };
  if (facts.size() < 2 * kRecordsWorthAThread || std::thread::hardware_concurrency() < 2) {
    work(first, first + facts.size());
    return facts;
  }
  const size_t middle = first + facts.size() / 2;
  std::thread other(work, middle, first + facts.size());
  work(first, middle);
  other.join();
  return facts;
}

const IndexedChart* ChartIndex::entryOf(const RecordTable& records, size_t i) const {
  if (records.resetCount() != tableResets_ || records.editCount() != tableEdits_ || i == 0 ||
      i > charts_.size()) {
    return nullptr;
  }
  return &charts_[i - 1];
}

bool ChartIndex::followsOneEdit(const RecordTable& records) const {
  return records.resetCount() == tableResets_ && records.editCount() == tableEdits_ + 1;
}

// A record past the charts indexed so far is left to the next update, which
// appends it with the rest.
void ChartIndex::recordReplaced(const RecordTable& records, size_t i) {
  if (!followsOneEdit(records)) return build(records);
  tableEdits_ = records.editCount();
  if (i > charts_.size()) return;
  indexedCount_ -= charts_[i - 1].indexed;
  charts_[i - 1] = entryFor(records.recordAt(i));
  indexedCount_ += charts_[i - 1].indexed;
  timing_.replace(i, timingInputOf(records.recordAt(i)));
}

void ChartIndex::recordInserted(const RecordTable& records, size_t i) {
  if (!followsOneEdit(records)) return build(records);
  tableEdits_ = records.editCount();
  if (i > charts_.size() + 1) return;
  const IndexedChart chart = entryFor(records.recordAt(i));
  charts_.insert(charts_.begin() + static_cast<std::ptrdiff_t>(i - 1), chart);
  indexedCount_ += chart.indexed;
  timing_.insert(i, timingInputOf(records.recordAt(i)));
}

void ChartIndex::recordRemoved(const RecordTable& records, size_t i) {
  if (!followsOneEdit(records)) return build(records);
  tableEdits_ = records.editCount();
  if (i > charts_.size()) return;
  indexedCount_ -= charts_[i - 1].indexed;
  charts_.erase(charts_.begin() + static_cast<std::ptrdiff_t>(i - 1));
  timing_.remove(i);
}

IndexedChart ChartIndex::entryFor(RecordView record) {
  IndexedChart chart{};
  chart.indexed = readPillars(record.field(kChartField), chart.pillars) ? 1 : 0;
  const std::string_view gender = record.field(kGenderField);
  chart.gender = kGenderUnindexed;
  for (size_t k = 0; k < genders_.size(); ++k) {
    if (genders_[k] == gender) {
      chart.gender = static_cast<uint8_t>(k);
      break;
    }
  }
  if (chart.gender == kGenderUnindexed && genders_.size() < kGenderUnindexed) {
    chart.gender = static_cast<uint8_t>(genders_.size());
    genders_.emplace_back(gender);
  }
  return chart;
}

}  // namespace bazi
