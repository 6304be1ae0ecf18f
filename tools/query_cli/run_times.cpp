/*
 * Each stage's real time comes from steady_clock and its user and system time from getrusage over
 * the whole process. endStage subtracts the previous mark and makes the new mark the start of the
 * next stage, so the stages follow one another without gaps. LoadStageEnd ends "load" once, at the
 * first progress report where every file is done.
 */
#include "run_times.h"

#include <sys/resource.h>

#include <cstdio>

namespace bazi::cli {
namespace {

double seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

}  // namespace

RunTimes::RunTimes() : started_(now()) {}

RunTimes::Mark RunTimes::now() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return {std::chrono::steady_clock::now(), seconds(usage.ru_utime), seconds(usage.ru_stime)};
}

void RunTimes::endStage(const std::string& name) {
  const Mark ended = now();
  stages_.push_back({name, std::chrono::duration<double>(ended.real - started_.real).count(),
                     ended.user - started_.user, ended.system - started_.system});
  started_ = ended;
}

void RunTimes::print(std::ostream& out) const {
  for (const Stage& stage : stages_) {
    char line[160];
    std::snprintf(line, sizeof line, "Run Time (%s): real %.3f user %.3f sys %.3f\n",
                  stage.name.c_str(), stage.real, stage.user, stage.system);
    out << line;
  }
}

void LoadStageEnd::progress(const LoadCount& count) {
  // ended_ keeps a repeated final report from ending a second stage.
  if (ended_ || count.filesDone != count.filesTotal) return;
  ended_ = true;
  times_.endStage("load");
}

}  // namespace bazi::cli
