#pragma once
// The gate every opened chart database passes before a record is read or
// written: it holds both tables, says it is a chart database of the version
// we know, and carries the password record of the access password.
//
// Called on the connection's own thread; any number of connections may pass
// it at once.

#include <sqlite3.h>

#include <string>
#include <string_view>

namespace bazi::db {

enum class GateOutcome {
  Passed,
  Busy,            // another program holds a lock on the file
  HotJournal,      // a change a program left unfinished must be rolled back first
  Unreadable,      // the engine cannot read it
  NotChartFile,    // an SQLite database, but not a chart database
  UnknownVersion,  // a chart database of a version we do not know
  NoPassword,      // a chart database without its password record
  WrongPassword,
};

struct GateCheck {
  GateOutcome outcome = GateOutcome::Passed;
  std::string reason;  // one English line when not passed
};

// The first read takes the connection's shared lock: this is where a file
// another program is writing shows up as busy.
GateCheck passGate(sqlite3* connection, std::string_view password);

}  // namespace bazi::db
