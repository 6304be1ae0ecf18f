#include "records/text_dictionary.h"

#include <cstring>

namespace bazi {
namespace {

// How many look-ups of a column are judged at once, and how many of them must
// find a text seen before for the column to be looked at further.
constexpr uint32_t kJudgedLookUps = uint32_t{1} << 16;
constexpr uint32_t kRecurringShare = 4;  // one in four
constexpr size_t kFirstSlots = 64;
constexpr size_t kKeptBlockBytes = size_t{1} << 16;

uint32_t sizeAndTagOf(size_t size, uint64_t hash) {
  return static_cast<uint32_t>(size) | (static_cast<uint32_t>(hash) & ~uint32_t{0xFF});
}

uint64_t load64(const char* at) {
  uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

uint32_t load32(const char* at) {
  uint32_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// The last 1 to 8 bytes of a text, read without reading past it: two loads
// that may overlap, or three single bytes.
uint64_t tailOf(const char* at, size_t left) {
  if (left >= 4) return (uint64_t{load32(at)} << 32) | load32(at + left - 4);
  const auto byte = [&](size_t i) {
    return static_cast<uint64_t>(static_cast<unsigned char>(at[i]));
  };
  return (byte(0) << 16) | (byte(left >> 1) << 8) | byte(left - 1);
}

// Eight bytes at a step: a load hashes several texts of every record.
uint64_t hashOf(std::string_view text) {
  constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15u;
  uint64_t hash = text.size() * kMultiplier;
  const char* at = text.data();
  size_t left = text.size();
  for (; left > 8; left -= 8, at += 8) {
    hash = (hash ^ load64(at)) * kMultiplier;
    hash ^= hash >> 29;
  }
  if (left > 0) {
    hash = (hash ^ tailOf(at, left)) * kMultiplier;
    hash ^= hash >> 29;
  }
  return hash * kMultiplier;
}

// Texts of one size; most are short, and a call to memcmp would cost more
// than comparing them.
bool sameBytes(const char* a, const char* b, size_t size) {
  if (size > 32) return std::memcmp(a, b, size) == 0;
  if (size > 16) {
    return load64(a) == load64(b) && load64(a + 8) == load64(b + 8) &&
           load64(a + size - 16) == load64(b + size - 16) &&
           load64(a + size - 8) == load64(b + size - 8);
  }
  if (size > 8) {
    return load64(a) == load64(b) && load64(a + size - 8) == load64(b + size - 8);
  }
  return size == 0 || tailOf(a, size) == tailOf(b, size);
}

}  // namespace

TextDictionary::TextDictionary() = default;

// In three rounds over the columns, so that the processor fetches the slots
// and then the texts they point at for all of them at once, not one after
// another: a load looks up every record.
void TextDictionary::find(const Texts& texts, std::array<Found, kFieldCount>& found) {
  std::array<bool, kFieldCount> looked{};
  for (size_t k = 0; k < kFieldCount; ++k) {
    found[k] = {};
    looked[k] = columns_[k].lookedAt() && !texts[k].empty();
    if (!looked[k]) continue;
    found[k].hash = hashOf(texts[k]);
    columns_[k].prefetchSlot(found[k].hash);
  }
  for (size_t k = 0; k < kFieldCount; ++k) {
    if (looked[k]) columns_[k].prefetchText(texts[k], found[k].hash);
  }
  for (size_t k = 0; k < kFieldCount; ++k) {
    if (!looked[k]) continue;
    Column& c = columns_[k];
    Slot* slot = c.slotOf(texts[k], found[k].hash);
    const bool recurred = slot->text != nullptr;
    if (recurred) found[k].entry = c.entryFor(*slot);
    c.noteLookUp(recurred);
  }
}

void TextDictionary::remember(int column, const char* stored, std::string_view text,
                              const Found& found) {
  Column& c = columns_[static_cast<size_t>(column)];
  if (c.lookedAt() && !text.empty()) c.remember(stored, text, found.hash);
}

// Open addressing, linear probing; the table is at most half full.
TextDictionary::Slot* TextDictionary::Column::slotOf(std::string_view text, uint64_t hash) {
  if (slots_.empty()) slots_.resize(kFirstSlots);
  const uint32_t wanted = sizeAndTagOf(text.size(), hash);
  const size_t mask = slots_.size() - 1;
  for (size_t at = (hash >> 32) & mask;; at = (at + 1) & mask) {
    Slot& slot = slots_[at];
    if (slot.text == nullptr) return &slot;
    if (slot.sizeAndTag == wanted && sameBytes(slot.text, text.data(), text.size())) {
      return &slot;
    }
  }
}

void TextDictionary::Column::prefetchSlot(uint64_t hash) const {
  if (!slots_.empty()) __builtin_prefetch(&slots_[(hash >> 32) & (slots_.size() - 1)]);
}

void TextDictionary::Column::prefetchText(std::string_view text, uint64_t hash) const {
  if (slots_.empty()) return;
  const Slot& slot = slots_[(hash >> 32) & (slots_.size() - 1)];
  if (slot.sizeAndTag == sizeAndTagOf(text.size(), hash)) __builtin_prefetch(slot.text);
}

void TextDictionary::Column::remember(const char* stored, std::string_view text, uint64_t hash) {
  Slot* slot = slotOf(text, hash);
  if (slot->text != nullptr) return;  // seen before, and left uncoded
  *slot = {stored, sizeAndTagOf(text.size(), hash), 0};
  if (2 * ++seen_ > slots_.size()) grow();
}

// A code must save bytes: a two-byte one, a text of three bytes or more.
std::optional<uint32_t> TextDictionary::Column::entryFor(Slot& slot) {
  if (slot.entryPlusOne != 0) return slot.entryPlusOne - 1;
  const size_t size = slot.sizeAndTag & 0xFF;
  const bool room = entries_ < kByteCodes || (entries_ < kMostEntries && size > 2);
  if (!room) return std::nullopt;
  const uint32_t entry = entries_++;
  auto& segment = segments_[entry / kSegmentEntries];
  if (!segment) segment = std::make_unique<std::string_view[]>(kSegmentEntries);
  slot.text = keep(std::string_view(slot.text, size));
  segment[entry % kSegmentEntries] = std::string_view(slot.text, size);
  slot.entryPlusOne = entry + 1;
  return entry;
}

// The first copy lies anywhere among the records; an entry's is read at every
// look-up that finds it, so it is kept beside the others.
const char* TextDictionary::Column::keep(std::string_view text) {
  if (kept_.empty() || keptUsed_ + text.size() > kKeptBlockBytes) {
    kept_.push_back(std::make_unique_for_overwrite<char[]>(kKeptBlockBytes));
    keptUsed_ = 0;
  }
  char* copy = kept_.back().get() + keptUsed_;
  std::memcpy(copy, text.data(), text.size());
  keptUsed_ += text.size();
  return copy;
}

// A column whose texts seldom recur (names, résumés, dates and times of
// birth) would cost the load a look-up per record for nothing: once a round
// of look-ups shows it, the column is stored whole from then on, and what it
// remembered is let go. Its entries stay for the records that use them.
void TextDictionary::Column::noteLookUp(bool recurred) {
  recurred_ += recurred;
  if (++lookUps_ < kJudgedLookUps) return;
  if (kRecurringShare * recurred_ < lookUps_) {
    lookedAt_ = false;
    std::vector<Slot>().swap(slots_);
  }
  lookUps_ = 0;
  recurred_ = 0;
}

void TextDictionary::Column::grow() {
  std::vector<Slot> old(2 * slots_.size());
  old.swap(slots_);
  const size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.text == nullptr) continue;
    const size_t size = slot.sizeAndTag & 0xFF;
    size_t at = (hashOf(std::string_view(slot.text, size)) >> 32) & mask;
    while (slots_[at].text != nullptr) at = (at + 1) & mask;
    slots_[at] = slot;
  }
}

}  // namespace bazi
