/*
 * Keeps the list of files, one packed 64-bit origin per record in the records table's order, and
 * birth details keyed by origin. pack stores an origin inline when its file and row fit, and
 * otherwise appends it to far_ and stores a marked index into it; unpack reverses both forms.
 * Record numbers are 1-based, as in the table, and callers must keep origins_ in step with every
 * change to the table.
 */
#include "records/collection.h"

#include <algorithm>

namespace bazi {

void Collection::clear() {
  files_.clear();
  origins_.clear();
  // Also gives back the origins' memory, which a large load made eight bytes per record.
  origins_.shrink_to_fit();
  far_.clear();
  details_.clear();
}

uint64_t Collection::pack(const RecordOrigin& origin) {
  // The origin is inline when the file is below 2^15 and the row is from 0 up to 2^48; file 3, row
  // 10 packs to (3 << 48) | 10. A negative row goes to far_.
  const bool near = origin.file < (uint32_t{1} << (63 - kRowBits)) && origin.row >= 0 &&
                    origin.row < (int64_t{1} << kRowBits);
  if (near) return uint64_t{origin.file} << kRowBits | static_cast<uint64_t>(origin.row);
  // A removed record's far origin stays until the collection is cleared.
  far_.push_back(origin);
  // The first far origin packs to kFarMark | 0.
  return kFarMark | (far_.size() - 1);
}

uint32_t Collection::addFile(CollectionFile file) {
  files_.push_back(std::move(file));
  return static_cast<uint32_t>(files_.size() - 1);
}

void Collection::setVersion(uint32_t number, const FileVersion& version) {
  files_[number].version = version;
}

FileStanding Collection::standing(uint32_t number) const {
  const CollectionFile& file = files_[number];
  if (!file.readWhole) return FileStanding::NotReadWhole;
  if (file.readOnly) return FileStanding::ReadOnly;
  for (uint32_t other = 0; other < files_.size(); ++other) {
    if (other == number) continue;
    // A match on device and inode catches one file loaded under two paths; versions never read
    // match only by path.
    if (files_[other].path == file.path || files_[other].version.sameFile(file.version)) {
      return FileStanding::LoadedTwice;
    }
  }
  return FileStanding::Writable;
}

void Collection::insert(size_t recordNumber, RecordOrigin origin) {
  origins_.insert(origins_.begin() + static_cast<std::ptrdiff_t>(recordNumber - 1), pack(origin));
}

void Collection::remove(size_t recordNumber) {
  // The details are erased first, because originOf needs the record still in origins_.
  if (!details_.empty()) details_.erase(originOf(recordNumber));
  origins_.erase(origins_.begin() + static_cast<std::ptrdiff_t>(recordNumber - 1));
}

std::optional<size_t> Collection::recordWith(const RecordOrigin& origin) const {
  // Row 0 means not known, so it never identifies a record.
  if (origin.row == 0) return std::nullopt;
  // Each call unpacks and compares every record's origin in turn.
  const auto found = std::find_if(origins_.begin(), origins_.end(),
                                  [&](uint64_t packed) { return unpack(packed) == origin; });
  if (found == origins_.end()) return std::nullopt;
  return static_cast<size_t>(found - origins_.begin()) + 1;
}

size_t Collection::recordsOf(uint32_t number) const {
  return static_cast<size_t>(std::count_if(origins_.begin(), origins_.end(), [&](uint64_t packed) {
    return unpack(packed).file == number;
  }));
}

const BirthDetails* Collection::detailsOf(size_t i) const {
  if (details_.empty()) return nullptr;
  const auto found = details_.find(originOf(i));
  return found == details_.end() ? nullptr : &found->second;
}

void Collection::setDetails(const RecordOrigin& origin, BirthDetails details) {
  if (origin.row == 0) return;
  if (hasDetails(details)) {
    details_[origin] = std::move(details);
  } else {
    details_.erase(origin);
  }
}

}  // namespace bazi
