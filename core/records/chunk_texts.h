#pragma once
// ChunkTexts: finds a text already stored in the storage chunk a table is
// filling, so that a record can refer to it instead of storing it again.
//
// An open-addressed table of 8-byte entries (the text's offset in the chunk,
// its length and part of its hash); the texts themselves are read from the
// chunk. Owned by the table that writes; one thread at a time.
//
//   ChunkTexts texts;
//   texts.restart(chunk);
//   if (const char* earlier = texts.find(text)) { /* refer to it */ }
//   else { std::memcpy(at, text.data(), text.size()); texts.remember(at, text.size()); }

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace bazi {

class ChunkTexts {
 public:
  // Forgets every text: the table goes on in a new chunk starting at `chunk`.
  void restart(const char* chunk);
  // An earlier copy of `text` in the chunk, or nullptr.
  const char* find(std::string_view text) const;
  // The text of `size` bytes (fewer than 256) now stored at `stored`, in the chunk.
  void remember(const char* stored, size_t size);

 private:
  struct Entry {
    uint32_t offset = 0;
    uint32_t sizeAndTag = 0;  // size in the low byte, hash bits above; 0 when free
  };
  static uint32_t hashOf(std::string_view text);
  static uint32_t sizeAndTagOf(size_t size, uint32_t hash) {
    return static_cast<uint32_t>(size) | (hash & ~uint32_t{0xFF});
  }
  void grow();
  void place(Entry entry, uint32_t hash);

  const char* chunk_ = nullptr;
  std::vector<Entry> entries_;
  size_t used_ = 0;
};

}  // namespace bazi
