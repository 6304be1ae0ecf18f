// The state of the window's work: every event in every state, as a table,
// and the commands that end where they began.

#include "workbench/workbench_state.h"

#include <gtest/gtest.h>

#include "records/labels.h"

namespace bazi {
namespace {

using S = WorkbenchState;
using E = StateEvent;

struct Transition {
  S now;
  S settled;  // where the running command began; the same as `now` when none runs
  E event;
  std::optional<S> next;  // nothing: refused
};

TEST(WorkbenchState, Transitions) {
  const std::optional<S> refused;
  const Transition table[] = {
      // A load from any settled state; none while a command runs.
      {S::Empty, S::Empty, E::LoadBegun, S::Loading},
      {S::Loaded, S::Loaded, E::LoadBegun, S::Loading},
      {S::Queried, S::Queried, E::LoadBegun, S::Loading},
      {S::Querying, S::Loaded, E::LoadBegun, refused},
      {S::Importing, S::Loaded, E::LoadBegun, refused},
      {S::Loading, S::Empty, E::LoadEnded, S::Loaded},
      {S::Loaded, S::Loaded, E::LoadEnded, refused},
      // A query needs a collection.
      {S::Empty, S::Empty, E::QueryBegun, refused},
      {S::Loaded, S::Loaded, E::QueryBegun, S::Querying},
      {S::Queried, S::Queried, E::QueryBegun, S::Querying},
      {S::Loading, S::Empty, E::QueryBegun, refused},
      {S::Querying, S::Loaded, E::QueryBegun, refused},
      {S::Querying, S::Loaded, E::QueryEnded, S::Queried},
      {S::Loaded, S::Loaded, E::QueryEnded, refused},
      // An import goes back where it began, or makes a collection.
      {S::Loaded, S::Loaded, E::ImportBegun, S::Importing},
      {S::Empty, S::Empty, E::ImportBegun, S::Importing},
      {S::Importing, S::Queried, E::ImportEnded, S::Queried},
      {S::Importing, S::Loaded, E::ImportEnded, S::Loaded},
      {S::Importing, S::Empty, E::ImportEnded, S::Loaded},
      {S::Importing, S::Loaded, E::ImportBegun, refused},
      // A new collection with nothing loaded is a loaded one.
      {S::Empty, S::Empty, E::CollectionMade, S::Loaded},
      {S::Queried, S::Queried, E::CollectionMade, S::Queried},
      {S::Loading, S::Empty, E::CollectionMade, refused},
      // A running command abandoned changes nothing.
      {S::Querying, S::Queried, E::Abandoned, S::Queried},
      {S::Querying, S::Loaded, E::Abandoned, S::Loaded},
      {S::Importing, S::Empty, E::Abandoned, S::Empty},
      {S::Loading, S::Loaded, E::Abandoned, S::Loaded},
      {S::Loaded, S::Loaded, E::Abandoned, refused},
  };
  for (const Transition& t : table) {
    SCOPED_TRACE(::testing::Message()
                 << "from " << static_cast<int>(t.now) << " on " << static_cast<int>(t.event));
    EXPECT_EQ(nextState(t.now, t.settled, t.event), t.next);
  }
}

TEST(WorkbenchState, TheMachineRemembersWhereACommandBegan) {
  StateMachine machine;
  EXPECT_FALSE(machine.apply(E::QueryBegun));
  EXPECT_EQ(machine.state(), S::Empty);
  for (const E event : {E::LoadBegun, E::LoadEnded, E::QueryBegun, E::QueryEnded}) {
    EXPECT_TRUE(machine.apply(event));
  }
  EXPECT_EQ(machine.state(), S::Queried);
  EXPECT_TRUE(machine.apply(E::QueryBegun));
  EXPECT_TRUE(machine.apply(E::Abandoned));
  EXPECT_EQ(machine.state(), S::Queried);
  EXPECT_TRUE(machine.apply(E::ImportBegun));
  EXPECT_TRUE(machine.apply(E::ImportEnded));
  EXPECT_EQ(machine.state(), S::Queried);
}

TEST(WorkbenchState, TheStatusLabelShowsTheState) {
  EXPECT_EQ(statusText(S::Empty), "");
  EXPECT_EQ(statusText(S::Loading), labels::kLoading);
  EXPECT_EQ(statusText(S::Loaded), labels::kLoadDone);
  EXPECT_EQ(statusText(S::Querying), labels::kQuerying);
  EXPECT_EQ(statusText(S::Queried), labels::kQueryDone);
  EXPECT_EQ(statusText(S::Importing), "导入表格中。。。");
}

}  // namespace
}  // namespace bazi
