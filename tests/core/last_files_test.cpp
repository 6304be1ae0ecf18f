// The files kept at a window's close and loaded again at the next start:
// each once, in order; those gone are set apart to be named.

#include "workspace/last_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

namespace bazi {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(LastFiles, TheCollectionsFilesAreKeptOnceInOrder) {
  Collection collection;
  collection.addFile({"/d/甲.edb", {}, true});
  collection.addFile({"/d/乙.edb", {}, true});
  collection.addFile({"/d/甲.edb", {}, true});  // loaded twice
  collection.addFile({"/d/新.edb", {}, true});  // made since
  EXPECT_THAT(filesToKeep(collection), ElementsAre("/d/甲.edb", "/d/乙.edb", "/d/新.edb"));
  EXPECT_THAT(filesToKeep(Collection{}), IsEmpty());
}

TEST(LastFiles, FilesStillThereAreLoadedAndTheOthersNamed) {
  const std::set<std::string> there = {"/d/a.edb", "/d/c.edb"};
  const auto exists = [&there](const std::string& path) { return there.count(path) != 0; };
  const FilesToReopen files =
      filesToReopen({"/d/c.edb", "/d/b.edb", "", "/d/a.edb", "/d/c.edb", "/d/b.edb"}, exists);
  EXPECT_THAT(files.present, ElementsAre("/d/c.edb", "/d/a.edb"));
  EXPECT_THAT(files.missing, ElementsAre("/d/b.edb"));
  EXPECT_THAT(filesToReopen({}, exists).present, IsEmpty());
}

}  // namespace
}  // namespace bazi
