// Print results as gtest shows them in failures.
#pragma once

#include <ostream>

#include "console/host.h"

namespace quorven {

inline void PrintTo(const PrintResult& result, std::ostream* out) {
  if (result.Taken)
    *out << "Accepted" << (result.Note.empty() ? "" : "(note \"" + result.Note + "\")");
  else
    *out << "Refused(\"" << result.Reason << "\")";
}

}  // namespace quorven
