// The one failure handler: every failed operation is handed to it, and it either
// ends the run with a message or has the operation attempted again.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "console/failure.h"
#include "run/run_state.h"

namespace quorven {

// Decides what a failure means. Returns when the failed operation is to be
// attempted again; otherwise throws RunEnded (or PrintingAbandoned when the
// user gives up printing at the printer message).
void HandleFailure(Run& run, const Failure& failure);

// Runs an operation under the handler, attempting it again from its beginning
// for as long as the handler says so.
template <class Operation>
decltype(auto) Attempt(Run& run, Operation&& operation) {
  for (;;) {
    try {
      return std::forward<Operation>(operation)();
    } catch (const Failure& failure) {
      HandleFailure(run, failure);
    }
  }
}

// Ends the run with a message on a cleared screen, in the colours in force.
[[noreturn]] void EndWithMessage(Run& run, const std::string& message);
// The same with a message written as several texts, each fitted to the row on its own.
[[noreturn]] void EndWithMessage(Run& run, std::initializer_list<std::string_view> texts);

}  // namespace quorven
