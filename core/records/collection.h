#pragma once
// Where the loaded records live: the files of the last load (and those made
// or written since), each with the state it was in when the window read it,
// and for every record of the records table the file and the stored row it
// came from. The window writes a record back only to its own row, and only
// while its file is still in the state it read.
//
// Kept beside the records table, one origin per record in table order, with
// the birth details of the records that have them (by stored row, so they
// follow the records wherever the table moves them; a collection without
// details holds none); used from the window's thread only.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "records/birth_details.h"

namespace bazi {

// What tells one state of a file from another: the file itself (device and
// inode), its size and modification time, and the change counter a database
// engine keeps in the file. Another program's change moves at least one.
struct FileVersion {
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t size = 0;
  int64_t modifiedNs = 0;
  uint32_t changeCounter = 0;
  bool known = false;  // false: never read, so never writable

  bool operator==(const FileVersion&) const = default;
  bool sameFile(const FileVersion& other) const {
    return known && other.known && device == other.device && inode == other.inode;
  }
};

struct CollectionFile {
  std::string path;  // native, as the load opened it
  FileVersion version;
  // Read to the end, each record with its stored row: only then is every
  // record of the file in the table, so writing to the file keeps the two alike.
  bool readWhole = false;
  // Marked read-only, in a folder that takes no journal beside it, or on
  // read-only media when it was read: listed as such and never written.
  bool readOnly = false;
};

// The stored row of a record: its file (into Collection::files) and the row
// number the file gives it (SQLite's rowid).
struct RecordOrigin {
  uint32_t file = 0;
  int64_t row = 0;  // 0: not known
  bool operator==(const RecordOrigin&) const = default;
};

// Why a file of the collection may not be written, before it is even opened.
enum class FileStanding {
  Writable,
  NotReadWhole,  // it could not be read, reading stopped early, or its rows are unknown
  LoadedTwice,   // the same file is loaded more than once
  ReadOnly,      // the file could not be written when it was read
};

class Collection {
 public:
  void clear();

  // Adds a file; returns its number.
  uint32_t addFile(CollectionFile file);
  const std::vector<CollectionFile>& files() const { return files_; }
  const CollectionFile& file(uint32_t number) const { return files_[number]; }
  void setVersion(uint32_t number, const FileVersion& version);
  void markNotReadWhole(uint32_t number) { files_[number].readWhole = false; }
  FileStanding standing(uint32_t number) const;

  // The origins of the records table's records, in table order.
  void append(RecordOrigin origin) { origins_.push_back(pack(origin)); }
  void insert(size_t recordNumber, RecordOrigin origin);
  void remove(size_t recordNumber);
  size_t recordCount() const { return origins_.size(); }
  // Record i, 1-based as in the table.
  RecordOrigin originOf(size_t i) const { return unpack(origins_[i - 1]); }
  // The record number of a stored row, if a record of the table has it.
  std::optional<size_t> recordWith(const RecordOrigin& origin) const;
  // How many records of the table come from file `number`.
  size_t recordsOf(uint32_t number) const;

  // The birth details of record i (1-based), null when it has none.
  const BirthDetails* detailsOf(size_t i) const;
  // Sets the details of the record stored at `origin` (a known row); details
  // with nothing known take them away. Removing the record takes them too.
  void setDetails(const RecordOrigin& origin, BirthDetails details);
  // True when some record has details.
  bool anyDetails() const { return !details_.empty(); }

 private:
  // An origin takes 8 bytes: 15 bits of file and 48 of row, as every real
  // file's do; any other is kept in far_ and its packed form is its index
  // there, marked by the top bit.
  static constexpr uint64_t kFarMark = uint64_t{1} << 63;
  static constexpr int kRowBits = 48;
  uint64_t pack(const RecordOrigin& origin);
  RecordOrigin unpack(uint64_t packed) const {
    if (packed & kFarMark) return far_[packed & ~kFarMark];
    return {static_cast<uint32_t>(packed >> kRowBits),
            static_cast<int64_t>(packed & ((uint64_t{1} << kRowBits) - 1))};
  }
  struct OriginHash {
    size_t operator()(const RecordOrigin& origin) const {
      return std::hash<int64_t>()(origin.row) * 31 + origin.file;
    }
  };

  std::vector<CollectionFile> files_;
  std::vector<uint64_t> origins_;
  std::vector<RecordOrigin> far_;
  std::unordered_map<RecordOrigin, BirthDetails, OriginHash> details_;
};

}  // namespace bazi
