/*
 * Turns SQLite result codes, errno values and unreadable-file reasons into EditProblem and
 * EditCause values, and throws them as EditError. Every throw passes through refuse, which
 * flattens the detail to one line. The two error helpers build that detail as the caller's words,
 * a colon, then the system's or SQLite's own text, and keep the raw code as the error's number.
 */
#include "edit_errors.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>

#include "text/shown_text.h"

namespace bazi::db {

EditProblem problemOf(int sqliteCode) {
  // Masking to the low byte turns an extended code into its primary one, so each READONLY variant
  // lands on one case; the full code is compared there to tell the folder apart.
  switch (sqliteCode & 0xFF) {
    case SQLITE_FULL:
      return EditProblem::DiskFull;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return EditProblem::InUse;
    case SQLITE_READONLY:
      return sqliteCode == SQLITE_READONLY_DIRECTORY ? EditProblem::ReadOnlyFolder
                                                     : EditProblem::ReadOnlyFile;
    case SQLITE_CONSTRAINT:
      return EditProblem::RecordChanged;
    default:
      return EditProblem::Failed;
  }
}

EditCause causeOf(UnreadReason reason) {
  switch (reason) {
    case UnreadReason::NotAFile:
      return EditCause::NotAFile;
    case UnreadReason::Empty:
    case UnreadReason::NotADatabase:
      return EditCause::NotADatabase;
    case UnreadReason::Damaged:
    case UnreadReason::StoppedEarly:
      return EditCause::Damaged;
    case UnreadReason::NotAChartDatabase:
      return EditCause::OtherDatabase;
    case UnreadReason::UnknownVersion:
      return EditCause::UnknownVersion;
    case UnreadReason::WrongPassword:
      return EditCause::WrongPassword;
    default:
      return EditCause::None;
  }
}

void refuse(EditProblem problem, const std::string& detail, EditCause cause, int64_t number) {
  throw EditError(problem, shown::oneLine(detail), cause, number);
}

void refuseSystemError(int error, const std::string& what) {
  // A quota exhausted (EDQUOT) is reported as DiskFull, just as a full disk is.
  const EditProblem problem = error == ENOSPC || error == EDQUOT ? EditProblem::DiskFull
                              : error == EROFS                   ? EditProblem::ReadOnlyMedia
                                                                 : EditProblem::Failed;
  refuse(problem, what + ": " + std::strerror(error), EditCause::System, error);
}

void refuseEngineError(int sqliteCode, const std::string& what, const std::string& sqliteMessage) {
  const EditProblem problem = problemOf(sqliteCode);
  refuse(problem, what + ": " + sqliteMessage,
         problem == EditProblem::Failed ? EditCause::Engine : EditCause::None, sqliteCode);
}

}  // namespace bazi::db
