#pragma once
// A chart record: the 26 texts of one birth chart, in the fixed column order.
//
// Plain values; a RecordView of a table no one changes is safe for concurrent access.

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace bazi {

inline constexpr int kFieldCount = 26;
inline constexpr int kChartField = 5;   // "八字", the field the query decomposes
inline constexpr int kGenderField = 1;  // "性别", read by the shensha 元辰 and 性别 conditions
inline constexpr int kBirthField = 2;   // "阳历生日", read for the start of the luck
inline constexpr int kFirstEventField = 18;  // "流年事件1"; 流年事件2–5 follow it

// An owning record, used to build records and to pass them around.
using ChartRecord = std::array<std::string, kFieldCount>;

// The 26 column titles, row 0 of both tables (GBK).
extern const std::array<std::string_view, kFieldCount> ColumnTitles;

// A read-only view of one record stored in a table: a header of the 26
// fields' end offsets, then their texts. Valid while the table it came from,
// or one listing the same record, keeps it.
class RecordView {
 public:
  RecordView() = default;
  explicit RecordView(const char* block) : block_(block) {}

  // Read for every chart of a walk, so kept where the compiler sees it.
  std::string_view field(int column) const {
    uint32_t begin = 0;
    if (column != 0) begin = endOf(column - 1);
    return std::string_view(block_ + kHeaderBytes + begin, endOf(column) - begin);
  }
  ChartRecord toRecord() const;

  // The stored block, header and texts, for copying a record whole.
  const char* block() const { return block_; }
  size_t blockBytes() const { return kHeaderBytes + endOf(kFieldCount - 1); }

 private:
  static constexpr size_t kHeaderBytes = sizeof(uint32_t) * kFieldCount;
  uint32_t endOf(int column) const {
    uint32_t end;
    std::memcpy(&end, block_ + sizeof(uint32_t) * static_cast<size_t>(column), sizeof end);
    return end;
  }

  const char* block_ = nullptr;
};

}  // namespace bazi
