// Following the jobs that counted: each look asks the scheduler for every job
// still followed, on a fresh connection and within a short deadline.
#include "printing/job_follow.h"

#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>

#include <algorithm>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "printing/print_reasons.h"
#include "printing/watched_requests.h"

namespace quorven {

// The jobs followed and the news found, shared by the follow and its looks.
struct FollowedJobs {
  std::mutex Mutex;
  const CupsLibrary* Cups = nullptr;  // loaded for the rest of the process
  std::vector<JobIdentity> Jobs;
  std::vector<std::string> News;
  bool Looking = false;
};

namespace {

// What one look saw of one job.
struct Seen {
  JobIdentity Job;
  JobLookup Lookup;
};

int KeepWaiting(http_t*, void* watch) { return static_cast<RequestWatch*>(watch)->GoOn() ? 1 : 0; }

// Asks the scheduler for each job, by its number checked against its uuid;
// a job not answered for is left out.
std::vector<Seen> Look(const CupsLibrary& cups, const std::vector<JobIdentity>& jobs, RequestWatch& watch) {
  std::vector<Seen> seen;
  const int left = watch.MillisecondsLeft();
  if (left <= 0) return seen;
  AskNoPassword(cups);
  http_t* http = cups.httpConnect2(cups.cupsServer(), cups.ippPort(), nullptr, AF_UNSPEC, cups.cupsEncryption(), 1,
                                   left, watch.ConnectCancel());
  if (http == nullptr) return seen;
  // One wait may last the whole deadline, and none longer.
  cups.httpSetTimeout(http, left / 1000.0, KeepWaiting, &watch);
  for (const JobIdentity& job : jobs) {
    watch.UseSocket(cups.httpGetFd(http));
    if (!watch.GoOn()) break;
    JobLookup lookup = FindJob(cups, http, job);
    if (!watch.GoOn()) break;
    seen.push_back({job, std::move(lookup)});
  }
  watch.UseSocket(-1);
  cups.httpClose(http);
  return seen;
}

bool Same(const JobIdentity& a, const JobIdentity& b) { return a.Id == b.Id && a.Uuid == b.Uuid; }

// Takes what a look saw into the follow. A job ends its following once it
// completed, ended without printing (news), or is gone from the scheduler's
// records, which say nothing more of it: a completed job may be dropped from
// them at once. One that another look took already is not told again.
void TakeSeen(FollowedJobs& followed, const std::vector<Seen>& seen) {
  for (const Seen& look : seen) {
    if (!look.Lookup.Answered) continue;
    const auto at = std::find_if(followed.Jobs.begin(), followed.Jobs.end(),
                                 [&look](const JobIdentity& job) { return Same(job, look.Job); });
    if (at == followed.Jobs.end()) continue;
    const int state = look.Lookup.Job ? look.Lookup.Job->State : IPP_JSTATE_COMPLETED;
    if (state == IPP_JSTATE_CANCELED) followed.News.push_back(ReasonText(PrintReason::CancelledAfterTaken));
    if (state == IPP_JSTATE_ABORTED) followed.News.push_back(ReasonText(PrintReason::AbortedAfterTaken));
    if (state >= IPP_JSTATE_CANCELED) followed.Jobs.erase(at);
  }
}

// Starts a look on a thread of its own, which ends with it; called with the
// follow's mutex held. The thread takes no signal: they stay with the run.
void StartLook(const std::shared_ptr<FollowedJobs>& followed) {
  followed->Looking = true;
  sigset_t all, saved;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &saved);
  try {
    std::thread([followed, jobs = followed->Jobs, cups = followed->Cups] {
      RequestWatch watch(SubmissionClock::now() + kFollowLookDeadline);
      const std::vector<Seen> seen = Look(*cups, jobs, watch);
      const std::lock_guard<std::mutex> lock(followed->Mutex);
      TakeSeen(*followed, seen);
      followed->Looking = false;
    }).detach();
  } catch (const std::system_error&) {
    followed->Looking = false;  // asked again at the next screen
  }
  pthread_sigmask(SIG_SETMASK, &saved, nullptr);
}

}  // namespace

JobFollow::JobFollow() : jobs_(std::make_shared<FollowedJobs>()) {}

JobFollow::~JobFollow() = default;

void JobFollow::Add(const CupsLibrary& cups, const JobIdentity& job) {
  const std::lock_guard<std::mutex> lock(jobs_->Mutex);
  jobs_->Cups = &cups;
  jobs_->Jobs.push_back(job);
}

std::vector<std::string> JobFollow::TakeNews() {
  const std::lock_guard<std::mutex> lock(jobs_->Mutex);
  std::vector<std::string> news = std::exchange(jobs_->News, {});
  if (!jobs_->Looking && !jobs_->Jobs.empty()) StartLook(jobs_);
  return news;
}

std::vector<std::string> JobFollow::LastNews(std::chrono::milliseconds deadline) {
  std::vector<JobIdentity> jobs;
  const CupsLibrary* cups = nullptr;
  {
    const std::lock_guard<std::mutex> lock(jobs_->Mutex);
    jobs = jobs_->Jobs;
    cups = jobs_->Cups;
  }
  if (!jobs.empty()) {
    // Watched, as the run's last requests are: the deadline cuts them.
    auto watch = std::make_shared<RequestWatch>(SubmissionClock::now() + deadline);
    RunWatched(watch, {}, [followed = jobs_, jobs, cups, watch] {
      const std::vector<Seen> seen = Look(*cups, jobs, *watch);
      const std::lock_guard<std::mutex> lock(followed->Mutex);
      TakeSeen(*followed, seen);
    });
  }
  const std::lock_guard<std::mutex> lock(jobs_->Mutex);
  return std::exchange(jobs_->News, {});
}

}  // namespace quorven
