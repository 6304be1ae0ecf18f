// The window's commands on the workbench, with files in memory and the real
// calculator: a cancelled load changes nothing, the results are record
// numbers that follow the edits and say they are stale, the find follows
// every change, Delete removes every record named as one step, a load clears
// what belonged to the records before, an answer of a job for records since
// changed is dropped, and an import that fails changes nothing.

#include "workbench/workbench.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_chart_editor.h"
#include "load_fakes.h"
#include "queued_delivery.h"
#include "tarnel_calculator.h"

namespace bazi {
namespace {

using ::testing::ElementsAre;
using testing::FakeEditor;
using testing::FakePorts;
using testing::QueuedDelivery;

// Sets the name in field 0, a fixed gender, the chart and the first event; every other field keeps
// its default.
ChartRecord person(const std::string& name, const std::string& chart, const std::string& event) {
  ChartRecord record;
  record[0] = name;
  record[kGenderField] = "男";
  record[kChartField] = chart;
  record[kFirstEventField] = event;
  return record;
}

// 甲 on the year stem: 甲一, 甲三 and 张四.
const std::vector<ChartRecord> kPeople = {
    person("甲一", "甲子 乙丑 丙寅 丁卯", "2010年结婚"),
    person("庚二", "庚申 辛酉 庚辰 己卯", "2010年结婚"),
    person("甲三", "甲寅 甲寅 丙午 戊子", "2010年结婚"),
    person("张四", "甲午 丙寅 戊午 庚申", "2012年结婚"),
};
const std::string kFile = "/d/a.edb";
const std::string kOther = "/d/b.edb";

// Notes what the observers hear, as the window would show it.
class Heard : public WorkbenchObserver {
 public:
  // Reads the workbench at each notification, so it records what the window would show at that
  // moment.
  explicit Heard(const Workbench& bench) : bench_(bench) {}
  void stateChanged() override { states.push_back(bench_.state()); }
  void loadBegun() override { ++loads; }
  void liveCountChanged() override {
    // Counts still in the Counting phase are skipped; only counts that have arrived are recorded.
    if (bench_.liveCount().phase != LiveCountShown::Phase::Counting) {
      liveCounts.push_back(bench_.liveCount().count.matches);
    }
  }
  std::vector<WorkbenchState> states;
  std::vector<size_t> liveCounts;
  int loads = 0;

 private:
  const Workbench& bench_;
};

// calculator, delivery, editor and fakes are declared before bench, which is built from them.
// heard comes after bench, which it reads.
class WorkbenchTest : public ::testing::Test {
 protected:
  // Condition row 1 asks for 甲 on the year stem, any nonzero count. That matches 甲一, 甲三 and 张四 in
  // kFile.
  WorkbenchTest() {
    bench.addObserver(heard);
    putFile(kFile, kPeople, 11);
    putFile(kOther, {person("乙五", "乙丑 戊寅 己卯 庚辰", "")}, 12);
    setRowChoice(bench.panel(), Group::Stems, 1, RowField::Subject, "甲");
    setRowChoice(bench.panel(), Group::Stems, 1, RowField::Position, "年干");
    setRowChoice(bench.panel(), Group::Stems, 1, RowField::Count, "非0");
  }

  // A file both the reader and the editor hold, rows numbered from 1.
  void putFile(const std::string& path, const std::vector<ChartRecord>& records, uint64_t inode) {
    // The reader and the editor are given the same version, so what a load reports agrees with
    // what the editor holds. The inode differs per file.
    const FileVersion version{1, inode, 0, 0, 1, true};
    fakes.reader.files[path] = records;
    fakes.reader.writable[path] = version;
    editor.files[path].version = version;
    for (size_t i = 0; i < records.size(); ++i) {
      // Record i goes to row i + 1.
      editor.files[path].rows[static_cast<int64_t>(i + 1)] = records[i];
    }
  }

  LoadSummary load(std::vector<std::string> paths) {
    // An empty list makes the chooser answer as a cancel.
    fakes.chooser.paths = std::move(paths);
    const LoadSummary summary = bench.load(fakes.ports);
    settle();
    return summary;
  }

  // Lets every job end and its answers arrive, and those of the jobs they start.
  void settle() {
    // Answers can start further jobs, as a query's results start its statistics. So the loop runs
    // until a round delivers nothing.
    do {
      bench.waitForJobs();
    } while (delivery.runAll() > 0);
  }

  QueryEnd query() {
    std::optional<QueryEnd> end;
    // end is set by the callback during settle. Without an answer, the returned end carries the
    // failure "no answer", so failed() catches it.
    EXPECT_EQ(bench.startQuery({}, [&](const QueryEnd& e) { end = e; }), QueryStart::Started);
    settle();
    return end.value_or(QueryEnd{{}, "no answer"});
  }

  std::vector<std::string> names(const std::vector<uint32_t>& numbers) const {
    std::vector<std::string> out;
    for (const uint32_t n : numbers) {
      // Record numbers start at 1.
      out.emplace_back(bench.workspace().records.recordAt(n).field(0));
    }
    return out;
  }
  std::vector<std::string> resultNames() const {
    return bench.results() ? names(bench.results()->matches.numbers()) : std::vector<std::string>{};
  }
  std::vector<std::string> allNames() const {
    std::vector<std::string> out;
    for (size_t i = 1; i <= bench.workspace().records.recordCount(); ++i) {
      out.emplace_back(bench.workspace().records.recordAt(i).field(0));
    }
    return out;
  }
  RecordOrigin originOf(size_t number) const {
    return bench.workspace().collection.originOf(number);
  }

  TarnelCalculator calculator;
  QueuedDelivery delivery;
  FakeEditor editor;
  FakePorts fakes;
  Workbench bench{calculator, editor, delivery};
  Heard heard{bench};
};

// The cancelled load must not raise loadBegun or any state change, and must keep the file list,
// records and results.
TEST_F(WorkbenchTest, ACancelledLoadChangesNothing) {
  load({kFile});
  query();
  ASSERT_EQ(bench.state(), WorkbenchState::Queried);
  heard.states.clear();

  EXPECT_FALSE(load({}).chosen);
  EXPECT_EQ(bench.state(), WorkbenchState::Queried);
  EXPECT_EQ(allNames().size(), 4u);
  EXPECT_EQ(resultNames(), (std::vector<std::string>{"甲一", "甲三", "张四"}));
  EXPECT_EQ(fakes.fileList.items, std::vector<std::string>{"a"});
  EXPECT_TRUE(heard.states.empty());
  // The count of one comes from the first load alone.
  EXPECT_EQ(heard.loads, 1);
}

TEST_F(WorkbenchTest, AQueryNeedsACollection) {
  EXPECT_EQ(bench.startQuery({}, [](const QueryEnd&) {}), QueryStart::NotLoaded);
  EXPECT_EQ(bench.state(), WorkbenchState::Empty);
  load({kFile});
  EXPECT_EQ(heard.states,
            (std::vector<WorkbenchState>{WorkbenchState::Loading, WorkbenchState::Loaded}));
  const QueryEnd end = query();
  EXPECT_FALSE(end.failed());
  // One condition row was set, and 3 of the 4 records match it.
  EXPECT_EQ(end.outcome.conditionCount, 1);
  EXPECT_EQ(end.outcome.matches, 3u);
  EXPECT_EQ(bench.state(), WorkbenchState::Queried);
}

TEST_F(WorkbenchTest, ResultsAreRecordNumbersThatFollowTheEditsAndSaySoStale) {
  load({kFile});
  query();
  ASSERT_NE(bench.results(), nullptr);
  // Records 1, 3 and 4 are 甲一, 甲三 and 张四.
  EXPECT_EQ(bench.results()->matches.numbers(), (std::vector<uint32_t>{1, 3, 4}));
  EXPECT_FALSE(bench.staleness().any());

  // An edit: the same records, now stale; a removed match leaves.
  ASSERT_TRUE(bench.edit(originOf(3), person("甲三改", "庚申 辛酉 庚辰 己卯", "")));
  EXPECT_EQ(resultNames(), (std::vector<std::string>{"甲一", "甲三改", "张四"}));
  EXPECT_TRUE(bench.staleness().records);
  // Removing record 1 renumbers the rest, and the results follow: 甲三改 is now record 2 and is still
  // listed.
  ASSERT_TRUE(bench.remove({originOf(1)}));
  EXPECT_EQ(resultNames(), (std::vector<std::string>{"甲三改", "张四"}));
  // A record added is not a result of a query that did not see it.
  ASSERT_TRUE(bench.add(0, person("甲六", "甲子 甲子 甲子 甲子", "")));
  EXPECT_EQ(resultNames(), (std::vector<std::string>{"甲三改", "张四"}));
  EXPECT_EQ(bench.resultsTable().recordCount(), 2u);

  // Conditions changed since the query are stale too; a new query is current.
  setRowChoice(bench.panel(), Group::Stems, 1, RowField::Subject, "庚");
  EXPECT_TRUE(bench.staleness().conditions);
  query();
  EXPECT_FALSE(bench.staleness().any());
  EXPECT_EQ(resultNames(), (std::vector<std::string>{"庚二", "甲三改"}));
}

TEST_F(WorkbenchTest, ALoadClearsTheResultsTheFindAndTheHistory) {
  load({kFile});
  query();
  bench.find("甲", FindScope::Name);
  // The removal leaves an undo step that the load must clear.
  ASSERT_TRUE(bench.remove({originOf(2)}));
  ASSERT_TRUE(bench.history().canUndo());

  load({kOther});
  EXPECT_EQ(bench.results(), nullptr);
  EXPECT_FALSE(bench.findActive());
  EXPECT_TRUE(bench.found().empty());
  EXPECT_FALSE(bench.history().canUndo());
  EXPECT_EQ(bench.state(), WorkbenchState::Loaded);
  EXPECT_EQ(allNames(), std::vector<std::string>{"乙五"});
}

TEST_F(WorkbenchTest, TheFindFollowsEveryChange) {
  load({kFile});
  // Spaces around the text are ignored. 张四 has no 甲 in its name, so it stays out.
  bench.find("  甲 ", FindScope::Name);
  EXPECT_EQ(names(bench.found().numbers()), (std::vector<std::string>{"甲一", "甲三"}));

  ASSERT_TRUE(bench.remove({originOf(1)}));
  EXPECT_EQ(names(bench.found().numbers()), std::vector<std::string>{"甲三"});
  // 甲七 joins the find and 乙八 does not.
  ASSERT_TRUE(bench.add(0, person("甲七", "", "")));
  ASSERT_TRUE(bench.add(0, person("乙八", "", "")));
  EXPECT_EQ(names(bench.found().numbers()), (std::vector<std::string>{"甲三", "甲七"}));
  // Record 2 is 甲三 since 甲一 was removed. Renamed to 丙三 it leaves the find, and the undo brings it
  // back.
  ASSERT_TRUE(bench.edit(originOf(2), person("丙三", "", "")));
  EXPECT_EQ(names(bench.found().numbers()), std::vector<std::string>{"甲七"});
  ASSERT_TRUE(bench.undo());
  EXPECT_EQ(names(bench.found().numbers()), (std::vector<std::string>{"甲三", "甲七"}));

  // Empty text ends the find.
  bench.find("", FindScope::Name);
  EXPECT_FALSE(bench.findActive());
}

TEST_F(WorkbenchTest, DeleteRemovesEveryRecordNamedAsOneStep) {
  // kOther is set up again with two records, so records 1 to 4 come from kFile and 5 and 6 from
  // kOther.
  putFile(kOther, {person("乙五", "", ""), person("乙六", "", "")}, 12);
  load({kFile, kOther});
  ASSERT_EQ(allNames().size(), 6u);
  const int transactionsBefore = editor.begun;
  // The origins are given out of order. 庚二 and 张四 from kFile and 乙五 from kOther touch two files,
  // hence two transactions and one undo step of three records.
  ASSERT_TRUE(bench.remove({originOf(2), originOf(5), originOf(4)}));
  EXPECT_EQ(allNames(), (std::vector<std::string>{"甲一", "甲三", "乙六"}));
  EXPECT_EQ(editor.begun - transactionsBefore, 2) << "one transaction a file";
  EXPECT_EQ(bench.history().undoSummary(), (StepSummary{StepSummary::Kind::Remove, "庚二", 3, 0}));

  ASSERT_TRUE(bench.undo());
  EXPECT_EQ(allNames(), (std::vector<std::string>{"甲一", "庚二", "甲三", "张四", "乙五", "乙六"}));
  // Undo puts each record back at its own row: record 2 at file 0 row 2, record 5 at file 1 row 1.
  EXPECT_EQ(originOf(2), (RecordOrigin{0, 2}));
  EXPECT_EQ(originOf(5), (RecordOrigin{1, 1}));
  ASSERT_TRUE(bench.redo());
  EXPECT_EQ(allNames(), (std::vector<std::string>{"甲一", "甲三", "乙六"}));
}

TEST_F(WorkbenchTest, BirthDetailsGoAndComeBackWithEveryUndoAndRedo) {
  load({kFile});
  BirthDetails before;
  before[kPlaceDetail] = "北京";
  BirthDetails after = before;
  after[kGradeDetail] = "aa";  // stored by its code
  // The first edit keeps the record and adds details; the second changes both.
  ASSERT_TRUE(bench.edit(originOf(2), bench.workspace().records.recordAt(2).toRecord(), before));
  ASSERT_TRUE(bench.edit(originOf(2), person("庚二改", "", ""), after));
  // The grade given as "aa" reads back as "AA".
  after[kGradeDetail] = "AA";
  const auto detailsOf = [&](size_t number) {
    const BirthDetails* details = bench.workspace().collection.detailsOf(number);
    return details ? *details : BirthDetails{};
  };
  EXPECT_EQ(detailsOf(2), after);
  ASSERT_TRUE(bench.undo());
  EXPECT_EQ(detailsOf(2), before);
  ASSERT_TRUE(bench.redo());
  EXPECT_EQ(detailsOf(2), after);

  ASSERT_TRUE(bench.remove({originOf(2)}));
  // Removing the record removes its details from the file as well.
  EXPECT_TRUE(editor.files[kFile].details.empty());
  ASSERT_TRUE(bench.undo());
  EXPECT_EQ(detailsOf(2), after) << "a removal undone brings the details back";
  EXPECT_EQ(editor.files[kFile].details.at(2), after);

  // Details passed with a new record are stored at the row it lands on.
  const std::optional<RecordOrigin> added = bench.add(0, person("新", "", ""), after);
  ASSERT_TRUE(added);
  EXPECT_EQ(editor.files[kFile].details.at(added->row), after);
}

TEST_F(WorkbenchTest, AFileThatRefusesLeavesTheHistoryAsTheFilesAre) {
  load({kFile});
  // The fake editor's commit throws. The removal then leaves the records as they were and adds no
  // undo step.
  editor.failAtCommit = EditProblem::DiskFull;
  EXPECT_THROW(bench.remove({originOf(1)}), EditError);
  EXPECT_EQ(allNames().size(), 4u);
  EXPECT_FALSE(bench.history().canUndo());
  editor.failAtCommit.reset();
  ASSERT_TRUE(bench.remove({originOf(1)}));
  editor.failAtCommit = EditProblem::DiskFull;
  // An undo the file refuses drops that step, and nothing is left to redo either.
  EXPECT_THROW(bench.undo(), EditError);
  EXPECT_FALSE(bench.history().canUndo()) << "the step the file refused is gone";
  EXPECT_FALSE(bench.history().canRedo());
}

// The live count held once its total is sent: an edit then cancels it, and
// the total it sent for the records before the edit is never shown.
TEST_F(WorkbenchTest, AnEditDropsTheLiveCountForTheRecordsBefore) {
  // The live count after loading is the 3 matches.
  load({kFile});
  ASSERT_EQ(heard.liveCounts.back(), 3u);
  // Holding lets the recount send its total and then stop before its whole count.
  bench.liveCounter().holdConditionCounts(true);
  setRowChoice(bench.panel(), Group::Stems, 1, RowField::Count, "1");
  bench.panelChanged();
  delivery.runQueued();  // the recount starts
  bench.liveCounter().waitForTotal();
  heard.liveCounts.clear();
  // The total the held recount sent, worked out directly for the records before the edit.
  const size_t before = *countTotal(bench.workspace(), bench.panel(), calculator, {});

  // Removing 甲一 changes the total, so the held answer is stale.
  ASSERT_TRUE(bench.remove({originOf(1)}));
  bench.liveCounter().holdConditionCounts(false);
  settle();
  const size_t now = *countTotal(bench.workspace(), bench.panel(), calculator, {});
  ASSERT_NE(before, now);
  // Both answers received count the records after the removal; the total sent before it never
  // shows.
  EXPECT_THAT(heard.liveCounts, ElementsAre(now, now)) << "the total and the whole count, of now";
  EXPECT_EQ(bench.liveCount().phase, LiveCountShown::Phase::Complete);
}

// The statistics of a query, their work done and their answers on the way:
// an edit drops them and counts the matches as they now stand.
TEST_F(WorkbenchTest, AnEditDropsTheStatisticsForTheRecordsBefore) {
  load({kFile});
  // Not settled here, so the statistics can be caught while their answers wait.
  ASSERT_EQ(bench.startQuery({}, [](const QueryEnd&) {}), QueryStart::Started);
  bench.waitForJobs();
  delivery.runQueued();  // the results arrive and the statistics start
  bench.waitForJobs();   // their answers wait for the window's thread
  ASSERT_EQ(bench.statistics().phase, StatisticsShown::Phase::Counting);

  // 张四, a match, is removed while the statistics' answers are still queued.
  ASSERT_TRUE(bench.remove({originOf(4)}));
  settle();
  ASSERT_EQ(bench.statistics().phase, StatisticsShown::Phase::Done);
  ASSERT_FALSE(bench.statistics().rows.empty());
  // Counted again after the removal: 2 matches are left out of 3 records.
  EXPECT_EQ(bench.statistics().rows.front().n, 2u);
  EXPECT_EQ(bench.statistics().rows.front().N, 3u);
  const EventStatisticsShown& events = bench.eventStatistics();
  ASSERT_TRUE(events.counted);
  // 甲一 and 甲三 both have 2010年结婚 as their first event.
  EXPECT_EQ(events.matches.yearEvents, 2u) << "张四's event left with him";
  EXPECT_EQ(events.collection.yearEvents, 3u);
}

// The page's choices count the statistics of the results again, with the
// baselines and the second group asked for; a stop by the user says so, and
// nothing of the stopped job shows after it.
TEST_F(WorkbenchTest, TheStatisticsFollowThePagesChoicesAndStopWhenAsked) {
  load({kFile});
  query();
  ASSERT_EQ(bench.statistics().phase, StatisticsShown::Phase::Done);
  // No record made by person has a birth date, so the default calendar baseline reports it
  // missing.
  EXPECT_EQ(bench.statistics().report->calendarMissing, Missing::NoBirthDate);

  StatisticsChoices controlsAlone;
  controlsAlone.calendar = false;
  controlsAlone.controls = true;
  controlsAlone.controlGroups = 5;
  // New choices restart the statistics at once, so they are Counting before any settle.
  bench.setStatisticsChoices(controlsAlone);
  ASSERT_EQ(bench.statistics().phase, StatisticsShown::Phase::Counting);
  // Cancelled is kept through settle, because answers from the stopped job are dropped.
  bench.stopStatistics();
  EXPECT_EQ(bench.statistics().phase, StatisticsShown::Phase::Cancelled);
  settle();
  EXPECT_EQ(bench.statistics().phase, StatisticsShown::Phase::Cancelled);

  // The same choices again start a new count, which is allowed to finish.
  bench.setStatisticsChoices(controlsAlone);
  settle();
  ASSERT_EQ(bench.statistics().phase, StatisticsShown::Phase::Done);
  const StatsReport& report = *bench.statistics().report;
  EXPECT_EQ(report.calendarMissing, Missing::Nothing) << "not asked for";
  EXPECT_EQ(report.controlsMissing, Missing::NoDonor) << "asked for; no match has a birth";

  StatisticsChoices versus;
  // The second group asks for 庚 on the year stem, which only 庚二 has.
  versus.versus = ConditionPanel{};
  setRowChoice(*versus.versus, Group::Stems, 1, RowField::Subject, "庚");
  setRowChoice(*versus.versus, Group::Stems, 1, RowField::Position, "年干");
  setRowChoice(*versus.versus, Group::Stems, 1, RowField::Count, "非0");
  bench.setStatisticsChoices(versus);
  settle();
  ASSERT_EQ(bench.statistics().phase, StatisticsShown::Phase::Done);
  EXPECT_TRUE(bench.statistics().versus);
  ASSERT_FALSE(bench.statistics().rows.empty());
  // n counts the 3 query matches.
  EXPECT_EQ(bench.statistics().rows.front().n, 3u);
  EXPECT_EQ(bench.statistics().rows.front().N, 1u) << "庚二 alone";
}

TEST_F(WorkbenchTest, TheEventKeywordCountsAgainOverTheResults) {
  load({kFile});
  query();
  EXPECT_EQ(bench.eventStatistics().matches.yearEvents, 3u);
  // No event contains 离婚, so the count over the results drops to 0.
  bench.setEventKeyword("离婚");
  settle();
  EXPECT_EQ(bench.eventStatistics().keyword, "离婚");
  EXPECT_EQ(bench.eventStatistics().matches.yearEvents, 0u);
}

class Rows : public SheetRows {
 public:
  explicit Rows(std::vector<std::string> names) : names_(std::move(names)) {}
  // Each name becomes one row whose other fields stay empty.
  void readRows(const RowPut& put) override {
    for (const std::string& name : names_) {
      RecordFields fields{};
      fields[0] = name;  // ASCII: the same in UTF-8 and GBK
      put(fields);
    }
  }

 private:
  std::vector<std::string> names_;
};

// failure starts as "no answer", so an import that never calls back reads as failed. The state is
// Importing at once, before settle.
ImportOutcome importRows(Workbench& bench, std::vector<std::string> names, ImportTarget target,
                         const std::function<void()>& settle) {
  ImportOutcome outcome;
  outcome.failure = "no answer";
  EXPECT_TRUE(bench.startImport(std::make_shared<Rows>(std::move(names)), std::move(target), {},
                                [&](const ImportOutcome& o) { outcome = o; }));
  EXPECT_EQ(bench.state(), WorkbenchState::Importing);
  settle();
  return outcome;
}

// Rows whose second has birth details.
class RowsWithDetails : public Rows {
 public:
  using Rows::Rows;
  // Row 2, counted from 1, is the second row read: "y2".
  std::vector<std::pair<size_t, BirthDetails>> rowDetails() const override {
    BirthDetails details;
    details[kGradeDetail] = "B";
    return {{2, details}};
  }
};

TEST_F(WorkbenchTest, AnImportKeepsTheBirthDetailsOfItsRows) {
  load({kFile});
  ImportOutcome outcome;
  ASSERT_TRUE(bench.startImport(
      std::make_shared<RowsWithDetails>(std::vector<std::string>{"x1", "y2", "x3"}), {0, {}}, {},
      [&](const ImportOutcome& o) { outcome = o; }));
  settle();
  ASSERT_TRUE(outcome.landed);
  // 4 loaded plus 3 imported gives 7 records, and the second import lands as record 6.
  const size_t second = allNames().size() - 1;
  ASSERT_NE(bench.workspace().collection.detailsOf(second), nullptr);
  EXPECT_EQ((*bench.workspace().collection.detailsOf(second))[kGradeDetail], "B");
  EXPECT_EQ(bench.workspace().collection.detailsOf(second + 1), nullptr);
  // Only y2 had details, so the file holds one entry, at record 6's row.
  EXPECT_EQ(editor.files[kFile].details.size(), 1u);
  EXPECT_EQ(editor.files[kFile].details.begin()->first, originOf(second).row);
}

TEST_F(WorkbenchTest, AnImportJoinsTheRecordsAndTheFind) {
  load({kFile});
  // The find is set before the import, so the imported x1 and x3 must join it and y2 must not.
  bench.find("x", FindScope::Name);
  const ImportOutcome outcome =
      importRows(bench, {"x1", "y2", "x3"}, {0, {}}, [this] { settle(); });
  EXPECT_TRUE(outcome.landed);
  EXPECT_EQ(outcome.records, 3u);
  EXPECT_EQ(bench.state(), WorkbenchState::Loaded);
  EXPECT_EQ(allNames().size(), 7u);
  EXPECT_EQ(names(bench.found().numbers()), (std::vector<std::string>{"x1", "x3"}));
  // The imported rows have no chart, so the live count stays at the 3 matches.
  EXPECT_EQ(heard.liveCounts.back(), 3u);
}

TEST_F(WorkbenchTest, AnImportIntoANewCollectionWithNothingLoadedLoadsIt) {
  const ImportOutcome outcome =
      importRows(bench, {"x1"}, {std::nullopt, "/d/new.edb"}, [this] { settle(); });
  EXPECT_TRUE(outcome.landed);
  EXPECT_EQ(bench.state(), WorkbenchState::Loaded);
  EXPECT_EQ(bench.workspace().collection.file(outcome.file).path, "/d/new.edb");
  EXPECT_EQ(allNames(), std::vector<std::string>{"x1"});
}

TEST_F(WorkbenchTest, AFullDiskDuringAnImportChangesNothing) {
  load({kFile});
  query();
  // The second of the three stored rows fails.
  editor.failAtStoredRow = 2;
  const ImportOutcome outcome =
      importRows(bench, {"x1", "x2", "x3"}, {0, {}}, [this] { settle(); });
  EXPECT_FALSE(outcome.landed);
  ASSERT_TRUE(outcome.refusal);
  EXPECT_EQ(outcome.refusal->problem(), EditProblem::DiskFull);
  // The state goes back to Queried, and the file keeps its 4 rows. The results are not stale,
  // since nothing changed.
  EXPECT_EQ(bench.state(), WorkbenchState::Queried);
  EXPECT_EQ(allNames().size(), 4u);
  EXPECT_EQ(editor.files[kFile].rows.size(), 4u);
  EXPECT_FALSE(bench.staleness().any());
  // The window goes on: the next command runs.
  EXPECT_FALSE(query().failed());
}

TEST_F(WorkbenchTest, NoCommandStartsWhileOneRuns) {
  load({kFile});
  // Not settled, so the query is still running while every other command is tried.
  ASSERT_EQ(bench.startQuery({}, [](const QueryEnd&) {}), QueryStart::Started);
  EXPECT_EQ(bench.startQuery({}, [](const QueryEnd&) {}), QueryStart::Busy);
  EXPECT_FALSE(bench.add(0, person("x", "", "")));
  EXPECT_FALSE(bench.remove({originOf(1)}));
  fakes.chooser.paths = {kOther};
  EXPECT_FALSE(bench.load(fakes.ports).chosen);
  // That call is the first load's; the refused load never opened the chooser.
  EXPECT_EQ(fakes.chooser.calls, 1) << "no dialog while a command runs";
  settle();
  EXPECT_EQ(bench.state(), WorkbenchState::Queried);
  EXPECT_EQ(allNames().size(), 4u);
}

TEST_F(WorkbenchTest, ARecordIsOpenedThroughItsNumber) {
  load({kFile});
  // Record 3 is 甲三 at file 0 row 3. Number 5 lies past the 4 records and 0 is below the first, so
  // both give nothing.
  const std::optional<RecordShown> shown = bench.recordAt(3);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->record[0], "甲三");
  EXPECT_EQ(shown->origin, (RecordOrigin{0, 3}));
  EXPECT_NE(shown->entry, nullptr);
  EXPECT_FALSE(bench.recordAt(5));
  EXPECT_FALSE(bench.recordAt(0));
}

}  // namespace
}  // namespace bazi
