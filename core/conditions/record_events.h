#pragma once
// What a row of group L reads of one record besides its chart: the timing
// facts worked out for it (the year of each event, its luck pillars and when
// they start), the texts of its events 流年事件1–5, in which the row looks
// for its keyword, and its 结婚时间, the event "结婚" of the year it names (read
// as an event's year is). A reader of a chart is given these for the record
// it reads.
//
// A plain view of texts and facts that outlive it: safe for concurrent access.

#include <array>
#include <string_view>

#include "records/chart_record.h"
#include "timing/record_timing.h"

namespace bazi {

// The dated events of a record: 流年事件1–5, then 结婚时间.
inline constexpr int kMarriageEvent = timing::kEventFields + 1;
inline constexpr int kDatedEvents = kMarriageEvent;

struct RecordEvents {
  const timing::RecordTiming* timing = nullptr;  // none: no event is dated
  std::array<std::string_view, timing::kEventFields> texts{};
  std::string_view marriage;  // 结婚时间
};

// The events of `record` with the timing facts `facts` worked out for it.
inline RecordEvents recordEventsOf(RecordView record, const timing::RecordTiming& facts) {
  RecordEvents events{&facts, {}, record.field(kMarriageDateField)};
  for (int k = 0; k < timing::kEventFields; ++k) {
    events.texts[static_cast<size_t>(k)] = record.field(kFirstEventField + k);
  }
  return events;
}

}  // namespace bazi
