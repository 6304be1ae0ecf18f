// bazi-db recover: a chart database a program left half-written, brought
// back through SQLite and checked whole.

#include <stdexcept>
#include <string>

#include "commands.h"
#include "edb_engine.h"
#include "records/load.h"

namespace bazi::tools {
namespace {

// What was done before `problem`, so that a failure still tells it.
std::runtime_error failureAfter(const db::Recovery& done, const std::string& path,
                                const std::string& problem) {
  if (!done.any()) return std::runtime_error(problem);
  return std::runtime_error(db::recoveryText(done, path) + "; but " + problem);
}

}  // namespace

RecoveredFile recoverDatabase(const std::string& databasePath) {
  RecoveredFile recovered;
  recovered.done = db::recoverFile(databasePath, db::systemFiles());
  if (recovered.done.orphansRemoved) return recovered;
  EdbReader reader;
  if (!reader.open(databasePath, kAccessPassword)) {
    throw failureAfter(recovered.done, databasePath,
                       "cannot open " + databasePath + ": " + reader.lastError());
  }
  if (const std::string problem = reader.checkIntegrity(EdbReader::Check::Full); !problem.empty()) {
    throw failureAfter(recovered.done, databasePath, databasePath + " is damaged: " + problem);
  }
  recovered.present = true;
  recovered.records = reader.recordCount();
  return recovered;
}

}  // namespace bazi::tools
