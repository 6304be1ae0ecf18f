#pragma once
// A read-write SQLite connection to a file one of the write paths works on:
// extended result codes, a wait of `busyTimeoutMs` for a lock another
// program holds, and a file from outside treated as such (defensive mode,
// no functions with side effects run from its schema).
//
// The connection's own thread only.

#include <string>

#include "sqlite_handle.h"

namespace bazi::db {

// A lock another program holds is waited for this long before a write
// refuses the file; the window waits with it.
inline constexpr int kWriteBusyTimeoutMs = 500;

// Throws EditError when the file cannot be opened.
Connection openForWriting(const std::string& path, int busyTimeoutMs = kWriteBusyTimeoutMs);

}  // namespace bazi::db
