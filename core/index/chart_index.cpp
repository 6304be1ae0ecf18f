#include "index/chart_index.h"

#include <stop_token>

#include "shell/processor_state.h"
#include "walk/chart_walk.h"

namespace bazi {
timing::TimingInput ChartIndex::timingInputOf(RecordView record) {
  timing::TimingInput input;
  const ChartText chart = readChartText(record.field(kChartField));
  if (chart.pillarCount >= 3) {
    const auto pillar = [&](size_t k) {
      return calendar::Pillar{chart.shapes[k] / kIndexBranches, chart.shapes[k] % kIndexBranches};
    };
    const calendar::Pillar hour = chart.pillarCount == 4 ? pillar(3) : timing::kUnknownHour;
    input.chart = calendar::FourPillars{pillar(0), pillar(1), pillar(2), hour};
  }
  input.birth = record.field(kBirthField);
  input.gender = record.field(kGenderField);
  for (int k = 0; k < timing::kEventFields; ++k) {
    input.events[static_cast<size_t>(k)] = record.field(kFirstEventField + k);
  }
  return input;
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
// large batch (a load, an import) is shared with other threads by the walk
// over the charts. Each thread clears the vector registers, which a window's
// toolkit leaves in use and which then slow such arithmetic several times.
std::vector<timing::RecordTiming> ChartIndex::timingOf(const RecordTable& records, size_t first,
                                                       size_t last) {
  constexpr size_t kRecordsWorthAThread = 20000;
  const size_t count = last + 1 > first ? last + 1 - first : 0;
  // Each thread writes the facts of its chunks in their places: no batch of
  // them is held twice.
  std::vector<timing::RecordTiming> facts(count);
  // Examines records first + k - 1 for walk numbers k.
  class Reader {
   public:
    Reader(const RecordTable& records, size_t first, timing::RecordTiming* facts)
        : records_(records), first_(first), facts_(facts) {
      clearUpperVectorState();
    }
    bool examine(size_t begin, size_t end) {
      for (size_t k = begin; k < end; ++k) {
        facts_[k - 1] = reader_.read(timingInputOf(records_.recordAt(first_ + k - 1)));
      }
      return true;
    }

   private:
    const RecordTable& records_;
    size_t first_;
    timing::RecordTiming* facts_;
    timing::TimingReader reader_;
  };
  walkCharts(
      count, worthwhileThreads(count, 0, kRecordsWorthAThread), std::stop_token(),
      [&] { return Reader(records, first, facts.data()); }, [](bool, size_t) {});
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
  chart.pillars = readChartText(record.field(kChartField)).shapes;
  chart.indexed = 1;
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
