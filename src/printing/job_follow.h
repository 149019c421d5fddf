// Jobs that counted as printed, followed on the scheduler while the program
// runs, so that one it aborts or cancels later is told instead of lost.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "printing/cups_job.h"
#include "printing/cups_library.h"

namespace quorven {

// How long one look at the followed jobs may take while the program runs;
// nothing waits on it, it only bounds the life of its thread.
inline constexpr std::chrono::milliseconds kFollowLookDeadline{2000};
// What the last look may add to the end of the run, as the spooler's settling does.
inline constexpr std::chrono::milliseconds kLastLookDeadline{200};

struct FollowedJobs;

// Follows the jobs that counted until the scheduler says each one completed,
// or that it ended without printing: that is news, a reason in plain words.
// A look at them is one short run of requests on a thread of its own, started
// only when news is asked for, so an idle program is never woken and nothing
// the user does waits on the print system.
class JobFollow {
 public:
  JobFollow();
  JobFollow(const JobFollow&) = delete;
  JobFollow& operator=(const JobFollow&) = delete;
  ~JobFollow();

  // Follows a job that counted, on the library that made it.
  void Add(const CupsLibrary& cups, const JobIdentity& job);

  // The news the looks found since the last call, one reason for each job
  // that ended without printing. Starts a look when jobs are still followed
  // and none is running; never waits for one.
  std::vector<std::string> TakeNews();

  // At the end of the run: one last look within `deadline`, then every
  // news not taken yet.
  std::vector<std::string> LastNews(std::chrono::milliseconds deadline = kLastLookDeadline);

 private:
  // Shared with a look that may outlive the follow, as the process ends.
  std::shared_ptr<FollowedJobs> jobs_;
};

}  // namespace quorven
