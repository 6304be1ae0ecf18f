// Every path that makes, replaces or changes a chart file, run with a fault
// at every one of its operations in turn (fault_injection.h): an I/O error,
// a full disk, a kill and a power loss at the 1st, the 2nd, ... operation,
// until the path completes without meeting one. After each run, and after
// what the next run does (its sweep of dead temporary files, its recovery
// through SQLite), the file is the old one or the complete new one: the same
// bytes and records, and SQLite's integrity check passes, with nothing left
// beside it. A program that lived to report a failure reports it only with
// the file already as it was, unless it says it is not; one that reported
// success has the new file, even after the power fails right then.
//
// Each path prints how many fault points it ran.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>

#include "chart_filler.h"
#include "chart_import.h"
#include "db_test_support.h"
#include "edb_editor.h"
#include "edb_engine.h"
#include "fault_injection.h"
#include "file_recovery.h"
#include "leftover_files.h"
#include "new_chart_file.h"
#include "records/row_hand_off.h"
#include "temporary_file.h"

namespace bazi {
namespace {

using testing::Fault;
using testing::FaultInjector;
using testing::TempFolder;

constexpr char kTarget[] = "charts.edb";
constexpr char kSalt[] = "0123456789abcdef0123456789abcdef";
constexpr int kOldRecords = 30;
constexpr int kSheetRows = 60;

// The files of a folder, by name.
using Files = std::map<std::string, std::string>;

Files filesOf(const std::filesystem::path& folder) {
  Files files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    files[entry.path().filename().string()] = testing::readBytes(entry.path().string());
  }
  return files;
}

void writeFiles(const std::filesystem::path& folder, const Files& files) {
  for (const auto& [name, bytes] : files) testing::writeBytes((folder / name).string(), bytes);
}

using Loaded = testing::LoadedFile;

Loaded load(const std::string& path) { return testing::readBack(path); }

using testing::integrityOf;

RecordFields fieldsOf(const ChartRecord& record) {
  RecordFields fields;
  for (int k = 0; k < kFieldCount; ++k) fields[k] = record[k];
  return fields;
}

// A spreadsheet of rows long enough to fill several pages; every other row
// has its chart cast by the filler.
std::string sheet() {
  std::string text;
  for (int k = 0; k < kFieldCount; ++k) text += (k ? "," : "") + gbk::toUtf8(ColumnTitles[k]);
  text += "\n";
  for (int i = 0; i < kSheetRows; ++i) {
    text += "s" + std::to_string(i) + ",,2001-06-29 02:30,,," +
            (i % 2 ? std::string() : gbk::toUtf8("辛巳 甲午 癸亥 癸丑"));
    for (int k = 6; k < kFieldCount; ++k) {
      text += "," + std::string(k == 23 ? 200 : 8, static_cast<char>('a' + k % 26));
    }
    text += "\n";
  }
  return text;
}

ChartRecord changedRecord() {
  ChartRecord record = testing::numberedRecord("改", 1);
  record[23] = std::string(3000, 'x');  // a record over several pages
  return record;
}

// The folders a path starts from.
Files oldFile() {
  TempFolder folder;
  testing::writeChartFile(folder.file(kTarget), testing::numberedRecords("旧", kOldRecords));
  return filesOf(folder.path());
}

Files noFile() { return {}; }

BirthDetails someDetails() {
  BirthDetails details;
  details[kPlaceDetail] = "香港";
  details[kLongitudeDetail] = "114.17";
  details[kZoneDetail] = "Asia/Hong_Kong";
  details[kPrecisionDetail] = "刻";
  details[kGradeDetail] = "AA";
  return details;
}

// An old file whose records 5 to 9 have birth details.
Files oldFileWithDetails() {
  TempFolder folder;
  const std::string path = folder.file(kTarget);
  testing::writeChartFile(path, testing::numberedRecords("旧", kOldRecords));
  std::map<int64_t, BirthDetails> details;
  for (int64_t row = 5; row < 10; ++row) details[row] = someDetails();
  testing::storeDetails(path, details);
  return filesOf(folder.path());
}

// A program killed in the middle of a change big enough to spill into the
// file: a hot journal beside a file that holds part of the change.
Files unfinishedChange() {
  TempFolder folder;
  const std::string path = folder.file(kTarget);
  testing::writeChartFile(path, testing::numberedRecords("旧", kOldRecords));
  testing::OtherProgram writer(
      path, "PRAGMA cache_size = 1; BEGIN; UPDATE charts SET " + testing::column(25) +
                " = hex(zeroblob(300)); INSERT INTO charts (" + testing::column(0) + ") SELECT " +
                testing::column(0) + " FROM charts;");
  writer.kill();
  return filesOf(folder.path());
}

// A program in write-ahead-log mode killed after committing: its log, with
// the committed records, left beside the file.
Files logLeftBehind() {
  TempFolder folder;
  const std::string path = folder.file(kTarget);
  testing::writeChartFile(path, testing::numberedRecords("旧", kOldRecords));
  testing::runSql(path, "PRAGMA journal_mode = WAL");
  testing::OtherProgram writer(path, "INSERT INTO charts (" + testing::column(0) + ", " +
                                         testing::column(25) +
                                         ") VALUES ('log', 'a'), ('log', 'b'), ('log', 'c')");
  writer.kill();
  Files files = filesOf(folder.path());
  files.erase(std::string(kTarget) + "-shm");  // rebuilt from the log by its next reader
  return files;
}

Files removedRecord() {
  TempFolder folder;
  const std::string path = folder.file(kTarget);
  testing::writeChartFile(path, testing::numberedRecords("旧", kOldRecords));
  testing::runSql(path, "DELETE FROM charts WHERE rowid = 7");
  return filesOf(folder.path());
}

void importSheet(const std::string& path, db::NewChartFile::Existing existing,
                 FaultInjector& files) {
  db::NewChartFile out(path, existing, kSalt, files);
  ChartFiller filler;
  importChartCsv(sheet(), {false, false, &filler},
                 [&out](const RecordFields& record) { out.append(record); });
  out.commit();
}

// The window's import: rows read and cast on one thread, written on this one.
void windowImport(FileChange& change) {
  handRowsOver(
      [](const RowPut& put) {
        ChartFiller filler;
        importChartCsv(sheet(), {false, true, &filler}, put);
      },
      [&change](const RecordFields& utf8) { change.insertStored(utf8); }, [](size_t) {});
  change.commit();
}

// The window's import of rows that carry birth details, into a new file.
void windowImportWithDetails(FileChange& change) {
  for (int i = 1; i <= kSheetRows; ++i) {
    ChartRecord record = testing::numberedRecord("新", i);
    const int64_t row = change.insert(fieldsOf(record), 0);
    if (i % 3 == 0) change.setDetails(row, someDetails());
  }
  change.commit();
}

struct WritePath {
  const char* name;
  Files (*start)();
  std::function<void(const std::string& path, const Loaded& loaded, FaultInjector& files)> run;
  // The old file's bytes come back exactly: not for a file in write-ahead-log
  // mode, whose log the recovery applies to it.
  bool sameBytes = true;
  // A failure the program lives to report leaves the old file as it read:
  // not for a recovery, whose failure leaves the file as it found it, with
  // what it was to recover.
  bool failureLeavesTheOldFile = true;
};

void PrintTo(const WritePath& path, std::ostream* out) { *out << path.name; }

const WritePath kWritePaths[] = {
    {"ImportToANewName", noFile,
     [](const std::string& path, const Loaded&, FaultInjector& files) {
       importSheet(path, db::NewChartFile::Existing::Refuse, files);
     }},
    {"ImportReplacing", oldFile,
     [](const std::string& path, const Loaded&, FaultInjector& files) {
       importSheet(path, db::NewChartFile::Existing::Replace, files);
     }},
    {"ImportReplacingAFileWithAChangeLeftUnfinished", unfinishedChange,
     [](const std::string& path, const Loaded&, FaultInjector& files) {
       importSheet(path, db::NewChartFile::Existing::Replace, files);
     }},
    {"ImportReplacingAFileWithALogLeftBehind", logLeftBehind,
     [](const std::string& path, const Loaded&, FaultInjector& files) {
       importSheet(path, db::NewChartFile::Existing::Replace, files);
     },
     false},
    {"NewCollection", noFile,
     [](const std::string& path, const Loaded&, FaultInjector& files) {
       EdbEditor(files, kSalt).create(path)->commit();
     }},
    {"WindowImportIntoANewCollection", noFile,
     [](const std::string& path, const Loaded&, FaultInjector& files) {
       windowImport(*EdbEditor(files, kSalt).create(path));
     }},
    {"WindowImportIntoALoadedCollection", oldFile,
     [](const std::string& path, const Loaded& loaded, FaultInjector& files) {
       windowImport(*EdbEditor(files, kSalt).begin(path, loaded.version));
     }},
    {"Add", oldFile,
     [](const std::string& path, const Loaded& loaded, FaultInjector& files) {
       auto change = EdbEditor(files, kSalt).begin(path, loaded.version);
       change->insert(fieldsOf(changedRecord()), 0);
       change->commit();
     }},
    {"Edit", oldFile,
     [](const std::string& path, const Loaded& loaded, FaultInjector& files) {
       auto change = EdbEditor(files, kSalt).begin(path, loaded.version);
       change->update(loaded.rows[4], fieldsOf(loaded.records[4]), fieldsOf(changedRecord()));
       change->commit();
     }},
    {"AddWithDetails", oldFile,
     [](const std::string& path, const Loaded& loaded, FaultInjector& files) {
       auto change = EdbEditor(files, kSalt).begin(path, loaded.version);
       change->setDetails(change->insert(fieldsOf(changedRecord()), 0), someDetails());
       change->setDetails(loaded.rows[2], someDetails());
       change->commit();
     }},
    {"RemoveWithDetails", oldFileWithDetails,
     [](const std::string& path, const Loaded& loaded, FaultInjector& files) {
       auto change = EdbEditor(files, kSalt).begin(path, loaded.version);
       change->remove(loaded.rows[4], fieldsOf(loaded.records[4]));
       change->setDetails(loaded.rows[5], BirthDetails{});
       change->commit();
     }},
    {"ImportWithDetails", noFile,
     [](const std::string& path, const Loaded&, FaultInjector& files) {
       auto change = EdbEditor(files, kSalt).create(path);
       windowImportWithDetails(*change);
     }},
    {"Remove", oldFile,
     [](const std::string& path, const Loaded& loaded, FaultInjector& files) {
       auto change = EdbEditor(files, kSalt).begin(path, loaded.version);
       change->remove(loaded.rows[4], fieldsOf(loaded.records[4]));
       change->commit();
     }},
    {"UndoOfARemoval", removedRecord,
     [](const std::string& path, const Loaded& loaded, FaultInjector& files) {
       auto change = EdbEditor(files, kSalt).begin(path, loaded.version);
       change->insert(fieldsOf(testing::numberedRecord("旧", 7)), 7);
       change->commit();
     }},
    {"RecoveryOfAChangeLeftUnfinished", unfinishedChange,
     [](const std::string& path, const Loaded&, FaultInjector& files) {
       db::recoverFile(path, files);
     },
     true, false},
    {"WindowLoadOfAFileWithALogLeftBehind", logLeftBehind,
     [](const std::string& path, const Loaded&, FaultInjector&) {
       EdbReader reader;
       reader.setRollBackUnfinished(true);
       if (!reader.open(path, kAccessPassword)) {
         throw EditError(EditProblem::Failed, reader.lastError());
       }
     },
     false, false},
};

// What a folder holds for the path's target, once read.
struct State {
  bool exists = false;
  std::string bytes;
  std::vector<ChartRecord> records;
  std::map<int64_t, BirthDetails> details;
  bool operator==(const State&) const = default;
};

State stateOf(const std::string& path) {
  State state;
  state.exists = std::filesystem::exists(path);
  if (!state.exists) return state;
  state.bytes = testing::readBytes(path);
  Loaded loaded = load(path);
  state.records = std::move(loaded.records);
  state.details = std::move(loaded.details);
  return state;
}

// What the next run does with what a run left: the window's next load, or
// bazi-db recover, recovers the file, and any run removes the temporary
// files of runs that died.
void nextRun(const std::string& folder, const std::string& path) {
  db::removeDeadTemporaries(folder, db::systemFiles());
  if (db::leftoversBeside(path).any()) db::recoverFile(path, db::systemFiles());
}

// How a run ended, as the program that ran it would report it.
struct Outcome {
  bool fired = false;    // the fault was met
  bool stopped = false;  // a kill or a power loss ended the program
  bool succeeded = false;
  bool editError = false;  // the failure was an EditError (else some other exception)
  EditCause cause = EditCause::None;
  std::string message;
};

class WriteFaults : public ::testing::TestWithParam<WritePath> {
 protected:
  // A fresh folder holding the path's start.
  std::string freshStart(TempFolder& folder, Loaded& loaded) {
    writeFiles(folder.path(), start_);
    const std::string path = folder.file(kTarget);
    if (std::filesystem::exists(path)) loaded = load(path);
    return path;
  }

  Outcome run(const std::string& path, const Loaded& loaded) {
    Outcome outcome;
    try {
      GetParam().run(path, loaded, faults_);
      outcome.succeeded = true;
    } catch (const EditError& e) {
      outcome.editError = true;
      outcome.cause = e.cause();
      outcome.message = e.what();
    } catch (const std::exception& e) {
      outcome.message = e.what();
    }
    return outcome;
  }

  // Runs the path in a child process with the fault armed: a kill or a
  // power loss ends that process, as it would the program.
  Outcome runMeeting(Fault fault, int n, const std::string& path, const Loaded& loaded) {
    int ends[2];
    if (::pipe(ends) != 0) throw std::runtime_error("pipe failed");
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(ends[0]);
      faults_.arm(fault, n);
      Outcome outcome = run(path, loaded);
      // What it reported as done outlasts the power failing right then.
      if (outcome.succeeded && fault == Fault::PowerLoss) faults_.losePowerNow();
      outcome.fired = faults_.disarm();
      const std::string report = std::to_string(outcome.fired) + std::to_string(outcome.succeeded) +
                                 std::to_string(outcome.editError) +
                                 std::to_string(static_cast<int>(outcome.cause)) + " " +
                                 outcome.message;
      (void)!::write(ends[1], report.data(), report.size());
      ::_exit(0);
    }
    ::close(ends[1]);
    std::string report;
    char buffer[512];
    ssize_t got;
    while ((got = ::read(ends[0], buffer, sizeof buffer)) > 0) report.append(buffer, got);
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    Outcome outcome;
    if (WIFEXITED(status) && WEXITSTATUS(status) == testing::kStopped) {
      outcome.fired = outcome.stopped = true;
      return outcome;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || report.size() < 4) {
      outcome.message = "the child process crashed";
      return outcome;
    }
    outcome.fired = report[0] == '1';
    outcome.succeeded = report[1] == '1';
    outcome.editError = report[2] == '1';
    const size_t space = report.find(' ');
    outcome.cause = static_cast<EditCause>(std::stoi(report.substr(3, space - 3)));
    outcome.message = report.substr(space + 1);
    return outcome;
  }

  // Old and new, as each shows after a run without faults (and the next
  // run's recovery, which the old one may need).
  void SetUp() override {
    start_ = GetParam().start();
    TempFolder startFolder;
    writeFiles(startFolder.path(), start_);
    startHasLeftovers_ = db::leftoversBeside(startFolder.file(kTarget)).any();
    {
      TempFolder folder;
      Loaded loaded;
      const std::string path = freshStart(folder, loaded);
      nextRun(folder.path().string(), path);
      old_ = stateOf(path);
    }
    TempFolder folder;
    Loaded loaded;
    const std::string path = freshStart(folder, loaded);
    faults_.arm(Fault::IoError, INT_MAX);
    const Outcome outcome = run(path, loaded);
    faults_.disarm();
    ASSERT_TRUE(outcome.succeeded) << outcome.message;
    new_ = stateOf(path);
  }

  bool isOld(const State& state) const {
    return state.records == old_.records && state.exists == old_.exists;
  }
  bool isNew(const State& state) const {
    return state.records == new_.records && state.exists == new_.exists;
  }

  // The state is the old one or the new one, and nothing else lies beside it.
  void expectOldOrNew(const State& state, const std::string& folder, const std::string& at) {
    EXPECT_TRUE(isOld(state) || isNew(state)) << at << ": " << state.records.size() << " records";
    if (GetParam().sameBytes && (isOld(state) || isNew(state))) {
      EXPECT_TRUE(state.bytes == (isOld(state) ? old_.bytes : new_.bytes)) << at << ": other bytes";
    }
    if (state.exists) {
      EXPECT_EQ(integrityOf(folder + "/" + kTarget), "ok") << at;
    }
    for (const auto& [name, bytes] : filesOf(folder)) {
      EXPECT_EQ(name, kTarget) << at << ": left beside it";
    }
  }

  // A program that lives to report a failure reports it once the file is
  // back as it was, its own temporary file gone, or says what is true.
  void expectFailureTold(const Outcome& outcome, const std::string& path, const std::string& folder,
                         const std::string& at) {
    ASSERT_TRUE(outcome.editError) << at << ": not an EditError: " << outcome.message;
    if (outcome.cause == EditCause::JournalLeft) return;
    const State after = stateOf(path);
    if (outcome.cause == EditCause::Unsynced) {
      EXPECT_TRUE(isNew(after)) << at << ": " << outcome.message;
      return;
    }
    for (const auto& [name, bytes] : filesOf(folder)) {
      // A log's index comes and goes with the log a start holds.
      const bool logIndex = name.ends_with("-shm") && start_.count(std::string(kTarget) + "-wal");
      EXPECT_TRUE(name == kTarget || start_.count(name) != 0 || logIndex)
          << at << ": " << name << " left beside it after: " << outcome.message;
    }
    if (!GetParam().failureLeavesTheOldFile || startHasLeftovers_) return;
    EXPECT_TRUE(isOld(after)) << at << ": failure reported, not the old file: " << outcome.message;
    EXPECT_FALSE(db::leftoversBeside(path).unfinished()) << at << ": " << outcome.message;
  }

  // A failure that left the old file leaves it as the window loaded it: the
  // window's next change of it is not refused as another program's.
  void expectStillAsLoaded(const Outcome& outcome, const std::string& path, const Loaded& loaded,
                           const std::string& at) {
    if (!loaded.version.known || !GetParam().failureLeavesTheOldFile || startHasLeftovers_ ||
        outcome.cause == EditCause::JournalLeft || !isOld(stateOf(path))) {
      return;
    }
    try {
      EdbEditor().begin(path, loaded.version);
    } catch (const EditError& e) {
      ADD_FAILURE() << at << ": the next change is refused: " << e.what();
    }
  }

  FaultInjector faults_;
  Files start_;
  bool startHasLeftovers_ = false;
  State old_;
  State new_;
};

size_t gFaultPoints = 0;

TEST_P(WriteFaults, LeaveTheOldFileOrTheNewOneAtEveryFaultPoint) {
  size_t points = 0;
  for (const Fault fault : {Fault::IoError, Fault::DiskFull, Fault::Kill, Fault::PowerLoss}) {
    for (int n = 1;; ++n) {
      ASSERT_LT(n, 5000) << "the path never completes";
      const std::string at = std::string(faultName(fault)) + " at " + std::to_string(n);
      TempFolder folder;
      Loaded loaded;
      const std::string path = freshStart(folder, loaded);
      const Outcome outcome = runMeeting(fault, n, path, loaded);
      if (outcome.succeeded) {
        EXPECT_TRUE(isNew(stateOf(path))) << at << ": success reported, not the new file";
      } else if (!outcome.stopped) {
        expectFailureTold(outcome, path, folder.path().string(), at);
        expectStillAsLoaded(outcome, path, loaded, at);
      }
      if (!outcome.fired) {
        ASSERT_TRUE(outcome.succeeded) << at << ": " << outcome.message;
        expectOldOrNew(stateOf(path), folder.path().string(), at + " (completed)");
        break;
      }
      ++points;
      try {
        nextRun(folder.path().string(), path);
      } catch (const EditError& e) {
        ADD_FAILURE() << at << ": the next run cannot recover: " << e.what();
      }
      expectOldOrNew(stateOf(path), folder.path().string(), at);
      if (HasFailure()) return;
    }
  }
  gFaultPoints += points;
  std::cout << "[ faults   ] " << GetParam().name << ": " << points << " fault points\n";
}

INSTANTIATE_TEST_SUITE_P(EveryWritePath, WriteFaults, ::testing::ValuesIn(kWritePaths),
                         [](const auto& info) { return std::string(info.param.name); });

class FaultTally : public ::testing::Environment {
 public:
  void TearDown() override {
    if (gFaultPoints > 0) {
      std::cout << "[ faults   ] " << gFaultPoints << " fault points in all\n";
    }
  }
};

[[maybe_unused]] ::testing::Environment* const kFaultTally =
    ::testing::AddGlobalTestEnvironment(new FaultTally);

}  // namespace
}  // namespace bazi
