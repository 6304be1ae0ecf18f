#pragma once
// Putting a finished temporary file in place under a name that must not
// exist yet: the name then holds the whole file or nothing, and a file that
// appeared there meanwhile is never replaced.

#include <string>

namespace bazi::db {

// Renames `temp` to `target`. Returns 0, or the errno of the failure: EEXIST
// when `target` exists.
int placeNewFile(const std::string& temp, const std::string& target);

}  // namespace bazi::db
