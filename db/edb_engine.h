#pragma once
// The chart database engine: reads *.edb files (SQLite 3, see
// docs/chart-database.md) for the load command.
//
// A file is opened strictly read-only: no byte of it, no modification time
// and no file beside it (journal, -wal, -shm) ever changes. A file another
// program is writing is refused after a short wait rather than read half-way.
// The one exception is asked for by the window: what a killed program left
// beside the file is recovered through SQLite (file_recovery.h), as any
// program writing the file would: a change left unfinished (a hot -journal)
// is rolled back, a write-ahead log is applied.

#include <array>
#include <string>
#include <string_view>

#include "file_recovery.h"
#include "records/chart_record.h"
#include "records/load_ports.h"
#include "sqlite_handle.h"

namespace bazi {

class EdbReader final : public ChartDatabaseReader {
 public:
  EdbReader() = default;
  ~EdbReader() override;
  EdbReader(const EdbReader&) = delete;
  EdbReader& operator=(const EdbReader&) = delete;

  bool open(const std::string& path, std::string_view password) override;
  size_t recordCount() override { return recordCount_; }
  void goToRecord(size_t n) override;
  std::string_view readField(int k) override;
  void close(const std::string& path) override;
  void closeAll() override;

  int64_t currentRow() override;
  std::vector<std::pair<int64_t, BirthDetails>> readDetails() override;
  FileVersion openedVersion() override { return version_; }
  bool openedReadOnly() const override { return readOnly_; }

  // Whether open recovers what a killed program left beside the file (rolls
  // back a change it left unfinished, applies its write-ahead log) instead
  // of refusing the file; off unless asked for.
  void setRollBackUnfinished(bool rollBack) { rollBackUnfinished_ = rollBack; }
  // What the latest open recovered.
  const db::Recovery& lastRecovery() const { return recovery_; }
  RecoveredFile recovered() const override {
    return {recoveredPath_, recovery_.rolledBack, recovery_.logApplied};
  }

  // SQLite's check of the open file's structure (Quick: the tables' trees
  // and records; Full: also every index against its table): empty when it
  // finds nothing wrong, else its first finding (one line).
  enum class Check { Quick, Full };
  std::string checkIntegrity(Check thoroughness);

  // Why the latest open failed (UTF-8, for messages); empty after a success.
  const std::string& lastError() const { return lastError_; }
  UnreadReason lastReason() const override { return lastReason_; }
  std::string lastDetail() const override { return lastError_; }
  // True when reading stopped early because the file turned out damaged;
  // records from there on read as empty.
  bool readFailed() const override { return readFailed_; }

 private:
  bool fail(UnreadReason kind, const std::string& reason);
  bool recoverIfAsked(const std::string& path);
  bool checkLogAbsent(const std::string& path);
  bool openConnection(const std::string& path, bool walMode);
  bool checkFormatAndPassword(const std::string& path, bool walMode, std::string_view password);
  bool prepareRecords();
  bool step();

  // Declared before the statements so that they are finalized first.
  db::Connection connection_;
  db::Statement records_;
  std::string path_;
  size_t recordCount_ = 0;
  size_t position_ = 0;  // number of the row the statement stands on, 0 before the first
  bool onRow_ = false;
  bool readFailed_ = false;
  bool rollBackUnfinished_ = false;
  db::Recovery recovery_;
  std::string recoveredPath_;
  int columnCount_ = 0;
  FileVersion version_;
  bool readOnly_ = false;
  std::string lastError_;
  UnreadReason lastReason_ = UnreadReason::Unreadable;
  std::array<std::string, kFieldCount> buffers_;
};

}  // namespace bazi
