#pragma once
// The background work of the window: the query, the live count, the
// statistics, the event statistics and the import each run as a job on a
// lane of one runner. A lane runs one job at a time on a thread of its own;
// starting another, or cancelling, asks the running one to stop (its stop
// token), waits for it, and raises the lane's generation, so an answer the
// job already sent for the old state is dropped when it arrives. Answers and
// partial answers reach the window's thread through a small port that the
// window fills (with Qt's queued calls; tests queue them and run them).
//
// Usage:
//   JobRunner runner(delivery);  // delivery: runs tasks on the window's thread
//   JobLane counts(runner);
//   counts.start(
//       [&, panel](const JobContext& job) -> std::optional<size_t> {  // on the lane's thread
//         job.post([] { showCounting(); });  // a partial answer, dropped if no longer current
//         return countTotal(workspace, panel, calculator, job.stop());  // nothing: stopped
//       },
//       [&](size_t total) { showTotal(total); });  // window's thread, only if still current
//   ...
//   runner.cancelAll();  // before the workspace changes: every job stopped, waited for
//
// Threads: JobRunner and JobLane are used from the window's thread (start,
// cancel, wait, the destructors); the work runs on the lane's thread and may
// call its JobContext there; every answer and post runs on the window's
// thread, through the DeliveryPort.

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace bazi {

// Runs tasks on the window's thread, in the order given, after the caller
// returns. Called from any thread.
class DeliveryPort {
 public:
  virtual ~DeliveryPort() = default;
  virtual void deliver(std::function<void()> task) = 0;
};

class JobLane;

// Knows every lane, so that whatever reads the workspace can be stopped at once.
class JobRunner {
 public:
  explicit JobRunner(DeliveryPort& delivery) : delivery_(delivery) {}
  JobRunner(const JobRunner&) = delete;
  JobRunner& operator=(const JobRunner&) = delete;

  DeliveryPort& delivery() { return delivery_; }
  // Cancels the job of every lane (JobLane::cancel).
  void cancelAll();
  // Waits for the job of every lane to end (JobLane::wait).
  void waitAll();

 private:
  friend class JobLane;
  void enlist(JobLane& lane);
  void leave(JobLane& lane);

  DeliveryPort& delivery_;
  std::vector<JobLane*> lanes_;
};

// What a job's work may ask and tell while it runs.
class JobContext {
 public:
  const std::stop_token& stop() const { return stop_; }
  bool stopRequested() const { return stop_.stop_requested(); }
  // Runs `step` on the window's thread if the job is still current then: a
  // partial answer, or how far the job has come.
  void post(std::function<void()> step) const;

 private:
  friend class JobLane;
  struct Shared;
  JobContext(std::stop_token stop, std::shared_ptr<Shared> shared, uint64_t generation)
      : stop_(std::move(stop)), shared_(std::move(shared)), generation_(generation) {}

  std::stop_token stop_;
  std::shared_ptr<Shared> shared_;
  uint64_t generation_;
};

class JobLane {
 public:
  explicit JobLane(JobRunner& runner);
  ~JobLane();
  JobLane(const JobLane&) = delete;
  JobLane& operator=(const JobLane&) = delete;

  // Cancels the running job, then runs `work(context)` on a thread of its
  // own. `work` returns std::optional<T>: nothing when it stopped early.
  // `done(T)` runs on the window's thread once the answer arrives, and
  // `failed(what)` when the work threw, each only while the job is still
  // the lane's current one. `failed` may be empty: a failure is then
  // dropped.
  template <class Work, class Done>
  void start(Work work, Done done, const std::function<void(const std::string&)>& failed = {});

  // Stops the running job and waits for it; nothing it sent is shown. Does
  // nothing when no job runs.
  void cancel();
  // Waits for the running job's work to end; its answer is then on its way.
  void wait();
  // A job was started and its answer has not been delivered (nor dropped).
  bool busy() const;
  // Raised by every start and cancel.
  uint64_t generation() const;

 private:
  using Task = std::function<void()>;
  void launch(std::function<Task(const JobContext&)> work,
              std::function<void(const std::string&)> failed);

  JobRunner& runner_;
  std::shared_ptr<JobContext::Shared> shared_;
  std::jthread thread_;
};

template <class Work, class Done>
void JobLane::start(Work work, Done done, const std::function<void(const std::string&)>& failed) {
  using Answer = std::invoke_result_t<Work&, const JobContext&>;
  launch(
      [work = std::move(work), done = std::move(done)](const JobContext& job) mutable -> Task {
        Answer answer = work(job);
        if (!answer) return {};
        return [done = std::move(done), answer = std::make_shared<Answer>(std::move(answer))] {
          done(std::move(**answer));
        };
      },
      failed);
}

}  // namespace bazi
