#pragma once
// The timing facts of one record, worked out once per load and kept for every
// record: the luck sequence its 八字 gives (direction and month pillar), when
// the luck starts as its 阳历生日 tells — or why that is unknown — and the
// year of each of its events 流年事件1–5. A condition on a 流年 or 大运 reads
// these sixteen bytes instead of the record's texts.
//
// The sequence comes from the record's own 八字 and 性别; the start from the
// 阳历生日, only when that casts the 八字's year and month pillars (the stored
// chart and the birth data agree). A date without a time of day gives two
// starts, from the day's first minute and from its last; both must cast those
// pillars, and a year's 大运 is known when the two give the same pillar.
//
// A TimingReader or TimingTable belongs to one thread while it reads records;
// a built table may then be read from any number of threads.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "calendar/four_pillars.h"
#include "calendar/solar_terms.h"
#include "timing/luck.h"

namespace bazi::timing {

inline constexpr int kEventFields = 5;  // 流年事件1–5

// How far the record lets its luck be known.
enum class LuckState : uint8_t {
  Known,     // the birth time gives the start
  DateOnly,  // a date without a time: starts at 00:00 and 23:59, known per year
  // The sequence, but no start:
  UnreadableDate,  // the 阳历生日 does not read as a date
  ChartMismatch,   // the 阳历生日 does not cast the 八字's year and month pillars
  // No luck at all:
  NoSex,    // the 性别 is neither 男 nor 女
  NoChart,  // the 八字 is not three or four pillars of the cycle
};

// The hour of a chart of three pillars: no pillar of the cycle.
inline constexpr calendar::Pillar kUnknownHour{-1, -1};

// What one record gives its timing. The texts are GBK and need to live only
// during the reading.
struct TimingInput {
  // The chart the record's 八字 reads as, its hour kUnknownHour for a chart
  // of three pillars; none when it is not three or four stem-branch pairs.
  std::optional<calendar::FourPillars> chart;
  std::string_view birth;                             // 阳历生日
  std::string_view gender;                            // 性别
  std::array<std::string_view, kEventFields> events;  // 流年事件1–5
};

// The 大运 of one calendar year.
struct YearLuck {
  enum class Knowledge : uint8_t {
    Unknown,      // no luck, no start, or a date alone whose two starts disagree
    BeforeStart,  // the year comes before the first pillar (the 小运 years)
    Pillar,       // `step` and `pillar` hold
  };
  Knowledge knowledge = Knowledge::Unknown;
  int step = 0;  // 1 to kLuckPillars
  calendar::Pillar pillar;
};

class RecordTiming {
 public:
  LuckState state() const { return static_cast<LuckState>(flags_ & kStateMask); }
  // The sequence is known (the 八字 and the 性别 allow it).
  bool hasSequence() const { return state() < LuckState::NoSex; }
  // Valid with the sequence.
  bool forward() const { return (flags_ & kForwardFlag) != 0; }
  calendar::Pillar monthPillar() const;
  calendar::Pillar luckPillar(int step) const;

  // Some start is known: the birth time's, or a date's two.
  bool hasStart() const { return state() <= LuckState::DateOnly; }
  // The year pillar 1 starts in from the birth time, or from a date's first
  // minute (firstStartYear) and last minute (lastStartYear); equal for a
  // birth with its time. Valid with a start.
  int firstStartYear() const { return firstStart_; }
  int lastStartYear() const { return lastStart_; }

  // The 大运 in force in `year`.
  YearLuck luckIn(int year) const;

  // The year of 流年事件`event` (1 to kEventFields), 0 when it is not dated.
  int eventYear(int event) const { return eventYears_[static_cast<size_t>(event - 1)]; }

 private:
  friend class TimingReader;
  static constexpr uint8_t kStateMask = 0x0F;
  static constexpr uint8_t kForwardFlag = 0x80;

  uint8_t month_ = 0;  // the month pillar's place in the cycle
  uint8_t flags_ = static_cast<uint8_t>(LuckState::NoChart);
  int16_t firstStart_ = 0;
  int16_t lastStart_ = 0;
  std::array<uint16_t, kEventFields> eventYears_{};
};
static_assert(sizeof(RecordTiming) == 16, "a million records should take 16 MB");

// Works out records' timing facts, keeping the solar terms it met.
class TimingReader {
 public:
  explicit TimingReader(Counting counting = Counting::Shichen) : counting_(counting) {}

  RecordTiming read(const TimingInput& input);
  // The whole luck — span and 交运 — of a record whose state is Known; none
  // for any other.
  std::optional<Luck> timedLuck(const TimingInput& input);

  calendar::SolarTermCache& terms() { return terms_; }

 private:
  // The start year of pillar 1 for a birth that casts `chart`'s year and
  // month pillars; none when it casts others.
  std::optional<int> startYear(const calendar::CivilDateTime& birth,
                               const calendar::FourPillars& chart, bool forward);

  Counting counting_;
  calendar::SolarTermCache terms_;
};

// The timing facts of every record of a load, in record order.
class TimingTable {
 public:
  void clear() { records_.clear(); }
  void reserve(size_t count) { records_.reserve(count); }
  void append(const TimingInput& input) { records_.push_back(reader_.read(input)); }
  // Appends facts worked out by other readers of the table's counting (the
  // default), e.g. on several threads. Taken whole into an empty table, so
  // that a load's facts are never held twice.
  void appendRead(std::vector<RecordTiming>&& facts) {
    if (records_.empty()) {
      records_ = std::move(facts);
      return;
    }
    records_.insert(records_.end(), facts.begin(), facts.end());
  }
  // Follow one edit of the records, at i (1-based).
  void replace(size_t i, const TimingInput& input) { records_[i - 1] = reader_.read(input); }
  void insert(size_t i, const TimingInput& input) {
    records_.insert(records_.begin() + static_cast<std::ptrdiff_t>(i - 1), reader_.read(input));
  }
  void remove(size_t i) { records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(i - 1)); }

  size_t recordCount() const { return records_.size(); }
  // Record i, 1-based as in the record table.
  const RecordTiming& at(size_t i) const { return records_[i - 1]; }
  // Bytes the facts take, for the benchmarks.
  size_t storedBytes() const { return records_.capacity() * sizeof(RecordTiming); }

 private:
  TimingReader reader_;
  std::vector<RecordTiming> records_;
};

}  // namespace bazi::timing
