// Submitting the report to CUPS: a fresh connection for each submission, its
// requests on a thread the calling thread watches, and a report counted as
// printed only once the scheduler says that its job holds all of it.
#include "printing/spooler.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <utility>

#include "printing/print_reasons.h"
#include "printing/report_file.h"
#include "printing/watched_requests.h"

namespace quorven {
namespace {

constexpr const char* kJobTitle = "QUORVEN purchases";
// What settling a left-over job may add to the end of the run.
constexpr std::chrono::milliseconds kSettleAtEnd{200};

bool Succeeded(ipp_status_t status) { return status <= IPP_STATUS_OK_EVENTS_COMPLETE; }

// One submission to CUPS: everything its requesting thread works on is its
// own, so that the watching thread may leave it behind.
struct Submission {
  Submission(const CupsLibrary& cups, PrintSettings settings, std::string document,
             std::optional<PendingPrintJob> pending, std::shared_ptr<RequestWatch> watch)
      : Cups(cups),
        Settings(std::move(settings)),
        Document(std::move(document)),
        Watch(std::move(watch)),
        pending_(std::move(pending)) {}

  const CupsLibrary& Cups;  // loaded for the rest of the process
  const PrintSettings Settings;
  const std::string Document;  // the report, encoded
  const std::shared_ptr<RequestWatch> Watch;

  // Read by the watching thread, also while the requests go on.
  std::optional<PendingPrintJob> Pending() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return pending_;
  }
  void SetPending(std::optional<PendingPrintJob> pending) {
    const std::lock_guard<std::mutex> lock(mutex_);
    pending_ = std::move(pending);
  }
  PrintResult Result() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return result_;
  }
  void SetResult(PrintResult result) {
    const std::lock_guard<std::mutex> lock(mutex_);
    result_ = std::move(result);
  }
  // The job that made the report count as printed, to be followed.
  std::optional<JobIdentity> Counted() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return counted_;
  }
  void SetCounted(const JobIdentity& job) {
    const std::lock_guard<std::mutex> lock(mutex_);
    counted_ = job;
  }

 private:
  std::mutex mutex_;
  std::optional<PendingPrintJob> pending_;
  std::optional<JobIdentity> counted_;
  PrintResult result_ = Refusal(PrintReason::NotTaken);
};

int KeepWaiting(http_t*, void* watch) { return static_cast<RequestWatch*>(watch)->GoOn() ? 1 : 0; }

// One connection to the scheduler, which the watch cuts when it ends the requests.
class Connection {
 public:
  explicit Connection(const Submission& submission) : cups_(submission.Cups), watch_(*submission.Watch) {
    const int left = watch_.MillisecondsLeft();
    if (left <= 0) return;
    AskNoPassword(cups_);
    http_ = cups_.httpConnect2(cups_.cupsServer(), cups_.ippPort(), nullptr, AF_UNSPEC, cups_.cupsEncryption(), 1, left,
                               watch_.ConnectCancel());
    if (http_ == nullptr) return;
    // Every wait of the library may last the rest of the deadline: the watch
    // ends it, by cutting the connection, at the deadline or for a signal. The
    // library's read of an answer's body gives up after one such wait without
    // asking the callback, so a shorter one would fail a slow answer; and a
    // connection no watch cuts still ends its waits by then.
    const double whole = std::chrono::duration<double>(submission.Settings.Deadline).count();
    cups_.httpSetTimeout(http_, std::min(whole, left / 1000.0), KeepWaiting, &watch_);
    Refresh();
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() {
    if (http_ == nullptr) return;
    watch_.UseSocket(-1);
    cups_.httpClose(http_);
  }
  http_t* Get() const { return http_; }

  // The library makes its connection again after some failures: a cut must
  // reach the one in use.
  void Refresh() const {
    if (http_ != nullptr) watch_.UseSocket(cups_.httpGetFd(http_));
  }
  // True when the scheduler has closed or reset the connection.
  bool Closed() const {
    const int fd = http_ != nullptr ? cups_.httpGetFd(http_) : -1;
    if (fd < 0) return true;
    char byte;
    const ssize_t n = ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
  }

 private:
  const CupsLibrary& cups_;
  RequestWatch& watch_;
  http_t* http_ = nullptr;
};

// Why the last request failed. The library reports a wait it gave up, or a
// connection that went, as whatever it then lacked ("No default destination",
// "Success"), and an HTTP status that turned a request away as whatever the
// next step missed, all of which would name the wrong cause.
PrintResult Failure(const Submission& submission, const Connection* connection) {
  if (submission.Watch->Stopped()) return Refusal(PrintReason::Interruption);
  if (submission.Watch->TimedOut())
    return Refusal(PrintReason::NoAnswerInTime, {DeadlineText(submission.Settings.Deadline)});
  const CupsLibrary& cups = submission.Cups;
  const ipp_status_t status = cups.cupsLastError();
  const http_status_t answer =
      connection != nullptr && connection->Get() != nullptr ? cups.httpGetStatus(connection->Get()) : HTTP_STATUS_ERROR;
  if (answer == HTTP_STATUS_UNAUTHORIZED || status == IPP_STATUS_ERROR_NOT_AUTHENTICATED ||
      status == IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED)
    return Refusal(PrintReason::WantsPassword);
  // The library answers a demand for encryption by upgrading the connection
  // (as cupsEncryption allows); this is what is left when that failed.
  if (answer == HTTP_STATUS_UPGRADE_REQUIRED || status == IPP_STATUS_ERROR_CUPS_UPGRADE_REQUIRED ||
      status == IPP_STATUS_ERROR_CUPS_PKI)
    return Refusal(PrintReason::WantsEncryption);
  if (answer >= HTTP_STATUS_BAD_REQUEST) {
    const char* text = cups.httpStatus(answer);
    return Refusal(PrintReason::RefusedWithStatus, {std::to_string(answer) + " " + (text != nullptr ? text : "")});
  }
  if (connection != nullptr && connection->Closed()) return Refusal(PrintReason::ConnectionClosed);
  const char* said = cups.cupsLastErrorString();
  const bool words = said != nullptr && *said != '\0';
  if (!Succeeded(status) && answer == HTTP_STATUS_OK) {
    // An answer that came, with a status but no words of the scheduler's own:
    // the library gives the status's name, which alone says nothing of whom.
    const char* name = cups.ippErrorString(status);
    if (name != nullptr && (status == IPP_STATUS_ERROR_INTERNAL || !words || std::strcmp(said, name) == 0))
      return Refusal(PrintReason::RefusedWithStatus, {name});
  }
  // The library's own failures of the line are "internal errors" too.
  if (status == IPP_STATUS_ERROR_INTERNAL) return Refusal(PrintReason::ConnectionClosed);
  if (!Succeeded(status) && words) return Refusal(PrintReason::PrintSystemSaid, {said});
  return Refusal(PrintReason::NotTaken);
}

// A step that failed on the connection ends the submission with its reason.
PrintResult Failure(const Submission& submission, const Connection& connection) {
  connection.Refresh();
  return Failure(submission, &connection);
}

// Why no connection could be made.
PrintResult NotConnected(const Submission& submission) {
  const char* said = submission.Cups.cupsLastErrorString();
  if (submission.Watch->GoOn() && said != nullptr && *said != '\0') return Refusal(PrintReason::Unreachable, {said});
  return Failure(submission, nullptr);
}

struct DestsFree {
  const CupsLibrary* Cups;
  void operator()(cups_dest_t* dest) const { Cups->cupsFreeDests(1, dest); }
};
struct DestInfoFree {
  const CupsLibrary* Cups;
  void operator()(cups_dinfo_t* info) const { Cups->cupsFreeDestInfo(info); }
};

// A destination as the job's requests take it: its name and options, and what
// the scheduler says it supports.
struct Destination {
  std::unique_ptr<cups_dest_t, DestsFree> Dest;
  std::unique_ptr<cups_dinfo_t, DestInfoFree> Info;
};

// "name/instance" as lp takes it.
std::pair<std::string, std::string> SplitDestination(const std::string& destination) {
  const size_t slash = destination.find('/');
  if (slash == std::string::npos) return {destination, ""};
  return {destination.substr(0, slash), destination.substr(slash + 1)};
}

const char* OrNull(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

// Settles the job an earlier submission left before this one makes another.
// Nothing when this submission goes on; else its result: the failure, or
// Accepted when that job went through after all with this same report.
std::optional<PrintResult> SettleEarlierJob(Submission& submission, const Connection& connection) {
  const std::optional<PendingPrintJob> earlier = submission.Pending();
  if (!earlier) return std::nullopt;
  const std::optional<JobOutcome> outcome = SettleJob(submission.Cups, connection.Get(), earlier->Job);
  if (!outcome || !submission.Watch->GoOn()) return Failure(submission, connection);
  submission.SetPending(std::nullopt);
  if (*outcome == JobOutcome::Printed && earlier->Document == submission.Document) {
    submission.SetCounted(earlier->Job);
    return earlier->SentWhole ? PrintResult::AcceptedWith(ReasonText(PrintReason::PrintedEarlier))
                              : PrintResult::Accepted();
  }
  return std::nullopt;
}

// The destination named in the settings, or else the default as lp finds it.
std::optional<Destination> OpenDestination(const Submission& submission, const Connection& connection) {
  const CupsLibrary& cups = submission.Cups;
  const auto [name, instance] = SplitDestination(submission.Settings.Destination);
  Destination destination;
  destination.Dest = {cups.cupsGetNamedDest(connection.Get(), OrNull(name), OrNull(instance)), {&cups}};
  if (!destination.Dest || !submission.Watch->GoOn()) return std::nullopt;
  destination.Info = {cups.cupsCopyDestInfo(connection.Get(), destination.Dest.get()), {&cups}};
  if (!destination.Info || !submission.Watch->GoOn()) return std::nullopt;
  return destination;
}

// A job made once its submission was given up: the caller may already have
// gone on to another try that does not know of it, so it is cancelled at once,
// on a line of its own (the watch has cut the last one), within a short time
// of its own.
void CancelAbandonedJob(Submission& submission, const JobIdentity& job) {
  Submission cleanup(submission.Cups, submission.Settings, "", std::nullopt,
                     std::make_shared<RequestWatch>(SubmissionClock::now() + kSettleAtEnd));
  const Connection connection(cleanup);
  if (connection.Get() != nullptr && CancelJob(submission.Cups, connection.Get(), job.Id))
    submission.SetPending(std::nullopt);
}

// Creates the job, with a uuid of our own so that a job whose answer is lost
// can still be found, and asks it at once for what tells it from a job the
// scheduler may later give the same number. The job is pending from before it
// is made: whatever becomes of an answer, it is looked for. A submission given
// up makes no job.
std::optional<JobIdentity> CreateJob(Submission& submission, const Connection& connection,
                                     const Destination& destination) {
  const CupsLibrary& cups = submission.Cups;
  if (!submission.Watch->GoOn()) return std::nullopt;
  JobIdentity job{0, NewJobUuid(), kJobTitle, 0};
  submission.SetPending(PendingPrintJob{job, submission.Document});
  cups_option_t* options = nullptr;
  const int count = cups.cupsAddOption("job-uuid", job.Uuid.c_str(), 0, &options);
  int id = 0;
  const ipp_status_t status = cups.cupsCreateDestJob(connection.Get(), destination.Dest.get(), destination.Info.get(),
                                                     &id, kJobTitle, count, options);
  cups.cupsFreeOptions(count, options);
  if (!Succeeded(status) || id <= 0) return std::nullopt;
  job.Id = id;
  submission.SetPending(PendingPrintJob{job, submission.Document});
  if (!submission.Watch->GoOn()) {
    CancelAbandonedJob(submission, job);
    return std::nullopt;
  }
  const JobLookup made = AskJob(cups, connection.Get(), job.Id);
  if (!made.Answered || !made.Job || !submission.Watch->GoOn()) return std::nullopt;
  job = IdentityOf(*made.Job, job.Uuid);
  submission.SetPending(PendingPrintJob{job, submission.Document});
  return job;
}

// Sends the report as the job's one document. Nothing when it could not be
// sent whole; else the scheduler's answer to its end, kept for the job's
// confirmation, which is asked for either way.
std::optional<PrintResult> SendDocument(const Submission& submission, const Connection& connection,
                                        const Destination& destination, const JobIdentity& job) {
  const CupsLibrary& cups = submission.Cups;
  const RequestWatch& watch = *submission.Watch;
  http_t* http = connection.Get();
  if (!watch.GoOn()) return std::nullopt;
  if (cups.cupsStartDestDocument(http, destination.Dest.get(), destination.Info.get(), job.Id, kJobTitle,
                                 CUPS_FORMAT_TEXT, 0, nullptr, 1) != HTTP_STATUS_CONTINUE ||
      !watch.GoOn())
    return std::nullopt;
  // A document cut short is never finished: closing the connection without
  // its end leaves the scheduler nothing to print.
  if (cups.cupsWriteRequestData(http, submission.Document.data(), submission.Document.size()) != HTTP_STATUS_CONTINUE ||
      !watch.GoOn())
    return std::nullopt;
  const ipp_status_t finished = cups.cupsFinishDestDocument(http, destination.Dest.get(), destination.Info.get());
  PrintResult answer = Succeeded(finished) ? PrintResult::Accepted() : Failure(submission, &connection);
  if (!watch.GoOn()) return std::nullopt;
  return answer;
}

// Printed means confirmed: the library says the document is done also when
// the connection went before its answer came, so the job itself is asked, on
// a new connection if this one went. `sent` is the scheduler's answer to the
// document, the reason given when the job is not printed.
PrintResult ConfirmJob(Submission& submission, const Connection& connection, const JobIdentity& job,
                       const PrintResult& sent) {
  JobLookup confirmed = FindJob(submission.Cups, connection.Get(), job);
  if (!confirmed.Answered && submission.Watch->GoOn()) {
    const Connection again(submission);
    if (again.Get() != nullptr) confirmed = FindJob(submission.Cups, again.Get(), job);
  }
  if (!confirmed.Answered) {
    // The library said the document was done, which it says too when the line
    // went before the answer: whether it printed is for the next try to ask.
    if (!sent.Taken || !submission.Watch->GoOn()) return Failure(submission, connection);
    submission.SetPending(PendingPrintJob{job, submission.Document, true});
    return Refusal(PrintReason::AnswerLost);
  }
  if (confirmed.Job && OutcomeOf(*confirmed.Job) == JobOutcome::Printed) {
    submission.SetPending(std::nullopt);
    submission.SetCounted(job);
    return PrintResult::Accepted();
  }
  return !sent.Taken ? sent : Refusal(NotPrintedReason(confirmed.Job));
}

// The submission's steps, in order, as lp takes them.
PrintResult RunSubmission(Submission& submission) {
  const Connection connection(submission);
  if (connection.Get() == nullptr) return NotConnected(submission);
  if (std::optional<PrintResult> settled = SettleEarlierJob(submission, connection)) return std::move(*settled);
  const std::optional<Destination> destination = OpenDestination(submission, connection);
  if (!destination) return Failure(submission, connection);
  const std::optional<JobIdentity> job = CreateJob(submission, connection, *destination);
  if (!job) return Failure(submission, connection);
  const std::optional<PrintResult> sent = SendDocument(submission, connection, *destination, *job);
  if (!sent) return Failure(submission, connection);
  return ConfirmJob(submission, connection, *job, *sent);
}

// The submission, and after a failure, the job it left dropped at once while
// the scheduler still answers, on a connection of its own, as the last one
// may be in any state.
void SubmitAndSettle(Submission& submission) {
  PrintResult result = RunSubmission(submission);
  const std::optional<PendingPrintJob> left = submission.Pending();
  if (!result.Taken && left && submission.Watch->GoOn()) {
    const Connection connection(submission);
    if (connection.Get() != nullptr) {
      const std::optional<JobOutcome> outcome = SettleJob(submission.Cups, connection.Get(), left->Job);
      if (outcome == JobOutcome::Printed && left->Document == submission.Document) {
        submission.SetCounted(left->Job);
        result = PrintResult::Accepted();
      }
      if (outcome) submission.SetPending(std::nullopt);
    }
  }
  submission.SetResult(std::move(result));
}

}  // namespace

Spooler::Spooler(PrintSettings settings, Interrupted interrupted)
    : settings_(std::move(settings)), interrupted_(std::move(interrupted)) {}

Spooler::~Spooler() {
  if (!pending_) return;
  const CupsLoad load = LoadCups(settings_.Library);
  if (load.Library == nullptr) return;
  // Past any signal: this only asks the scheduler, briefly, to drop the job.
  auto watch = std::make_shared<RequestWatch>(SubmissionClock::now() + kSettleAtEnd);
  auto submission = std::make_shared<Submission>(*load.Library, settings_, "", pending_, watch);
  RunWatched(watch, {}, [submission] {
    const Connection connection(*submission);
    if (connection.Get() != nullptr) SettleJob(submission->Cups, connection.Get(), submission->Pending()->Job);
  });
}

PrintResult Spooler::Submit(const std::vector<std::string>& lines) {
  const LineEnds ends = settings_.PrintTo.empty() ? LineEnds::CrLf : LineEnds::Lf;
  return SubmitDocument(EncodeJob(lines, settings_.Charset, ends));
}

PrintResult Spooler::SubmitDocument(const std::string& document) {
  if (!settings_.PrintTo.empty()) return SubmitToFile(document);
  // The scheduler refuses a document without data; a job with nothing in it is
  // printed by doing nothing, and refusing it would ask for the printer forever.
  if (document.empty()) return PrintResult::Accepted();
  return SubmitToCups(document);
}

PrintResult Spooler::SubmitToFile(const std::string& document) {
  const FilePart earlier = part_written_ && part_written_->Document == document ? part_written_->Part : FilePart{};
  const AppendOutcome outcome = AppendToFile(settings_.PrintTo, document, earlier, settings_.Deadline, interrupted_);
  part_written_.reset();
  if (!outcome.Result.Taken && outcome.Part.Taken > 0) part_written_ = PartReport{document, outcome.Part};
  return outcome.Result;
}

PrintResult Spooler::SubmitToCups(const std::string& document) {
  auto watch = std::make_shared<RequestWatch>(SubmissionClock::now() + settings_.Deadline);
  if (interrupted_ && interrupted_()) return Refusal(PrintReason::Interruption);
  const CupsLoad load = LoadCups(settings_.Library);
  if (load.Library == nullptr) return PrintResult::Refused(load.Problem);
  auto submission = std::make_shared<Submission>(*load.Library, settings_, document, pending_, watch);
  const Watched watched = RunWatched(watch, interrupted_, [submission] { SubmitAndSettle(*submission); });
  if (watched == Watched::NoThread) return Refusal(PrintReason::NoThread);
  pending_ = submission->Pending();
  if (watched == Watched::LeftRunning)
    return watch->Stopped() ? Refusal(PrintReason::Interruption)
                            : Refusal(PrintReason::NoAnswerInTime, {DeadlineText(settings_.Deadline)});
  PrintResult result = submission->Result();
  if (const std::optional<JobIdentity> counted = submission->Counted(); result.Taken && counted)
    follow_.Add(*load.Library, *counted);
  return result;
}

void InterruptHandOver() noexcept { StopRequestsInProgress(); }

}  // namespace quorven
