/*
 * Keeps an open-addressed hash set, with linear probing, of the texts already written into the
 * current chunk. It holds only offsets and so reads each text back from the chunk to compare it.
 * It grows to keep at most half its slots used, so every probe meets a free slot; restart empties
 * it without giving back its capacity.
 */
#include "records/chunk_texts.h"

#include <algorithm>
#include <cstring>

namespace bazi {
namespace {

constexpr size_t kFirstCapacity = size_t{1} << 12;

}  // namespace

// FNV-1a: the texts are short, and a load hashes several of each record.
uint32_t ChunkTexts::hashOf(std::string_view text) {
  uint32_t hash = 2166136261u;
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}

void ChunkTexts::restart(const char* chunk) {
  chunk_ = chunk;
  std::fill(entries_.begin(), entries_.end(), Entry{});
  used_ = 0;
}

const char* ChunkTexts::find(std::string_view text) const {
  if (entries_.empty()) return nullptr;
  const uint32_t hash = hashOf(text);
  // The low byte holds the size, so sizes of 256 or more would collide with other entries.
  const uint32_t wanted = sizeAndTagOf(text.size(), hash);
  const size_t mask = entries_.size() - 1;
  for (size_t at = hash & mask;; at = (at + 1) & mask) {
    const Entry& entry = entries_[at];
    // Entries are never removed, so a free slot ends the search.
    if (entry.sizeAndTag == 0) return nullptr;
    if (entry.sizeAndTag == wanted &&
        std::memcmp(chunk_ + entry.offset, text.data(), text.size()) == 0) {
      return chunk_ + entry.offset;
    }
  }
}

void ChunkTexts::remember(const char* stored, size_t size) {
  // The very first remember grows an empty table to 4096 slots. With 4096 slots, the 2049th text
  // gives 2 × 2049 > 4096 and doubles the table to 8192 before it is placed.
  if (2 * (used_ + 1) > entries_.size()) grow();
  const uint32_t hash = hashOf(std::string_view(stored, size));
  place({static_cast<uint32_t>(stored - chunk_), sizeAndTagOf(size, hash)}, hash);
  ++used_;
}

void ChunkTexts::place(Entry entry, uint32_t hash) {
  const size_t mask = entries_.size() - 1;
  size_t at = hash & mask;
  while (entries_[at].sizeAndTag != 0) at = (at + 1) & mask;
  entries_[at] = entry;
}

void ChunkTexts::grow() {
  std::vector<Entry> old(std::max(kFirstCapacity, 2 * entries_.size()));
  old.swap(entries_);
  for (const Entry& entry : old) {
    if (entry.sizeAndTag == 0) continue;
    // Only the upper hash bits are kept, so each moved text is hashed again from the chunk.
    const size_t size = entry.sizeAndTag & 0xFF;
    place(entry, hashOf(std::string_view(chunk_ + entry.offset, size)));
  }
}

}  // namespace bazi
