// The log of statistics runs: what is appended reads back, a collection is
// known by its files whatever their order, a log that cannot be written says
// so at once, and a run killed at any write leaves the log whole.

#include "stats_log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "db_test_support.h"
#include "fault_injection.h"

namespace bazi {
namespace {

using db::StatsLogEntry;

// Builds entries that share every field but the half and the feature list, so two entries made
// here differ only where a test sets them apart.
StatsLogEntry entryOf(const std::string& half, std::vector<std::string> features) {
  StatsLogEntry entry;
  entry.time = "2026-12-13T23:05:00Z";
  entry.conditions = R"({"rows": [{"group": "C", "row": 1}]})";
  entry.half = half;
  entry.charts = 156;
  entry.matches = 61;
  entry.features = std::move(features);
  entry.baselines = "calendar";
  return entry;
}

TEST(StatsLog, WhatIsAppendedReadsBackInOrderWithItsTotals) {
  testing::TempFolder folder;
  const std::string path = db::statsLogPath(folder.path().string(), {folder.file("a.edb")});
  EXPECT_TRUE(db::readStatsLog(path).empty()) << "no log yet";
  const StatsLogEntry first = entryOf("\xE6\x8E\xA2\xE7\xB4\xA2", {"a", "b", "c"});
  StatsLogEntry second = entryOf("\xE9\xAA\x8C\xE8\xAF\x81", {"a", "b"});
  // Only the second entry carries confirmations, so the round trip covers both an empty list and a
  // filled one.
  second.confirmations = {{"a", 0.0125, true}, {"b", 0.5, false}};
  db::appendStatsLog(path, first);
  db::appendStatsLog(path, second);
  const std::vector<StatsLogEntry> entries = db::readStatsLog(path);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0], first);
  EXPECT_EQ(entries[1], second);
  // The totals count every run and sum the feature lists across runs: 3 features plus 2 gives 5.
  const db::StatsLogTotals totals = db::totalsOf(entries);
  EXPECT_EQ(totals.runs, 2u);
  EXPECT_EQ(totals.features, 5u);
}

TEST(StatsLog, ALogWrittenBeforeConfirmationsWereKeptReadsAndGrows) {
  testing::TempFolder folder;
  const std::string path = folder.file("log.sqlite");
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
  // The table is made by hand with no place for confirmations; the reader must still return its
  // one row, with confirmations empty, and the append below must still store them in full.
  ASSERT_EQ(sqlite3_exec(raw,
                         "CREATE TABLE runs (id INTEGER PRIMARY KEY, time TEXT NOT NULL, "
                         "conditions TEXT NOT NULL, half TEXT NOT NULL, charts INTEGER NOT NULL, "
                         "matches INTEGER NOT NULL, feature_count INTEGER NOT NULL, "
                         "features TEXT NOT NULL, baselines TEXT NOT NULL); "
                         "INSERT INTO runs VALUES (1, 't', '{}', 'h', 3, 2, 1, 'a', 'calendar')",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(raw);
  StatsLogEntry run = entryOf("run", {"a"});
  run.confirmations = {{"a", 0.01, true}};
  ASSERT_EQ(db::readStatsLog(path).size(), 1u);
  EXPECT_TRUE(db::readStatsLog(path)[0].confirmations.empty());
  db::appendStatsLog(path, run);
  const std::vector<StatsLogEntry> entries = db::readStatsLog(path);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1], run);
}

TEST(StatsLog, ACollectionIsKnownByItsFilesInAnyOrder) {
  testing::TempFolder folder;
  const std::string a = folder.file("a.edb"), b = folder.file("b.edb");
  // The key depends only on the set of files: order does not matter, a "." step in a path gives
  // the same key, and a different set gives a different key.
  EXPECT_EQ(db::statsLogKey({a, b}), db::statsLogKey({b, a}));
  EXPECT_EQ(db::statsLogKey({a}), db::statsLogKey({(folder.path() / "." / "a.edb").string()}));
  EXPECT_NE(db::statsLogKey({a}), db::statsLogKey({a, b}));
  // The log sits in a fixed-named folder directly under the data folder that is passed in.
  EXPECT_EQ(std::filesystem::path(db::statsLogPath("/data", {a})).parent_path().string(),
            "/data/\xE7\xBB\x9F\xE8\xAE\xA1\xE6\x97\xA5\xE5\xBF\x97");
}

TEST(StatsLog, ALogThatCannotBeWrittenSaysSoAtOnce) {
  testing::TempFolder folder;
  // The data folder is a file.
  testing::writeBytes(folder.file("data"), "x");
  // The data folder path names a regular file, so the log's folder cannot be made there, and the
  // append must throw rather than drop the entry.
  EXPECT_THROW(
      db::appendStatsLog(db::statsLogPath(folder.file("data"), {"a.edb"}), entryOf("x", {})),
      std::runtime_error);
  // Another program holds the log's write lock.
  const std::string path = folder.file("log.sqlite");
  // Appending first makes the log exist before the second connection locks it.
  db::appendStatsLog(path, entryOf("x", {}));
  sqlite3* holder = nullptr;
  sqlite3_open(path.c_str(), &holder);
  // BEGIN IMMEDIATE holds the write lock, so this append must throw; after the rollback only the
  // first entry is there, which shows the refused append added nothing.
  sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  EXPECT_THROW(db::appendStatsLog(path, entryOf("y", {})), std::runtime_error);
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  EXPECT_EQ(db::readStatsLog(path).size(), 1u);
}

// Appends in a child process with the fault armed at the nth operation;
// returns whether the fault was met.
bool appendMeeting(testing::FaultInjector& faults, testing::Fault fault, int n,
                   const std::string& path, const StatsLogEntry& entry) {
  // The fork lets a Kill or PowerLoss fault end only the child, leaving the test process to check
  // the log.
  const pid_t child = ::fork();
  if (child == 0) {
    faults.arm(fault, n);
    try {
      db::appendStatsLog(path, entry);
    } catch (const std::exception&) {
    }
    ::_exit(faults.disarm() ? 1 : 0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // Counts as met unless the child exited normally with status 0; a killed child or an exit status
  // of 1, which comes from disarm's result, both count as met.
  return !WIFEXITED(status) || WEXITSTATUS(status) != 0;
}

TEST(StatsLog, ARunKilledAtAnyWriteLeavesTheLogAsBeforeOrWithTheRunWhole) {
  for (const testing::Fault fault :
       {testing::Fault::Kill, testing::Fault::PowerLoss, testing::Fault::IoError}) {
    bool fired = true;
    // n moves through the 1st, 2nd, … operation until an append runs to its end without meeting
    // the fault; the limit of 99 only stops a run that never ends, and the check after the loop
    // catches that case.
    for (int n = 1; fired && n < 100; ++n) {
      testing::TempFolder folder;
      const std::string path = folder.file("log.sqlite");
      const StatsLogEntry before = entryOf("before", {"a", "b"});
      StatsLogEntry run = entryOf("run", {"c", "d"});
      run.confirmations = {{"c", 0.01, true}, {"d", 0.2, false}};
      // This first entry is written with no fault armed, so entries[0] is a fixed reference.
      db::appendStatsLog(path, before);
      {
        testing::FaultInjector faults;
        fired = appendMeeting(faults, fault, n, path, run);
      }
      const std::vector<StatsLogEntry> entries = db::readStatsLog(path);
      // The log holds either the first entry alone or that entry plus the whole run, never part of
      // a run.
      ASSERT_GE(entries.size(), 1u) << testing::faultName(fault) << " at " << n;
      ASSERT_LE(entries.size(), 2u) << testing::faultName(fault) << " at " << n;
      EXPECT_EQ(entries[0], before) << testing::faultName(fault) << " at " << n;
      if (entries.size() == 2) {
        EXPECT_EQ(entries[1], run) << testing::faultName(fault) << " at " << n;
      }
      EXPECT_EQ(testing::integrityOf(path), "ok") << testing::faultName(fault) << " at " << n;
      // The next run appends as ever.
      db::appendStatsLog(path, run);
      EXPECT_EQ(db::readStatsLog(path).back(), run);
    }
    EXPECT_FALSE(fired) << testing::faultName(fault) << ": the append never ran to its end";
  }
}

}  // namespace
}  // namespace bazi
