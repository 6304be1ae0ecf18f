#pragma once
// TextDictionary: the texts that recur in a column of a table (a gender, a
// place, a schooling, a lunar date, an event), each kept once, so that a
// record stores a short code in place of the text.
//
// A text is given a code the second time it is stored, and its entry keeps a
// copy of it; until then the dictionary remembers where its first copy lies
// in the table's storage. A column whose texts
// seldom recur (a name, a résumé, a chart) is looked at only until that shows,
// and its texts are then stored whole. The first kByteCodes entries of a
// column fit in the record's length byte; the next 65,536 take two bytes.
//
// The table that owns the dictionary changes it, as it changes its records;
// reading an entry a stored record refers to is safe from any thread while
// the table appends, since entries never move.
//
//   TextDictionary dictionary;
//   std::array<TextDictionary::Found, kFieldCount> found;
//   dictionary.find(texts, found);
//   if (found[k].entry) { /* store the code of *found[k].entry */ }
//   else { /* store texts[k] at `stored` */ dictionary.remember(k, stored, texts[k], found[k]); }
//   std::string_view again = dictionary.text(column, entry);

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "records/chart_record.h"

namespace bazi {

class TextDictionary {
 public:
  static constexpr size_t kByteCodes = RecordView::kByteCodes;
  static constexpr size_t kMostEntries = kByteCodes + 65536;

  TextDictionary();
  TextDictionary(const TextDictionary&) = delete;
  TextDictionary& operator=(const TextDictionary&) = delete;

  struct Found {
    std::optional<uint32_t> entry;  // the text's entry, when it has one
    uint64_t hash = 0;              // for remember
  };
  using Texts = std::array<std::string_view, kFieldCount>;
  // Looks up a record's text of every column. Gives a text its entry when it
  // was stored before and coding it saves bytes; none in a column no longer
  // looked at.
  void find(const Texts& texts, std::array<Found, kFieldCount>& found);
  // `text` of `column`, not found, is now stored whole at `stored`, where it
  // stays while the dictionary lives.
  void remember(int column, const char* stored, std::string_view text, const Found& found);

  // The text of `entry` of `column`.
  std::string_view text(int column, uint32_t entry) const {
    return columns_[static_cast<size_t>(column)].entryAt(entry);
  }

 private:
  // A text seen in the column: its first copy, or its entry's once it has
  // one; its size in the low byte, bits of its hash above.
  struct Slot {
    const char* text = nullptr;
    uint32_t sizeAndTag = 0;
    uint32_t entryPlusOne = 0;  // 0: seen once, no entry yet
  };
  static constexpr size_t kSegmentEntries = size_t{1} << 12;
  static constexpr size_t kSegments = (kMostEntries + kSegmentEntries - 1) / kSegmentEntries;

  class Column {
   public:
    std::string_view entryAt(uint32_t entry) const {
      return segments_[entry / kSegmentEntries][entry % kSegmentEntries];
    }
    bool lookedAt() const { return lookedAt_; }
    Slot* slotOf(std::string_view text, uint64_t hash);
    // Asks the processor for what a look-up of `hash` reads first.
    void prefetchSlot(uint64_t hash) const;
    void prefetchText(std::string_view text, uint64_t hash) const;
    void remember(const char* stored, std::string_view text, uint64_t hash);
    std::optional<uint32_t> entryFor(Slot& slot);
    void noteLookUp(bool recurred);

   private:
    void grow();
    const char* keep(std::string_view text);

    std::array<std::unique_ptr<std::string_view[]>, kSegments> segments_;
    // The entries' texts, side by side where a look-up finds them fast.
    std::vector<std::unique_ptr<char[]>> kept_;
    size_t keptUsed_ = 0;
    uint32_t entries_ = 0;
    std::vector<Slot> slots_;
    size_t seen_ = 0;
    bool lookedAt_ = true;
    uint32_t lookUps_ = 0;
    uint32_t recurred_ = 0;
  };

  std::array<Column, kFieldCount> columns_;
};

}  // namespace bazi
