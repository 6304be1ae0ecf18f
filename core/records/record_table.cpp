#include "records/record_table.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace bazi {
namespace {

constexpr size_t kChunkBytes = RecordView::kChunkAlignment;
// Where a chunk's header ends and its blocks begin.
constexpr size_t kFirstBlock = 64;
// Room for a reader of the last block's tags to read a word past it.
constexpr size_t kReadPast = 8;

struct NarrowColumn {
  int column;
  int width;
};
constexpr NarrowColumn kColumnWidths[] = {{1, 30}, {4, 30}, {5, 120}, {10, 30}, {12, 30}, {14, 30}};

}  // namespace

// Chunks are large and filled at once, so they are asked of the system in
// huge pages where it offers them: a million records then cost a few hundred
// page faults instead of a hundred thousand. Each starts on the alignment its
// blocks find its header by. Not value-initialised: every byte is written
// before it is read.
ChartTable::Chunk ChartTable::allocateChunk(size_t bytes) {
  const size_t rounded = (bytes + kChunkBytes - 1) & ~(kChunkBytes - 1);
  void* memory = std::aligned_alloc(RecordView::kChunkAlignment, rounded);
  if (!memory) throw std::bad_alloc();
#ifdef __linux__
  madvise(memory, rounded, MADV_HUGEPAGE);
#endif
  return Chunk(static_cast<char*>(memory));
}

ChartTable::ChartTable() { columnWidths_.fill(kDefaultColumnWidth); }

void ChartTable::resetTable() {
  blocks_.clear();
  blocks_.shrink_to_fit();
  // Tables that list records of the old chunks keep them; this one starts anew.
  own_.reset();
  held_.clear();
  chunkUsed_ = 0;
  chunkSize_ = 0;
  storedBytes_ = 0;
  titleWritten_.fill(false);
  ++resets_;
}

void ChartTable::writeTitles() { titleWritten_.fill(true); }

void ChartTable::writeTitle(int column) { titleWritten_[column] = true; }

bool ChartTable::hasTitles() const {
  return std::any_of(titleWritten_.begin(), titleWritten_.end(), [](bool b) { return b; });
}

std::string_view ChartTable::titleAt(int column) const {
  return titleWritten_[column] ? ColumnTitles[column] : std::string_view();
}

std::string_view ChartTable::cell(size_t row, int column) const {
  if (row == 0) return titleAt(column);
  if (row > blocks_.size()) return {};
  return recordAt(row).field(column);
}

void ChartTable::startChunk(size_t bytes) {
  if (!own_) own_ = std::make_shared<Storage>();
  const size_t size = std::max(kChunkBytes, kFirstBlock + bytes + kReadPast);
  own_->chunks.push_back(allocateChunk(size));
  char* chunk = own_->chunks.back().get();
  const RecordView::ChunkHeader header{&own_->dictionary};
  std::memcpy(chunk, &header, sizeof header);
  chunkUsed_ = kFirstBlock;
  chunkSize_ = size - kReadPast;
}

char* ChartTable::allocateBlock(size_t bytes) {
  if (!own_ || chunkUsed_ + bytes > chunkSize_) startChunk(bytes);
  char* block = own_->chunks.back().get() + chunkUsed_;
  chunkUsed_ += bytes;
  // A chunk made larger for one record holds no other: every compact block
  // must lie within one alignment of its chunk's header.
  if (chunkSize_ + kReadPast > kChunkBytes) chunkUsed_ = chunkSize_;
  storedBytes_ += bytes;
  return block;
}

const char* ChartTable::storeRecord(const Fields& fields) {
  const bool wide = std::any_of(fields.begin(), fields.end(), [](std::string_view field) {
    return field.size() >= RecordView::kLongText;
  });
  return wide ? storeWide(fields) : storeCompact(fields);
}

const char* ChartTable::storeWide(const Fields& fields) {
  uint32_t ends[kFieldCount];
  uint32_t end = 0;
  for (int k = 0; k < kFieldCount; ++k) {
    end += static_cast<uint32_t>(fields[k].size());
    ends[k] = end;
  }
  char* block = allocateBlock(RecordView::kWideHeaderBytes + end);
  std::memset(block, 0, 4);
  block[0] = static_cast<char>(RecordView::kWideMarker);
  std::memcpy(block + 4, ends, sizeof ends);
  char* text = block + RecordView::kWideHeaderBytes;
  for (const std::string_view& field : fields) {
    // An empty view may point nowhere, and memcpy wants a valid source even
    // for no bytes.
    if (!field.empty()) std::memcpy(text, field.data(), field.size());
    text += field.size();
  }
  return block;
}

// A text stored before in its column is stored as its dictionary entry's code.
const char* ChartTable::storeCompact(const Fields& fields) {
  if (!own_) startChunk(0);
  TextDictionary& dictionary = own_->dictionary;
  std::array<TextDictionary::Found, kFieldCount> found;
  dictionary.find(fields, found);
  std::array<unsigned char, kFieldCount> tags;
  size_t bytes = RecordView::kCompactHeaderBytes;
  for (int k = 0; k < kFieldCount; ++k) {
    if (!found[k].entry) {
      tags[k] = static_cast<unsigned char>(fields[k].size());
      bytes += fields[k].size();
    } else if (*found[k].entry < RecordView::kByteCodes) {
      tags[k] = static_cast<unsigned char>(RecordView::kFirstCode + *found[k].entry);
    } else {
      tags[k] = RecordView::kTwoByteCode;
      bytes += 2;
    }
  }
  char* block = allocateBlock(bytes);
  std::memcpy(block, tags.data(), tags.size());
  char* at = block + RecordView::kCompactHeaderBytes;
  for (int k = 0; k < kFieldCount; ++k) {
    if (tags[k] == RecordView::kTwoByteCode) {
      const uint32_t code = *found[k].entry - static_cast<uint32_t>(RecordView::kByteCodes);
      at[0] = static_cast<char>(code & 0xFF);
      at[1] = static_cast<char>(code >> 8);
      at += 2;
    } else if (tags[k] < RecordView::kFirstCode && !fields[k].empty()) {
      std::memcpy(at, fields[k].data(), fields[k].size());
      dictionary.remember(k, at, fields[k], found[k]);
      at += fields[k].size();
    }
  }
  return block;
}

void ChartTable::appendRecord(const std::array<std::string_view, kFieldCount>& fields) {
  blocks_.push_back(storeRecord(fields));
}

void ChartTable::replaceRecord(size_t i, const std::array<std::string_view, kFieldCount>& fields) {
  blocks_[i - 1] = storeRecord(fields);
  ++edits_;
}

void ChartTable::insertRecord(size_t i, const std::array<std::string_view, kFieldCount>& fields) {
  const char* block = storeRecord(fields);
  blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(i - 1), block);
  ++edits_;
}

void ChartTable::removeRecord(size_t i) {
  blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(i - 1));
  ++edits_;
}

void ChartTable::appendRecord(const ChartRecord& record) {
  std::array<std::string_view, kFieldCount> fields;
  for (int k = 0; k < kFieldCount; ++k) fields[k] = record[k];
  appendRecord(fields);
}

// Stored again text by text: the codes of a block mean something only in
// its own table's dictionary.
void ChartTable::appendRecord(RecordView record) {
  Fields fields;
  for (int k = 0; k < kFieldCount; ++k) fields[k] = record.field(k);
  appendRecord(fields);
}

void ChartTable::hold(const std::shared_ptr<const Storage>& storage) {
  if (storage && std::find(held_.begin(), held_.end(), storage) == held_.end()) {
    held_.push_back(storage);
  }
}

// The source's records lie in its own chunks or in storage it holds itself.
void ChartTable::holdStorageOf(const ChartTable& source) {
  if (&source == this) return;
  hold(source.own_);
  for (const auto& storage : source.held_) hold(storage);
}

void ChartTable::appendShared(const ChartTable& source, std::span<const size_t> numbers) {
  if (numbers.empty()) return;
  holdStorageOf(source);
  for (size_t i : numbers) blocks_.push_back(source.blocks_[i - 1]);
}

void ChartTable::applyColumnWidths() {
  for (const auto& narrow : kColumnWidths) columnWidths_[narrow.column] = narrow.width;
}

}  // namespace bazi
