// An output written through AtomicOutput leaves nothing behind when the
// program is interrupted half-way, and ends as the signal asks.

#include "atomic_output.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "db_test_support.h"

namespace bazi {
namespace {

using testing::TempFolder;

struct Interruption {
  const char* name;
  int signal;
};

void PrintTo(const Interruption& i, std::ostream* out) { *out << i.name; }

class InterruptedOutput : public ::testing::TestWithParam<Interruption> {};

TEST_P(InterruptedOutput, LeavesNoTemporaryFile) {
  TempFolder folder;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    tools::AtomicOutput output(folder.file("out.edb"), false);
    output.write("half of a database");
    ::raise(GetParam().signal);
    ::_exit(0);  // not reached: the signal ends the program
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam().signal) << status;
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedOutput,
                         ::testing::Values(Interruption{"CtrlC", SIGINT},
                                           Interruption{"Terminate", SIGTERM},
                                           Interruption{"TerminalClosed", SIGHUP}),
                         [](const auto& info) { return std::string(info.param.name); });

// Once the output is in place, a signal is the program's own business again.
TEST(InterruptedOutput, CommittedOutputGivesTheSignalsBack) {
  TempFolder folder;
  struct sigaction before {};
  ::sigaction(SIGINT, nullptr, &before);
  {
    tools::AtomicOutput output(folder.file("out.csv"), false);
    output.write("a,b\r\n");
    output.commit();
  }
  struct sigaction after {};
  ::sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
  EXPECT_EQ(testing::readBytes(folder.file("out.csv")), "a,b\r\n");
}

}  // namespace
}  // namespace bazi
