// Handing the report to CUPS: a fresh connection for each hand-over, on a
// thread the calling thread watches, and a report counted as printed only once
// the scheduler says that its job holds all of it.
#include "printing/spooler.h"

#include <sys/socket.h>

#include <cerrno>
#include <memory>
#include <mutex>
#include <utility>

#include "printing/print_reasons.h"
#include "printing/report_file.h"
#include "printing/watched_talk.h"

namespace quorven {
namespace {

constexpr const char* kJobTitle = "QUORVEN purchases";
// What settling a left-over job may add to the end of the run.
constexpr std::chrono::milliseconds kSettleAtEnd{200};

bool Succeeded(ipp_status_t status) { return status <= IPP_STATUS_OK_EVENTS_COMPLETE; }

// One hand-over to CUPS: everything its talking thread works on is its own,
// so that the watching thread may leave it behind.
struct CupsTalk {
  CupsTalk(const CupsLibrary& cups, PrintSettings settings, std::string bytes, std::optional<PendingPrintJob> pending,
           std::shared_ptr<HandOverWatch> watch)
      : Cups(cups),
        Settings(std::move(settings)),
        Bytes(std::move(bytes)),
        Watch(std::move(watch)),
        pending_(std::move(pending)) {}

  const CupsLibrary& Cups;  // loaded for the rest of the process
  const PrintSettings Settings;
  const std::string Bytes;
  const std::shared_ptr<HandOverWatch> Watch;

  // Read by the watching thread, also while the talk goes on.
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

 private:
  std::mutex mutex_;
  std::optional<PendingPrintJob> pending_;
  PrintResult result_ = Refusal(PrintReason::NotTaken);
};

int KeepWaiting(http_t*, void* watch) { return static_cast<HandOverWatch*>(watch)->GoOn() ? 1 : 0; }

// One connection to the scheduler, which the watch cuts when it ends the talk.
class Line {
 public:
  explicit Line(const CupsTalk& talk) : cups_(talk.Cups), watch_(*talk.Watch) {
    const int left = watch_.MillisecondsLeft();
    if (left <= 0) return;
    http_ = cups_.httpConnect2(cups_.cupsServer(), cups_.ippPort(), nullptr, AF_UNSPEC, cups_.cupsEncryption(), 1, left,
                               watch_.ConnectCancel());
    if (http_ == nullptr) return;
    // Every wait of the library may last the whole deadline: the watch ends
    // it, by cutting the line, at the deadline or for a signal. The library's
    // read of an answer's body gives up after one such wait without asking
    // the callback, so a shorter one would fail a slow answer.
    const double whole = std::chrono::duration<double>(talk.Settings.Deadline).count();
    cups_.httpSetTimeout(http_, whole, KeepWaiting, &watch_);
    Refresh();
  }
  Line(const Line&) = delete;
  Line& operator=(const Line&) = delete;
  ~Line() {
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
  // True when the scheduler has closed or reset the line.
  bool Closed() const {
    const int fd = http_ != nullptr ? cups_.httpGetFd(http_) : -1;
    if (fd < 0) return true;
    char byte;
    const ssize_t n = ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
  }

 private:
  const CupsLibrary& cups_;
  HandOverWatch& watch_;
  http_t* http_ = nullptr;
};

struct DestsFree {
  const CupsLibrary* Cups;
  void operator()(cups_dest_t* dest) const { Cups->cupsFreeDests(1, dest); }
};
struct DestInfoFree {
  const CupsLibrary* Cups;
  void operator()(cups_dinfo_t* info) const { Cups->cupsFreeDestInfo(info); }
};

// Why the last call failed. The library reports a wait it gave up, or a line
// that went, as whatever it then lacked ("No default destination",
// "Success"), which would name the wrong cause.
PrintResult Reason(const CupsTalk& talk, const Line* line) {
  if (talk.Watch->Stopped()) return Refusal(PrintReason::Interruption);
  if (talk.Watch->TimedOut()) return Refusal(PrintReason::NoAnswerInTime, {DeadlineText(talk.Settings.Deadline)});
  if (line != nullptr && line->Closed()) return Refusal(PrintReason::ConnectionClosed);
  const ipp_status_t status = talk.Cups.cupsLastError();
  if (status == IPP_STATUS_ERROR_INTERNAL) return Refusal(PrintReason::ConnectionClosed);
  const char* said = talk.Cups.cupsLastErrorString();
  if (!Succeeded(status) && said != nullptr && *said != '\0') return Refusal(PrintReason::PrintSystemSaid, {said});
  return Refusal(PrintReason::NotTaken);
}

// "name/instance" as lp takes it.
std::pair<std::string, std::string> SplitDestination(const std::string& destination) {
  const size_t slash = destination.find('/');
  if (slash == std::string::npos) return {destination, ""};
  return {destination.substr(0, slash), destination.substr(slash + 1)};
}

const char* OrNull(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

// Creates the job with a uuid of our own, so that a job whose answer is lost
// can still be found. Its number, or 0.
int CreateJob(const CupsTalk& talk, http_t* http, cups_dest_t* dest, cups_dinfo_t* info, const std::string& uuid) {
  const CupsLibrary& cups = talk.Cups;
  cups_option_t* options = nullptr;
  const int count = cups.cupsAddOption("job-uuid", uuid.c_str(), 0, &options);
  int id = 0;
  const ipp_status_t status = cups.cupsCreateDestJob(http, dest, info, &id, kJobTitle, count, options);
  cups.cupsFreeOptions(count, options);
  return Succeeded(status) && id > 0 ? id : 0;
}

// The hand-over's requests, in order: the earlier job settled, the
// destination, the job made and identified, the document sent, and the job
// asked again whether it holds the whole report.
PrintResult Talk(CupsTalk& talk) {
  const CupsLibrary& cups = talk.Cups;
  const HandOverWatch& watch = *talk.Watch;
  const Line line(talk);
  http_t* http = line.Get();
  if (http == nullptr) {
    const char* said = cups.cupsLastErrorString();
    if (watch.GoOn() && said != nullptr && *said != '\0') return Refusal(PrintReason::Unreachable, {said});
    return Reason(talk, nullptr);
  }
  const auto refused = [&] {
    line.Refresh();
    return Reason(talk, &line);
  };

  if (const std::optional<PendingPrintJob> earlier = talk.Pending()) {
    const std::optional<JobOutcome> outcome = SettleJob(cups, http, earlier->Job);
    if (!outcome || !watch.GoOn()) return refused();
    talk.SetPending(std::nullopt);
    // The last hand-over went through after all: this report is printed.
    if (*outcome == JobOutcome::Printed && earlier->Bytes == talk.Bytes) return PrintResult::Accepted();
  }

  const auto [name, instance] = SplitDestination(talk.Settings.Destination);
  const std::unique_ptr<cups_dest_t, DestsFree> dest(cups.cupsGetNamedDest(http, OrNull(name), OrNull(instance)),
                                                     {&cups});
  if (!dest || !watch.GoOn()) return refused();
  const std::unique_ptr<cups_dinfo_t, DestInfoFree> info(cups.cupsCopyDestInfo(http, dest.get()), {&cups});
  if (!info || !watch.GoOn()) return refused();

  // Ours before it is made: whatever becomes of the answer, the job is looked for.
  PendingPrintJob job{{0, NewJobUuid(), kJobTitle, 0}, talk.Bytes};
  talk.SetPending(job);
  job.Job.Id = CreateJob(talk, http, dest.get(), info.get(), job.Job.Uuid);
  if (job.Job.Id == 0) return refused();
  talk.SetPending(job);
  // What tells it from a job the scheduler may later give the same number.
  const JobLookup made = AskJob(cups, http, job.Job.Id);
  if (!made.Answered || !made.Job || !watch.GoOn()) return refused();
  job.Job = IdentityOf(*made.Job, job.Job.Uuid);
  talk.SetPending(job);

  if (cups.cupsStartDestDocument(http, dest.get(), info.get(), job.Job.Id, kJobTitle, CUPS_FORMAT_TEXT, 0, nullptr,
                                 1) != HTTP_STATUS_CONTINUE ||
      !watch.GoOn())
    return refused();
  // A document cut short is never finished: closing the line without its end
  // leaves the scheduler nothing to print.
  if (cups.cupsWriteRequestData(http, talk.Bytes.data(), talk.Bytes.size()) != HTTP_STATUS_CONTINUE || !watch.GoOn())
    return refused();
  const ipp_status_t finished = cups.cupsFinishDestDocument(http, dest.get(), info.get());
  const PrintResult closed = Succeeded(finished) ? PrintResult::Accepted() : Reason(talk, &line);
  if (!watch.GoOn()) return refused();

  // Printed means confirmed: the library says the document is done also when
  // the line went before its answer came, so the job itself is asked, on a new
  // line if this one went.
  JobLookup confirmed = FindJob(cups, http, job.Job);
  if (!confirmed.Answered && watch.GoOn()) {
    const Line again(talk);
    if (again.Get() != nullptr) confirmed = FindJob(cups, again.Get(), job.Job);
  }
  if (!confirmed.Answered) return refused();
  if (confirmed.Job && OutcomeOf(*confirmed.Job) == JobOutcome::Printed) {
    talk.SetPending(std::nullopt);
    return PrintResult::Accepted();
  }
  return !closed.Taken ? closed : Refusal(NotPrintedReason(confirmed.Job));
}

// The talk, and after a failure, the job it left dropped at once while the
// scheduler still answers, on a line of its own, as the last one may be in
// any state.
void TalkAndSettle(CupsTalk& talk) {
  PrintResult result = Talk(talk);
  const std::optional<PendingPrintJob> left = talk.Pending();
  if (!result.Taken && left && talk.Watch->GoOn()) {
    const Line line(talk);
    if (line.Get() != nullptr) {
      const std::optional<JobOutcome> outcome = SettleJob(talk.Cups, line.Get(), left->Job);
      if (outcome == JobOutcome::Printed && left->Bytes == talk.Bytes) result = PrintResult::Accepted();
      if (outcome) talk.SetPending(std::nullopt);
    }
  }
  talk.SetResult(std::move(result));
}

}  // namespace

Spooler::Spooler(PrintSettings settings, Interrupted interrupted)
    : settings_(std::move(settings)), interrupted_(std::move(interrupted)) {}

Spooler::~Spooler() {
  if (!pending_) return;
  const CupsLoad load = LoadCups(settings_.Library);
  if (load.Library == nullptr) return;
  // Past any signal: this only asks the scheduler, briefly, to drop the job.
  auto watch = std::make_shared<HandOverWatch>(HandOverClock::now() + kSettleAtEnd);
  auto talk = std::make_shared<CupsTalk>(*load.Library, settings_, "", pending_, watch);
  RunWatched(watch, {}, [talk] {
    const Line line(*talk);
    if (line.Get() != nullptr) SettleJob(talk->Cups, line.Get(), talk->Pending()->Job);
  });
}

PrintResult Spooler::Submit(const std::vector<std::string>& lines) {
  const LineEnds ends = settings_.PrintTo.empty() ? LineEnds::CrLf : LineEnds::Lf;
  return HandOver(EncodeJob(lines, settings_.Charset, ends));
}

PrintResult Spooler::HandOver(const std::string& bytes) {
  if (!settings_.PrintTo.empty()) return HandOverToFile(bytes);
  // The scheduler refuses a document without data; a job with nothing in it is
  // printed by doing nothing, and refusing it would ask for the printer forever.
  if (bytes.empty()) return PrintResult::Accepted();
  return HandOverToCups(bytes);
}

PrintResult Spooler::HandOverToFile(const std::string& bytes) {
  const size_t taken = part_written_ && part_written_->Bytes == bytes ? part_written_->Taken : 0;
  const AppendOutcome outcome = AppendToFile(settings_.PrintTo, bytes, taken, settings_.Deadline, interrupted_);
  part_written_.reset();
  if (!outcome.Result.Taken && outcome.Taken > 0) part_written_ = PartReport{bytes, outcome.Taken};
  return outcome.Result;
}

PrintResult Spooler::HandOverToCups(const std::string& bytes) {
  auto watch = std::make_shared<HandOverWatch>(HandOverClock::now() + settings_.Deadline);
  if (interrupted_ && interrupted_()) return Refusal(PrintReason::Interruption);
  const CupsLoad load = LoadCups(settings_.Library);
  if (load.Library == nullptr) return PrintResult::Refused(load.Problem);
  auto talk = std::make_shared<CupsTalk>(*load.Library, settings_, bytes, pending_, watch);
  const Watched watched = RunWatched(watch, interrupted_, [talk] { TalkAndSettle(*talk); });
  if (watched == Watched::NoThread) return Refusal(PrintReason::NoThread);
  pending_ = talk->Pending();
  if (watched == Watched::LeftRunning)
    return watch->Stopped() ? Refusal(PrintReason::Interruption)
                            : Refusal(PrintReason::NoAnswerInTime, {DeadlineText(settings_.Deadline)});
  return talk->Result();
}

void InterruptHandOver() noexcept { StopTalkInProgress(); }

}  // namespace quorven
