#pragma once
// The state of the window's work, one value: nothing loaded, a load, a
// collection loaded, a query, results shown, an import. The commands the
// window offers, and the text of its status label, follow from it; nothing
// reads a label to learn it.
//
//   Empty ──load──▶ Loading ──▶ Loaded ──query──▶ Querying ──▶ Queried
//                                 ▲  ╰──import──▶ Importing ──╯  │
//                                 ╰───────────── load ◀──────────╯
//
// A command that runs (Loading, Querying, Importing) ends where it began
// when it is abandoned: the state it left is kept as the settled one. A
// load replaces the results: after it the state is Loaded.
//
// Plain values: safe for concurrent access while no one changes them.

#include <optional>
#include <string_view>

namespace bazi {

enum class WorkbenchState { Empty, Loading, Loaded, Querying, Queried, Importing };

enum class StateEvent {
  LoadBegun,       // files were chosen
  LoadEnded,       // every chosen file was read
  QueryBegun,      // the conditions were taken
  QueryEnded,      // the matches are the results
  ImportBegun,     // a spreadsheet is being written
  ImportEnded,     // its rows joined the collection
  CollectionMade,  // an empty collection was made (or attached)
  Abandoned,       // the running command failed or was cancelled: nothing changed
};

// A running command: while it runs no other starts.
bool isBusy(WorkbenchState state);
// A collection is there to query and to change (perhaps with no records).
bool hasCollection(WorkbenchState state);

// The state `event` leads to from `now`, where `settled` is the state the
// running command (if any) began in; nothing when `now` refuses the event.
std::optional<WorkbenchState> nextState(WorkbenchState now, WorkbenchState settled,
                                        StateEvent event);

// The state of the work, applying events by nextState.
class StateMachine {
 public:
  WorkbenchState state() const { return now_; }
  // Applies `event`; false, and nothing changed, when the state refuses it.
  bool apply(StateEvent event);

 private:
  WorkbenchState now_ = WorkbenchState::Empty;
  WorkbenchState settled_ = WorkbenchState::Empty;
};

// The status label's text in `state` (GBK): empty, "载入数据中。。。",
// "载入数据完毕！", "查询列表中。。。", "查询列表完毕！", "导入表格中。。。".
std::string_view statusText(WorkbenchState state);

}  // namespace bazi
