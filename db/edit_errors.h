#pragma once
// The refusals and failures of writing a chart file, as EditError: the
// problem the window words, the cause where the problem alone does not say
// it, and one English line (naming the file) for the command line.
//
// Functions of their arguments alone.

#include <string>

#include "records/edit_ports.h"
#include "records/load_ports.h"

namespace bazi::db {

// The problem an SQLite result code stands for.
EditProblem problemOf(int sqliteCode);

// The cause that tells why a file is not one the engine can read.
EditCause causeOf(UnreadReason reason);

// Throws EditError; the detail is made one line.
[[noreturn]] void refuse(EditProblem problem, const std::string& detail,
                         EditCause cause = EditCause::None, int64_t number = 0);

// Throws the EditError of a system call's failure: `what` (naming the file)
// followed by the system's words, with DiskFull, ReadOnlyMedia or Failed as
// the errno says.
[[noreturn]] void refuseSystemError(int error, const std::string& what);

// Throws the EditError of an SQLite failure: `what` followed by SQLite's words.
[[noreturn]] void refuseEngineError(int sqliteCode, const std::string& what,
                                    const std::string& sqliteMessage);

}  // namespace bazi::db
