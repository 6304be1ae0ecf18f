#pragma once
// Where the user's chart databases live. A portable copy keeps the folder 记录
// beside the program. An installed program does not write beside itself, so it
// keeps 记录 in the user's data folder, made on first start with copies of the
// sample databases it ships.
//
// They work on the file system: call them from one thread.

#include <string>

namespace bazi {

// What the choice depends on. Paths are native file-system strings (UTF-8).
struct RecordsHomeFacts {
  std::string programFolder;
  bool programFolderWritable = false;
  // The 记录 folder of an installed program's shared data; empty when the
  // program does not run from an installed tree.
  std::string installedSamples;
  // The platform's application-data folder of this user; empty when unknown.
  std::string userDataFolder;
};

struct RecordsHome {
  // The folder that holds 记录, as recordsFolder() takes it.
  std::string home;
  // Whose *.edb files go into a newly made 记录; empty for none.
  std::string samples;

  bool operator==(const RecordsHome&) const = default;
};

// Beside the program when it runs from a writable build or portable copy;
// otherwise the user's data folder, seeded from the installed samples or, for
// a read-only portable copy, from its own 记录.
RecordsHome chooseRecordsHome(const RecordsHomeFacts& facts);

// Makes `recordsFolder` with copies of the *.edb files of `samplesFolder`
// (none when that is empty or missing), unless it exists: a folder once made
// is left alone, so samples the user removed stay removed. The copies are
// made in a scratch folder renamed into place, so an interrupted first start
// is redone. Returns an empty text, or a one-line UTF-8 message.
std::string makeRecordsFolder(const std::string& recordsFolder, const std::string& samplesFolder);

}  // namespace bazi
