#pragma once
// The state of a chart database file as an open connection sees it, to tell
// later whether another program changed the file in between: the file's
// identity, size and modification time, and the change counter SQLite keeps
// in the file's header (bytes 24 to 27), which every committed change moves.
//
// The header is read through the connection's own file handle: opening and
// closing another descriptor of the file would drop the connection's locks.
// Call it while the connection holds a lock on the file (inside a
// transaction that has read), so that the state cannot move meanwhile.

#include <sqlite3.h>

#include <string>

#include "records/collection.h"

namespace bazi::db {

// Unknown (known == false) when the file cannot be looked at, or when it was
// moved or removed since the connection opened it.
FileVersion versionOf(sqlite3* connection, const std::string& path);

}  // namespace bazi::db
