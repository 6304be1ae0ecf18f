/*
 * Computes which state each event leads to and keeps the current state together with the settled
 * one, the state a running command began from. A busy state (Loading, Querying, Importing) refuses
 * every command that starts one, and only the event that ends it, or Abandoned, leaves it.
 * Abandoned and ImportEnded go back to the settled state, which StateMachine::apply records
 * whenever the state is not busy.
 */
#include "workbench/workbench_state.h"

#include "records/labels.h"

namespace bazi {

bool isBusy(WorkbenchState state) {
  return state == WorkbenchState::Loading || state == WorkbenchState::Querying ||
         state == WorkbenchState::Importing;
}

bool hasCollection(WorkbenchState state) {
  return state == WorkbenchState::Loaded || state == WorkbenchState::Queried;
}

std::optional<WorkbenchState> nextState(WorkbenchState now, WorkbenchState settled,
                                        StateEvent event) {
  using S = WorkbenchState;
  switch (event) {
    case StateEvent::LoadBegun:
      if (isBusy(now)) return std::nullopt;
      return S::Loading;
    case StateEvent::LoadEnded:
      if (now != S::Loading) return std::nullopt;
      return S::Loaded;
    case StateEvent::QueryBegun:
      if (!hasCollection(now)) return std::nullopt;
      return S::Querying;
    case StateEvent::QueryEnded:
      if (now != S::Querying) return std::nullopt;
      return S::Queried;
    case StateEvent::ImportBegun:
      if (isBusy(now)) return std::nullopt;
      return S::Importing;
    case StateEvent::ImportEnded:
      if (now != S::Importing) return std::nullopt;
      // Rows imported into a new collection with nothing loaded make one.
      return settled == S::Empty ? S::Loaded : settled;
    case StateEvent::CollectionMade:
      if (isBusy(now)) return std::nullopt;
      // Making a collection from Queried keeps Queried, so results already shown stay.
      return now == S::Empty ? S::Loaded : now;
    case StateEvent::Abandoned:
      if (!isBusy(now)) return std::nullopt;
      return settled;
  }
  // Reached only by a value outside the listed events.
  return std::nullopt;
}

bool StateMachine::apply(StateEvent event) {
  const std::optional<WorkbenchState> next = nextState(now_, settled_, event);
  if (!next) return false;
  // Example: Loaded, QueryBegun: settled becomes Loaded and now Querying; Abandoned then returns
  // Loaded, and settled stays Loaded.
  if (!isBusy(now_)) settled_ = now_;
  now_ = *next;
  if (!isBusy(now_)) settled_ = now_;
  return true;
}

std::string_view statusText(WorkbenchState state) {
  switch (state) {
    case WorkbenchState::Empty:
      // Nothing loaded shows an empty label.
      return {};
    case WorkbenchState::Loading:
      return labels::kLoading;
    case WorkbenchState::Loaded:
      return labels::kLoadDone;
    case WorkbenchState::Querying:
      return labels::kQuerying;
    case WorkbenchState::Queried:
      return labels::kQueryDone;
    case WorkbenchState::Importing:
      return labels::kImporting;
  }
  return {};
}

}  // namespace bazi
