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

constexpr size_t kChunkBytes = size_t{8} << 20;

struct NarrowColumn {
  int column;
  int width;
};
constexpr NarrowColumn kColumnWidths[] = {{1, 30}, {4, 30}, {5, 120}, {10, 30}, {12, 30}, {14, 30}};

}  // namespace

// Chunks are large and filled at once, so they are asked of the system in
// huge pages where it offers them: a million records then cost a few hundred
// page faults instead of a hundred thousand. Not value-initialised: every
// byte is written before it is read.
ChartTable::Chunk ChartTable::allocateChunk(size_t bytes) {
#ifdef __linux__
  constexpr size_t kHugePage = size_t{2} << 20;
  const size_t rounded = (bytes + kHugePage - 1) & ~(kHugePage - 1);
  if (void* memory = std::aligned_alloc(kHugePage, rounded)) {
    madvise(memory, rounded, MADV_HUGEPAGE);
    return Chunk(static_cast<char*>(memory));
  }
#endif
  void* memory = std::malloc(bytes);
  if (!memory) throw std::bad_alloc();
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
  chunkSize_ = std::max(kChunkBytes, bytes);
  // Room for a reader of the last block's lengths to read a word past it.
  constexpr size_t kReadPast = 8;
  own_->chunks.push_back(allocateChunk(chunkSize_ + kReadPast));
  chunkUsed_ = 0;
}

char* ChartTable::allocateBlock(size_t bytes) {
  if (!own_ || chunkUsed_ + bytes > chunkSize_) startChunk(bytes);
  char* block = own_->chunks.back().get() + chunkUsed_;
  chunkUsed_ += bytes;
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

const char* ChartTable::storeCompact(const Fields& fields) {
  size_t bytes = RecordView::kCompactHeaderBytes;
  for (const std::string_view& field : fields) bytes += field.size();
  char* block = allocateBlock(bytes);
  char* at = block + RecordView::kCompactHeaderBytes;
  for (int k = 0; k < kFieldCount; ++k) {
    const std::string_view field = fields[k];
    block[k] = static_cast<char>(field.size());
    if (field.empty()) continue;
    std::memcpy(at, field.data(), field.size());
    at += field.size();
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

void ChartTable::appendRecord(RecordView record) {
  // A stored block holds only lengths and offsets within itself, so it copies whole.
  const size_t bytes = record.blockBytes();
  char* block = allocateBlock(bytes);
  std::memcpy(block, record.block(), bytes);
  blocks_.push_back(block);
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
