#pragma once
// The times of the stages of one run (load, index, query), printed on
// standard error the way sqlite3's .timer prints a statement's: real, user
// and system seconds. User and system time count every thread of the
// program, so a stage on two cores can take more user than real time.
//
// Used from one thread.

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "records/load_ports.h"

namespace bazi::cli {

class RunTimes {
 public:
  RunTimes();  // the first stage starts now
  // Ends the stage running now under `name`; the next one starts.
  void endStage(const std::string& name);
  // "Run Time (load): real 0.512 user 0.480 sys 0.030", one line a stage.
  void print(std::ostream& out) const;

 private:
  struct Mark {
    std::chrono::steady_clock::time_point real;
    double user = 0;
    double system = 0;
  };
  static Mark now();

  struct Stage {
    std::string name;
    double real, user, system;
  };
  Mark started_;
  std::vector<Stage> stages_;
};

// Ends the stage "load" when the last file is read, so that what the load
// does after it, building the chart index, is timed apart.
class LoadStageEnd : public LoadProgress {
 public:
  explicit LoadStageEnd(RunTimes& times) : times_(times) {}
  void progress(const LoadCount& count) override;

 private:
  RunTimes& times_;
  bool ended_ = false;
};

}  // namespace bazi::cli
