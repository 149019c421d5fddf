// One print job as the scheduler keeps it: what makes it ours, what it says of
// its state, and the requests that look it up and cancel it.
#pragma once

#include <optional>
#include <string>

#include "printing/cups_library.h"
#include "printing/print_reasons.h"

namespace quorven {

// What tells our job from any other, whatever its number: a scheduler that
// restarts without its records hands the same numbers to other jobs.
struct JobIdentity {
  int Id = 0;        // 0 until the scheduler has answered Create-Job
  std::string Uuid;  // job-uuid: the one sent with the job, or the one the scheduler gave it
  // For a scheduler that keeps no uuid: job-name with time-at-creation.
  std::string Name;
  int CreatedAt = 0;
};

// A job's attributes as the scheduler gave them; absent ones stay empty.
struct JobFacts {
  int Id = 0;
  int State = 0;          // job-state: 3 pending ... 9 completed
  int Documents = -1;     // number-of-documents, -1 when not given
  bool Incoming = false;  // job-state-reasons holds job-incoming: its document has not arrived
  std::string Uuid;
  std::string Name;
  int CreatedAt = 0;
};

// What became of a job of ours.
enum class JobOutcome {
  Printed,     // the scheduler has the whole report: printing, printed or waiting its turn
  Incomplete,  // without its whole report, or held: it must not stay
  Ended,       // cancelled, aborted or no longer there: it prints nothing
};

// True when the facts are of our job: the same uuid, or where the scheduler
// gives none, the same name and time of creation. A job that cannot be told is
// never taken for ours.
bool IsOurs(const JobFacts& facts, const JobIdentity& identity);

// The outcome the facts of our job show.
JobOutcome OutcomeOf(const JobFacts& facts);

// Why a job of ours is not printed, from its facts (none: the scheduler has no such job).
PrintReason NotPrintedReason(const std::optional<JobFacts>& facts);

// A fresh random uuid, as job-uuid takes it ("urn:uuid:...").
std::string NewJobUuid();

// What the scheduler said when asked for a job: nothing (no answer), or
// whether it has the job and its facts.
struct JobLookup {
  bool Answered = false;
  std::optional<JobFacts> Job;
};

// The facts of job `id`, whoever's it is.
JobLookup AskJob(const CupsLibrary& cups, http_t* http, int id);

// Our job: by its number, checked to be ours, or when the number was never
// learnt, by its uuid among this user's jobs that are not completed. A job
// that is not ours is not found.
JobLookup FindJob(const CupsLibrary& cups, http_t* http, const JobIdentity& identity);

// The identity of job `id` as the scheduler gave it right after making it;
// `sent` is the uuid it was made with, kept where the scheduler gives none.
JobIdentity IdentityOf(const JobFacts& facts, const std::string& sent);

// Cancels job `id`; true when the scheduler did.
bool CancelJob(const CupsLibrary& cups, http_t* http, int id);

// What became of a job of ours left by a submission that did not complete; a
// job without its report is cancelled. Nothing when the scheduler did not say.
std::optional<JobOutcome> SettleJob(const CupsLibrary& cups, http_t* http, const JobIdentity& identity);

}  // namespace quorven
