#pragma once
// What a row of group L reads of one record besides its chart: the timing
// facts worked out for it (the year of each event, its luck pillars and when
// they start) and the texts of its events 流年事件1–5, in which the row looks
// for its keyword. A reader of a chart is given these for the record it reads.
//
// A plain view of texts and facts that outlive it: safe for concurrent access.

#include <array>
#include <string_view>

#include "records/chart_record.h"
#include "timing/record_timing.h"

namespace bazi {

struct RecordEvents {
  const timing::RecordTiming* timing = nullptr;  // none: no event is dated
  std::array<std::string_view, timing::kEventFields> texts{};
};

// The events of `record` with the timing facts `facts` worked out for it.
inline RecordEvents recordEventsOf(RecordView record, const timing::RecordTiming& facts) {
  RecordEvents events{&facts, {}};
  for (int k = 0; k < timing::kEventFields; ++k) {
    events.texts[static_cast<size_t>(k)] = record.field(kFirstEventField + k);
  }
  return events;
}

}  // namespace bazi
