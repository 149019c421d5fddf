// The one failure handler: a failure that reaches it ends the run with a message.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "console/failure.h"
#include "run/run_state.h"

namespace quorven {

// Ends the run for a failure that trying again cannot mend: a missing file
// with "Cannot Find" and the failure's file, its name as written, any other
// with its file, line and reason. Throws RunEnded.
[[noreturn]] void HandleFailure(Run& run, const Failure& failure);

// Ends the run with a message on a cleared screen, in the colours in force.
[[noreturn]] void EndWithMessage(Run& run, const std::string& message);
// The same with a message written as several texts, each fitted to the row on its own.
[[noreturn]] void EndWithMessage(Run& run, std::initializer_list<std::string_view> texts);

}  // namespace quorven
