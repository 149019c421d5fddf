// Looking up, telling apart and cancelling our print job on the scheduler.
#include "printing/cups_job.h"

#include <cstdio>
#include <random>
#include <string_view>
#include <vector>

namespace quorven {
namespace {

constexpr int kPending = 3, kHeld = 4, kProcessing = 5, kStopped = 6, kCanceled = 7, kAborted = 8, kCompleted = 9;

const char* const kFactsAsked[] = {"job-id",   "job-state", "job-state-reasons", "number-of-documents",
                                   "job-uuid", "job-name",  "time-at-creation"};

bool Succeeded(ipp_status_t status) { return status <= IPP_STATUS_OK_EVENTS_COMPLETE; }

// A client error is the scheduler's answer about this request; a server
// error, or none at all, says nothing of the job.
bool SchedulerAnswered(ipp_status_t status) {
  return Succeeded(status) || (status >= IPP_STATUS_ERROR_BAD_REQUEST && status < IPP_STATUS_ERROR_INTERNAL);
}

std::string StringOf(const CupsLibrary& cups, ipp_attribute_t* attribute) {
  const char* text = cups.ippGetString(attribute, 0, nullptr);
  return text != nullptr ? text : "";
}

// Takes one attribute of a job into its facts.
void Take(const CupsLibrary& cups, ipp_attribute_t* attribute, JobFacts& facts) {
  const std::string_view name = cups.ippGetName(attribute);
  if (name == "job-id") facts.Id = cups.ippGetInteger(attribute, 0);
  if (name == "job-state") facts.State = cups.ippGetInteger(attribute, 0);
  if (name == "number-of-documents") facts.Documents = cups.ippGetInteger(attribute, 0);
  if (name == "time-at-creation") facts.CreatedAt = cups.ippGetInteger(attribute, 0);
  if (name == "job-uuid") facts.Uuid = StringOf(cups, attribute);
  if (name == "job-name") facts.Name = StringOf(cups, attribute);
  if (name == "job-state-reasons") {
    for (int k = 0; k < cups.ippGetCount(attribute); ++k) {
      const char* reason = cups.ippGetString(attribute, k, nullptr);
      if (reason != nullptr && std::string_view(reason) == "job-incoming") facts.Incoming = true;
    }
  }
}

// Every job group of an answer, in order.
std::vector<JobFacts> JobsOf(const CupsLibrary& cups, ipp_t* response) {
  std::vector<JobFacts> jobs;
  bool in_job = false;
  for (ipp_attribute_t* attribute = cups.ippFirstAttribute(response); attribute != nullptr;
       attribute = cups.ippNextAttribute(response)) {
    if (cups.ippGetGroupTag(attribute) != IPP_TAG_JOB || cups.ippGetName(attribute) == nullptr) {
      in_job = false;
      continue;
    }
    if (!in_job) jobs.emplace_back();
    in_job = true;
    Take(cups, attribute, jobs.back());
  }
  return jobs;
}

std::string Uri(const CupsLibrary& cups, const std::string& resource) {
  char uri[HTTP_MAX_URI];
  cups.httpAssembleURI(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", cups.ippPort(),
                       resource.c_str());
  return uri;
}

// A request about one job, by its URI: the job is on the scheduler that made
// it, whatever became of its queue.
ipp_t* JobRequest(const CupsLibrary& cups, ipp_op_t operation, int id) {
  ipp_t* request = cups.ippNewRequest(operation);
  cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr,
                    Uri(cups, "/jobs/" + std::to_string(id)).c_str());
  cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cups.cupsUser());
  return request;
}

void AskForFacts(const CupsLibrary& cups, ipp_t* request) {
  cups.ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                     static_cast<int>(std::size(kFactsAsked)), nullptr, kFactsAsked);
}

bool HasDocument(const JobFacts& facts) { return facts.Documents > 0 || (facts.Documents < 0 && !facts.Incoming); }

}  // namespace

bool IsOurs(const JobFacts& facts, const JobIdentity& identity) {
  if (!facts.Uuid.empty() && !identity.Uuid.empty()) return facts.Uuid == identity.Uuid;
  if (facts.CreatedAt != 0 && identity.CreatedAt != 0)
    return facts.Name == identity.Name && facts.CreatedAt == identity.CreatedAt;
  return false;
}

JobOutcome OutcomeOf(const JobFacts& facts) {
  switch (facts.State) {
    case kProcessing:
    case kStopped:  // stopped with its printer, which goes on with it when started again
    case kCompleted:
      return JobOutcome::Printed;
    case kPending:
      return HasDocument(facts) ? JobOutcome::Printed : JobOutcome::Incomplete;
    case kCanceled:
    case kAborted:
      return JobOutcome::Ended;
    default:  // held, or a state not given: it is ours, and it must not print later unseen
      return JobOutcome::Incomplete;
  }
}

PrintReason NotPrintedReason(const std::optional<JobFacts>& facts) {
  if (!facts) return PrintReason::Lost;
  if (facts->State == kHeld && HasDocument(*facts)) return PrintReason::Held;
  if (facts->State == kCanceled) return PrintReason::Cancelled;
  if (facts->State == kAborted) return PrintReason::Aborted;
  return PrintReason::ConnectionClosed;
}

std::string NewJobUuid() {
  std::random_device source;
  unsigned char bytes[16];
  for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(source());
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);  // version 4: random
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);  // the RFC 4122 variant
  std::string uuid = "urn:uuid:";
  char hex[3];
  for (int k = 0; k < 16; ++k) {
    if (k == 4 || k == 6 || k == 8 || k == 10) uuid += '-';
    std::snprintf(hex, sizeof hex, "%02x", bytes[k]);
    uuid += hex;
  }
  return uuid;
}

// Sends the request (and frees it) and returns the job of its answer that
// `ours` picks, the last one when several do; `ours` may complete the facts.
template <class Picker>
JobLookup LookUp(const CupsLibrary& cups, http_t* http, ipp_t* request, Picker ours) {
  AskForFacts(cups, request);
  ipp_t* response = cups.cupsDoRequest(http, request, "/");
  const ipp_status_t status = cups.cupsLastError();
  JobLookup lookup;
  lookup.Answered = response != nullptr && SchedulerAnswered(status);
  if (lookup.Answered && Succeeded(status)) {
    for (JobFacts& facts : JobsOf(cups, response))
      if (ours(facts)) lookup.Job = facts;
  }
  cups.ippDelete(response);
  return lookup;
}

JobLookup AskJob(const CupsLibrary& cups, http_t* http, int id) {
  return LookUp(cups, http, JobRequest(cups, IPP_OP_GET_JOB_ATTRIBUTES, id), [id](JobFacts& facts) {
    if (facts.Id == 0) facts.Id = id;
    return facts.Id == id;
  });
}

JobLookup FindJob(const CupsLibrary& cups, http_t* http, const JobIdentity& identity) {
  if (identity.Id > 0) {
    JobLookup lookup = AskJob(cups, http, identity.Id);
    if (lookup.Job && !IsOurs(*lookup.Job, identity)) lookup.Job.reset();
    return lookup;
  }
  // No number and no uuid: nothing could be told for ours.
  if (identity.Uuid.empty()) return {true, std::nullopt};
  ipp_t* request = cups.ippNewRequest(IPP_OP_GET_JOBS);
  cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, Uri(cups, "/").c_str());
  cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cups.cupsUser());
  cups.ippAddBoolean(request, IPP_TAG_OPERATION, "my-jobs", 1);
  cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "not-completed");
  return LookUp(cups, http, request,
                [&identity](const JobFacts& facts) { return facts.Id > 0 && facts.Uuid == identity.Uuid; });
}

JobIdentity IdentityOf(const JobFacts& facts, const std::string& sent) {
  return {facts.Id, facts.Uuid.empty() ? sent : facts.Uuid, facts.Name, facts.CreatedAt};
}

bool CancelJob(const CupsLibrary& cups, http_t* http, int id) {
  ipp_t* response = cups.cupsDoRequest(http, JobRequest(cups, IPP_OP_CANCEL_JOB, id), "/jobs/");
  const bool cancelled = response != nullptr && Succeeded(cups.cupsLastError());
  cups.ippDelete(response);
  return cancelled;
}

std::optional<JobOutcome> SettleJob(const CupsLibrary& cups, http_t* http, const JobIdentity& identity) {
  const JobLookup lookup = FindJob(cups, http, identity);
  if (!lookup.Answered) return std::nullopt;
  if (!lookup.Job) return JobOutcome::Ended;
  const JobOutcome outcome = OutcomeOf(*lookup.Job);
  if (outcome != JobOutcome::Incomplete) return outcome;
  if (CancelJob(cups, http, lookup.Job->Id)) return JobOutcome::Ended;
  return std::nullopt;
}

}  // namespace quorven
