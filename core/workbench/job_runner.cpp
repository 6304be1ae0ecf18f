#include "workbench/job_runner.h"

#include <algorithm>

#include "shell/processor_state.h"

namespace bazi {

// What a lane and the deliveries of its jobs share: it outlives the lane
// while a delivery is on its way, which then finds the generation raised.
struct JobContext::Shared {
  explicit Shared(DeliveryPort& port) : delivery(port) {}
  bool current(uint64_t g) const { return generation.load() == g; }

  DeliveryPort& delivery;
  std::atomic<uint64_t> generation{0};
  bool busy = false;  // read and written on the window's thread only
};

void JobRunner::cancelAll() {
  for (JobLane* lane : lanes_) lane->cancel();
}

void JobRunner::waitAll() {
  for (JobLane* lane : lanes_) lane->wait();
}

void JobRunner::enlist(JobLane& lane) { lanes_.push_back(&lane); }

void JobRunner::leave(JobLane& lane) { std::erase(lanes_, &lane); }

void JobContext::post(std::function<void()> step) const {
  shared_->delivery.deliver([shared = shared_, g = generation_, step = std::move(step)] {
    if (shared->current(g)) step();
  });
}

JobLane::JobLane(JobRunner& runner)
    : runner_(runner), shared_(std::make_shared<JobContext::Shared>(runner.delivery())) {
  runner_.enlist(*this);
}

JobLane::~JobLane() {
  cancel();
  runner_.leave(*this);
}

bool JobLane::busy() const { return shared_->busy; }

uint64_t JobLane::generation() const { return shared_->generation.load(); }

void JobLane::cancel() {
  ++shared_->generation;  // whatever is on its way is dropped
  shared_->busy = false;
  if (thread_.joinable()) {
    thread_.request_stop();
    thread_.join();
  }
}

void JobLane::wait() {
  if (thread_.joinable()) thread_.join();
}

// The answer, a failure, or nothing: each ends the job's business on the
// window's thread, if the job is still current there.
void JobLane::launch(std::function<Task(const JobContext&)> work,
                     std::function<void(const std::string&)> failed) {
  cancel();
  const uint64_t g = shared_->generation.load();
  shared_->busy = true;
  thread_ = std::jthread([shared = shared_, g, work = std::move(work),
                          failed = std::move(failed)](std::stop_token stop) mutable {
    clearUpperVectorState();  // left in use by the window's thread, it slows SSE code
    const JobContext job(std::move(stop), shared, g);
    Task answer;
    std::string failure;
    bool threw = false;
    try {
      answer = work(job);
    } catch (const std::exception& e) {
      threw = true;
      failure = e.what();
    } catch (...) {
      threw = true;
      failure = "unknown failure";
    }
    shared->delivery.deliver([shared, g, answer = std::move(answer), failed = std::move(failed),
                              failure = std::move(failure), threw] {
      if (!shared->current(g)) return;
      shared->busy = false;
      if (threw) {
        if (failed) failed(failure);
      } else if (answer) {
        answer();
      }
    });
  });
}

}  // namespace bazi
