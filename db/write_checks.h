#pragma once
// Whether a chart file, or a folder to make one in, may be written: asked
// before anything is written, so that a refusal leaves everything as it was.
// A file or folder marked read-only (no write permission for anyone) is
// refused even where the user could write it anyway, as root can: the mark
// is the user's own wish.
//
// Functions of the file system's state; any thread.

#include <sys/stat.h>

#include <string>

namespace bazi::db {

// True when no one has write permission.
bool markedReadOnly(const struct stat& info);

// Throws EditError (ReadOnlyMedia, ReadOnlyFolder) unless files can be made,
// renamed and removed in `folder`.
void checkFolderWritable(const std::string& folder);

// Throws EditError (Missing, NotChartDatabase for a folder or a device,
// ReadOnlyMedia, ReadOnlyFile, ReadOnlyFolder) unless `path` is a regular
// file that may be written and its folder may take a journal beside it.
void checkFileWritable(const std::string& path);

}  // namespace bazi::db
