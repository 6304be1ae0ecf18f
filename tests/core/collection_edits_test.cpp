// The window's changes to its collection: the workspace changes only once
// the file has the change, and then the table, the stored rows and the chart
// index all follow; a change that fails leaves it all as it was.

#include "workspace/collection_edits.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "fake_chart_editor.h"

namespace bazi {
namespace {

using testing::FakeEditor;

class Watcher : public RecordsWatcher {
 public:
  void beforeChange(const RecordsChange& change) override {
    ++before;
    EXPECT_EQ(after, before - 1) << "told twice before";
    last = change;
  }
  void afterChange(const RecordsChange&) override { ++after; }
  int before = 0;
  int after = 0;
  RecordsChange last{};
};

ChartRecord person(const std::string& name, const std::string& chart) {
  ChartRecord record;
  record[0] = name;
  record[kGenderField] = "男";
  record[kChartField] = chart;
  return record;
}

// Two files loaded, as the load leaves them: "a" with rows 1 and 2, "b" with row 7.
class Edits : public ::testing::Test {
 protected:
  void SetUp() override {
    editor_.files["a"].version = {1, 1, 0, 0, 5, true};
    editor_.files["b"].version = {1, 2, 0, 0, 9, true};
    load("a", 1, person("甲", "甲子 乙丑 丙寅 丁卯"));
    load("a", 2, person("乙", "无法识别"));
    load("b", 7, person("丙", "庚午 辛未 壬申 癸酉"));
    workspace_.index.build(workspace_.records);
  }

  void load(const std::string& path, int64_t row, const ChartRecord& record) {
    uint32_t file = 0;
    while (file < workspace_.collection.files().size() &&
           workspace_.collection.file(file).path != path) {
      ++file;
    }
    if (file == workspace_.collection.files().size()) {
      file = workspace_.collection.addFile({path, editor_.files[path].version, true});
    }
    editor_.files[path].rows[row] = record;
    workspace_.records.appendRecord(record);
    workspace_.collection.append({file, row});
  }

  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (size_t i = 1; i <= workspace_.records.recordCount(); ++i) {
      out.emplace_back(workspace_.records.recordAt(i).field(0));
    }
    return out;
  }

  // The index as a fresh build gives it.
  void expectIndexCurrent() const {
    ChartIndex fresh;
    fresh.build(workspace_.records);
    ASSERT_EQ(workspace_.index.chartCount(), fresh.chartCount());
    EXPECT_EQ(workspace_.index.indexedCount(), fresh.indexedCount());
    for (size_t i = 1; i <= fresh.chartCount(); ++i) {
      const IndexedChart* kept = workspace_.index.entryOf(workspace_.records, i);
      ASSERT_NE(kept, nullptr) << i;
      EXPECT_EQ(kept->pillars, fresh.chartAt(i).pillars) << i;
      EXPECT_EQ(kept->indexed, fresh.chartAt(i).indexed) << i;
      std::string a, b;
      EXPECT_EQ(workspace_.index.genderOf(*kept, workspace_.records.recordAt(i), a),
                fresh.genderOf(fresh.chartAt(i), workspace_.records.recordAt(i), b));
    }
  }

  Workspace workspace_;
  FakeEditor editor_;
  Watcher watcher_;
};

TEST_F(Edits, AddReplaceAndRemoveFollowTheirFile) {
  const RecordOrigin added =
      addRecord(workspace_, editor_, 0, person("丁", "壬子 癸丑 甲寅 乙卯"), {}, watcher_);
  EXPECT_EQ(added, (RecordOrigin{0, 3}));
  EXPECT_EQ(names(), (std::vector<std::string>{"甲", "乙", "丙", "丁"}));

  replaceRecord(workspace_, editor_, {0, 2}, person("乙二", "甲子 甲子 甲子 甲子"), watcher_);
  EXPECT_EQ(editor_.files["a"].rows.at(2)[0], "乙二");
  expectIndexCurrent();

  EXPECT_EQ(removeRecord(workspace_, editor_, {0, 1}, watcher_), 1u);
  EXPECT_EQ(names(), (std::vector<std::string>{"乙二", "丙", "丁"}));
  EXPECT_EQ(workspace_.collection.originOf(1), (RecordOrigin{0, 2}));
  EXPECT_EQ(editor_.files["a"].rows.count(1), 0u);
  expectIndexCurrent();
  EXPECT_EQ(watcher_.before, 3);
  EXPECT_EQ(watcher_.after, 3);

  // Putting it back where it was, as an undo does.
  addRecord(workspace_, editor_, 0, person("甲", "甲子 乙丑 丙寅 丁卯"), {1, 1}, watcher_);
  EXPECT_EQ(names(), (std::vector<std::string>{"甲", "乙二", "丙", "丁"}));
  EXPECT_EQ(workspace_.collection.originOf(1), (RecordOrigin{0, 1}));
  expectIndexCurrent();
}

BirthDetails bornIn(const std::string& place) {
  BirthDetails details;
  details[kPlaceDetail] = place;
  details[kGradeDetail] = "A";
  return details;
}

TEST_F(Edits, BirthDetailsFollowTheirRecordThroughTheTableAndTheFile) {
  EXPECT_FALSE(workspace_.collection.anyDetails());
  EXPECT_EQ(workspace_.collection.detailsOf(1), nullptr);

  addRecord(workspace_, editor_, 0, person("丁", "壬子 癸丑 甲寅 乙卯"), {1, 0}, watcher_,
            bornIn("香港"));
  ASSERT_NE(workspace_.collection.detailsOf(1), nullptr) << "the new record stands first";
  EXPECT_EQ(*workspace_.collection.detailsOf(1), bornIn("香港"));
  EXPECT_EQ(workspace_.collection.detailsOf(2), nullptr) << "甲 moved down without any";
  EXPECT_EQ(editor_.files["a"].details.at(3), bornIn("香港"));

  const BirthDetails taipei = bornIn("台北");
  replaceRecord(workspace_, editor_, {1, 7}, person("丙", "庚午 辛未 壬申 癸酉"), watcher_,
                &taipei);
  EXPECT_EQ(*workspace_.collection.detailsOf(4), taipei);
  EXPECT_EQ(editor_.files["b"].details.at(7), taipei);
  replaceRecord(workspace_, editor_, {1, 7}, person("丙二", "庚午 辛未 壬申 癸酉"), watcher_);
  EXPECT_EQ(*workspace_.collection.detailsOf(4), taipei) << "an edit without details keeps them";

  removeRecord(workspace_, editor_, {0, 3}, watcher_);
  EXPECT_EQ(editor_.files["a"].details.count(3), 0u);
  EXPECT_EQ(*workspace_.collection.detailsOf(3), taipei) << "丙 moved up with its details";
  const BirthDetails none;
  replaceRecord(workspace_, editor_, {1, 7}, person("丙", "庚午 辛未 壬申 癸酉"), watcher_, &none);
  EXPECT_EQ(workspace_.collection.detailsOf(3), nullptr);
  EXPECT_TRUE(editor_.files["b"].details.empty());
  EXPECT_FALSE(workspace_.collection.anyDetails());
}

TEST_F(Edits, AFailedChangeLeavesTheWorkspaceAsItWas) {
  const std::vector<std::string> before = names();
  editor_.failAtCommit = EditProblem::DiskFull;
  EXPECT_THROW(addRecord(workspace_, editor_, 1, person("丁", ""), {}, watcher_), EditError);
  EXPECT_THROW(replaceRecord(workspace_, editor_, {1, 7}, person("x", ""), watcher_), EditError);
  EXPECT_THROW(removeRecord(workspace_, editor_, {0, 1}, watcher_), EditError);
  EXPECT_EQ(names(), before);
  EXPECT_EQ(workspace_.collection.recordCount(), 3u);
  EXPECT_EQ(watcher_.before, 0) << "nothing was told of a change that did not land";
  expectIndexCurrent();
}

TEST_F(Edits, FilesNotReadWholeLoadedTwiceOrReadOnlyAreNeverOpened) {
  workspace_.collection.markNotReadWhole(1);
  workspace_.collection.addFile({"a", editor_.files["a"].version, true});
  const uint32_t readOnly = workspace_.collection.addFile({"c", {}, true, true});
  const std::pair<uint32_t, EditProblem> cases[] = {{0u, EditProblem::LoadedTwice},
                                                    {1u, EditProblem::NotReadWhole},
                                                    {readOnly, EditProblem::ReadOnlyFile}};
  for (const auto& [file, problem] : cases) {
    try {
      addRecord(workspace_, editor_, file, person("x", ""), {}, watcher_);
      FAIL() << "file " << file << " was written";
    } catch (const EditError& e) {
      EXPECT_EQ(e.problem(), problem) << file;
    }
  }
  EXPECT_EQ(editor_.begun, 0);
}

TEST_F(Edits, ANewCollectionIsListedAndTakesRecords) {
  Workspace empty;
  const uint32_t file = createCollection(empty, editor_, "new");
  EXPECT_EQ(empty.collection.file(file).path, "new");
  addRecord(empty, editor_, file, person("戊", ""), {}, watcher_);
  EXPECT_TRUE(empty.records.hasTitles());
  EXPECT_EQ(empty.records.recordCount(), 1u);
}

// Several records of one file go in one transaction, and come back to their
// rows and places in one, as Delete on selected rows and its undo do.
TEST_F(Edits, RecordsRemovedTogetherComeBackToTheirPlaces) {
  load("a", 3, person("丁", ""));
  workspace_.index.build(workspace_.records);
  const std::vector<size_t> numbers =
      removeRecords(workspace_, editor_, 0, {{0, 3}, {0, 1}}, watcher_);
  EXPECT_EQ(numbers, (std::vector<size_t>{4, 1}));
  EXPECT_EQ(names(), (std::vector<std::string>{"乙", "丙"}));
  EXPECT_EQ(editor_.begun, 1);
  EXPECT_EQ(watcher_.before, 2);
  expectIndexCurrent();

  const std::vector<RecordOrigin> back = addRecords(
      workspace_, editor_, 0,
      {{person("甲", "甲子 乙丑 丙寅 丁卯"), {1, 1}}, {person("丁", ""), {4, 3}}}, watcher_);
  EXPECT_EQ(back, (std::vector<RecordOrigin>{{0, 1}, {0, 3}}));
  EXPECT_EQ(names(), (std::vector<std::string>{"甲", "乙", "丙", "丁"}));
  EXPECT_EQ(editor_.begun, 2);
  expectIndexCurrent();
}

TEST_F(Edits, RecordsOfAnotherFileAreRefusedBeforeAnythingIsWritten) {
  EXPECT_THROW(removeRecords(workspace_, editor_, 0, {{0, 1}, {1, 7}}, watcher_), EditError);
  EXPECT_EQ(editor_.begun, 0);
  EXPECT_EQ(workspace_.records.recordCount(), 3u);
}

}  // namespace
}  // namespace bazi
