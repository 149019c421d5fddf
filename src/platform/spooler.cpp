// PLACEHOLDER: replaced by the real implementation.
#include "platform/spooler.h"

namespace quorven {

PrintResult SubmitToSpooler(const std::string&) { return PrintResult::TimeOut; }

}  // namespace quorven
