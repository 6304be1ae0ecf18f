// The job runner: answers reach the window's thread only while their job is
// the lane's current one; a new start or a cancel drops what the old job
// sent, also what is already on its way.

#include "workbench/job_runner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <string>
#include <vector>

#include "queued_delivery.h"

namespace bazi {
namespace {

using testing::QueuedDelivery;

// Holds what reaches the window's thread. The members are built in order: delivery queues answers
// until runAll, runner sends through delivery, and lane runs one current job on runner.
class JobRunnerTest : public ::testing::Test {
 protected:
  QueuedDelivery delivery;
  JobRunner runner{delivery};
  JobLane lane{runner};
  // What the answer callbacks received, in the order they ran.
  std::vector<std::string> heard;

  // A job that answers `answer` at once.
  void startAnswering(std::string answer) {
    // The answer is captured by copy. The work returns it at once, and the second callback runs
    // only when delivery runs it.
    lane.start([answer](const JobContext&) -> std::optional<std::string> { return answer; },
               [this](std::string said) { heard.push_back(said); });
  }
};

TEST_F(JobRunnerTest, AnAnswerArrivesOnTheWindowsThreadOnly) {
  startAnswering("one");
  // wait returns once the work is done, but the answer is still queued, so the lane stays busy
  // until it is delivered.
  lane.wait();
  EXPECT_TRUE(heard.empty()) << "nothing runs until the window's thread takes it";
  EXPECT_TRUE(lane.busy());
  delivery.runAll();
  EXPECT_EQ(heard, std::vector<std::string>{"one"});
  EXPECT_FALSE(lane.busy());
}

struct StaleCase {
  const char* name;
  bool cancel;  // cancelled, else started again
};

TEST_F(JobRunnerTest, AnAnswerForAnOldStateIsDropped) {
  const StaleCase cases[] = {{"cancelled", true}, {"started again", false}};
  for (const StaleCase& c : cases) {
    SCOPED_TRACE(c.name);
    heard.clear();
    startAnswering("old");
    // At this point the old job's answer is queued but not yet delivered, which is the stale case
    // both branches test.
    lane.wait();  // its answer is on its way
    if (c.cancel) {
      lane.cancel();
      EXPECT_FALSE(lane.busy());
    } else {
      startAnswering("new");
      lane.wait();
    }
    delivery.runAll();
    // Cancelled: nothing is heard. Started again: only "new" is heard; the old answer is dropped
    // though it was queued first.
    EXPECT_EQ(heard, c.cancel ? std::vector<std::string>{} : std::vector<std::string>{"new"});
  }
}

TEST_F(JobRunnerTest, CancelStopsTheWorkAndWaitsForIt) {
  std::atomic<bool> stopped{false};
  // The latch makes sure the work is running before cancel. Otherwise cancel could come before the
  // loop and leave nothing to stop.
  std::latch started(1);
  lane.start(
      [&](const JobContext& job) -> std::optional<int> {
        started.count_down();
        while (!job.stopRequested()) std::this_thread::yield();
        stopped = true;
        return 1;
      },
      [this](int) { heard.push_back("answered"); });
  started.wait();
  lane.cancel();
  // Already true when cancel returns, so cancel waits for the work to finish.
  EXPECT_TRUE(stopped);
  delivery.runAll();
  // The work returned 1, but the cancelled job's answer is never delivered.
  EXPECT_TRUE(heard.empty());
}

TEST_F(JobRunnerTest, PartialAnswersFollowTheirJob) {
  std::latch posted(1);
  std::latch goOn(1);
  lane.start(
      [&](const JobContext& job) -> std::optional<int> {
        // A partial answer posted mid-job reaches the window's thread while the job is still
        // running, ahead of its whole answer.
        job.post([this] { heard.push_back("partial"); });
        posted.count_down();
        goOn.wait();
        return 2;
      },
      [this](int) { heard.push_back("whole"); });
  posted.wait();
  delivery.runAll();
  EXPECT_EQ(heard, std::vector<std::string>{"partial"});
  goOn.count_down();
  lane.wait();
  delivery.runAll();
  EXPECT_EQ(heard, (std::vector<std::string>{"partial", "whole"}));
}

TEST_F(JobRunnerTest, AFailureIsToldOnceAndEndsTheJob) {
  std::string failure;
  // The third callback gets the exception's what() text; the answer callback does not run.
  lane.start([](const JobContext&) -> std::optional<int> { throw std::runtime_error("no room"); },
             [](int) {}, [&](const std::string& what) { failure = what; });
  lane.wait();
  delivery.runAll();
  EXPECT_EQ(failure, "no room");
  EXPECT_FALSE(lane.busy());
}

TEST_F(JobRunnerTest, CancelAllStopsEveryLane) {
  JobLane other(runner);
  std::atomic<int> stopped{0};
  std::latch started(2);
  // Both lanes share one runner, which cancelAll stops as a whole.
  for (JobLane* each : {&lane, &other}) {
    each->start(
        [&](const JobContext& job) -> std::optional<int> {
          started.count_down();
          while (!job.stopRequested()) std::this_thread::yield();
          ++stopped;
          return 0;
        },
        [this](int) { heard.push_back("answered"); });
  }
  started.wait();
  runner.cancelAll();
  // Both workers have seen the stop by the time cancelAll returns.
  EXPECT_EQ(stopped, 2);
  delivery.runAll();
  EXPECT_TRUE(heard.empty());
}

TEST_F(JobRunnerTest, AnswersOfALaneThatIsGoneAreDropped) {
  auto gone = std::make_unique<JobLane>(runner);
  gone->start([](const JobContext&) -> std::optional<int> { return 1; },
              [this](int) { heard.push_back("answered"); });
  gone->wait();
  // The lane is destroyed while its answer is queued; delivery must then skip it rather than call
  // into it.
  gone.reset();
  delivery.runAll();
  EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace bazi
