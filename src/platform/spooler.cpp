// Handing the report to CUPS: a fresh connection for each hand-over, and every
// wait of the library bounded by the deadline through its timeout callback.
#include "platform/spooler.h"

#include <cups/cups.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>

#include <atomic>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/report_file.h"

namespace quorven {
namespace {

constexpr const char* kJobTitle = "QUORVEN purchases";
// How often the library's waits stop to look at the deadline and for a signal.
constexpr double kWaitSlice = 0.1;
// What settling a left-over job may add to the end of the run.
constexpr std::chrono::milliseconds kSettleAtEnd{300};

// The socket of the hand-over in progress, for InterruptHandOver; -1 when none.
std::atomic<int> g_socket{-1};
// Read by the library's connect loop, which gives up once it is set.
int g_connect_cancel = 0;

bool Succeeded(ipp_status_t status) { return status <= IPP_STATUS_OK_EVENTS_COMPLETE; }

// True when the library's last error says something: a call failed and it told why.
bool Failed(const char* said) { return !Succeeded(cupsLastError()) && said != nullptr && *said != '\0'; }

// The deadline and the interruption test, as the library's timeout callback
// consults them. Once either has ended the hand-over, it stays ended.
struct Watch {
  HandOverClock::time_point End;
  const Interrupted* Stop = nullptr;
  bool TimedOut = false;
  bool Stopped = false;

  // The library gave up a wait: whatever a call then returned, its answer never came.
  bool GaveUp() const { return TimedOut || Stopped; }
  bool GoOn() {
    if (TimedOut || Stopped) return false;
    if (Stop != nullptr && *Stop && (*Stop)())
      Stopped = true;
    else if (HandOverClock::now() >= End)
      TimedOut = true;
    return !TimedOut && !Stopped;
  }
  int MillisecondsLeft() const {
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(End - HandOverClock::now()).count());
  }
};

int KeepWaiting(http_t*, void* watch) { return static_cast<Watch*>(watch)->GoOn() ? 1 : 0; }

// One connection to the scheduler, known to InterruptHandOver while it is open.
class Connection {
 public:
  explicit Connection(Watch& watch) {
    const int left = watch.MillisecondsLeft();
    if (left <= 0) return;
    http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, left, &g_connect_cancel);
    if (http_ == nullptr) return;
    httpSetTimeout(http_, kWaitSlice, KeepWaiting, &watch);
    g_socket = httpGetFd(http_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() {
    if (http_ == nullptr) return;
    g_socket = -1;
    httpClose(http_);
  }
  http_t* Get() const { return http_; }

 private:
  http_t* http_ = nullptr;
};

struct DestsFree {
  void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
struct DestInfoFree {
  void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};

std::string Reason(const Watch& watch, std::chrono::milliseconds deadline) {
  // The library reports a wait it gave up as whatever it then lacked ("No
  // default destination"), which would name the wrong cause.
  if (watch.TimedOut || watch.MillisecondsLeft() <= 0)
    return "The print system did not answer within " + DeadlineText(deadline) + ".";
  if (watch.Stopped) return "Printing was interrupted.";
  if (const char* said = cupsLastErrorString(); Failed(said)) return said;
  return "The print system did not take the report.";
}

// A request about one job, by its URI: the job is on the scheduler that
// created it, whatever became of its queue.
ipp_t* JobRequest(ipp_op_t operation, int id) {
  ipp_t* request = ippNewRequest(operation);
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/jobs/%d", id);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  return request;
}

std::optional<int> JobState(http_t* http, int id) {
  ipp_t* request = JobRequest(IPP_OP_GET_JOB_ATTRIBUTES, id);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "job-state");
  ipp_t* response = cupsDoRequest(http, request, "/");
  std::optional<int> state;
  if (ipp_attribute_t* found = ippFindAttribute(response, "job-state", IPP_TAG_ENUM)) state = ippGetInteger(found, 0);
  ippDelete(response);
  return state;
}

bool CancelJob(http_t* http, int id) {
  ippDelete(cupsDoRequest(http, JobRequest(IPP_OP_CANCEL_JOB, id), "/jobs/"));
  return Succeeded(cupsLastError());
}

enum class Earlier {
  Gone,     // cancelled, aborted or never there: it prints nothing
  Printed,  // complete, so it prints or has printed
  Unknown,  // the scheduler did not say
};

// What became of a job whose hand-over did not complete; one still waiting
// for its document is cancelled.
Earlier Settle(http_t* http, const PendingPrintJob& job) {
  const std::optional<int> state = JobState(http, job.Id);
  if (!state) return cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND ? Earlier::Gone : Earlier::Unknown;
  switch (*state) {
    case IPP_JSTATE_HELD:
      return CancelJob(http, job.Id) ? Earlier::Gone : Earlier::Unknown;
    case IPP_JSTATE_CANCELED:
    case IPP_JSTATE_ABORTED:
      return Earlier::Gone;
    default:
      return Earlier::Printed;
  }
}

// "name/instance" as lp takes it.
std::pair<std::string, std::string> SplitDestination(const std::string& destination) {
  const size_t slash = destination.find('/');
  if (slash == std::string::npos) return {destination, ""};
  return {destination.substr(0, slash), destination.substr(slash + 1)};
}

const char* OrNull(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

// Every call into the library runs on a thread of its own while the calling
// thread sleeps until it ends: a program asleep in poll is taken for one
// waiting for a key, by whoever watches it and by the tests, and each thread
// starts with the library's state fresh (the server it reads from the
// environment, its last error). Signals stay with the calling thread, whose
// handlers cut a hand-over short through InterruptHandOver.
template <class Work>
void OnAThreadOfItsOwn(Work work) {
  sigset_t all, saved;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &saved);
  try {
    std::thread worker(work);
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    worker.join();
  } catch (const std::system_error&) {
    // No thread to be had: the work runs here, bounded all the same.
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    work();
  }
}

}  // namespace

Spooler::Spooler(PrintSettings settings, Interrupted interrupted)
    : settings_(std::move(settings)), interrupted_(std::move(interrupted)) {}

Spooler::~Spooler() {
  if (!pending_) return;
  // Past any signal: this only asks the scheduler, briefly, to drop the job.
  OnAThreadOfItsOwn([&] {
    g_connect_cancel = 0;
    Watch watch{HandOverClock::now() + kSettleAtEnd};
    const Connection connection(watch);
    if (connection.Get() != nullptr) Settle(connection.Get(), *pending_);
  });
}

PrintResult Spooler::Submit(const std::vector<std::string>& lines) {
  const LineEnds ends = settings_.PrintTo.empty() ? LineEnds::CrLf : LineEnds::Lf;
  const std::string bytes = EncodeJob(lines, settings_.Charset, ends);
  PrintResult result;
  OnAThreadOfItsOwn([&] { result = HandOver(bytes); });
  return result;
}

PrintResult Spooler::HandOver(const std::string& bytes) {
  if (!settings_.PrintTo.empty()) return AppendToFile(settings_.PrintTo, bytes, settings_.Deadline, interrupted_);
  // The scheduler refuses a document without data; a job with nothing in it is
  // printed by doing nothing, and refusing it would ask for the printer forever.
  if (bytes.empty()) return PrintResult::Accepted();

  g_connect_cancel = 0;
  Watch watch{HandOverClock::now() + settings_.Deadline, &interrupted_};
  if (!watch.GoOn()) return PrintResult::Refused(Reason(watch, settings_.Deadline));
  const auto step = [&](HandOverStep done) {
    if (AfterStep) AfterStep(done);
    return watch.GoOn();
  };
  const auto refused = [&] { return PrintResult::Refused(Reason(watch, settings_.Deadline)); };

  PrintResult result = [&] {
    const Connection connection(watch);
    http_t* http = connection.Get();
    // The library's words alone ("Host is down") do not say what is down.
    if (http == nullptr && watch.GoOn() && Failed(cupsLastErrorString()))
      return PrintResult::Refused(std::string("Cannot reach the print system: ") + cupsLastErrorString());
    if (http == nullptr || !step(HandOverStep::Connected)) return refused();
    if (pending_) {
      const Earlier earlier = Settle(http, *pending_);
      if (earlier == Earlier::Unknown) return refused();
      const bool same = pending_->Bytes == bytes;
      pending_.reset();
      // The last hand-over went through after all: this report is printed.
      if (earlier == Earlier::Printed && same) return PrintResult::Accepted();
    }
    const auto [name, instance] = SplitDestination(settings_.Destination);
    const std::unique_ptr<cups_dest_t, DestsFree> dest(cupsGetNamedDest(http, OrNull(name), OrNull(instance)));
    if (!dest || !watch.GoOn()) return refused();
    const std::unique_ptr<cups_dinfo_t, DestInfoFree> info(cupsCopyDestInfo(http, dest.get()));
    if (!info || !watch.GoOn()) return refused();
    int id = 0;
    if (!Succeeded(cupsCreateDestJob(http, dest.get(), info.get(), &id, kJobTitle, 0, nullptr)) || id <= 0)
      return refused();
    pending_ = PendingPrintJob{id, bytes};
    if (!step(HandOverStep::JobCreated)) return refused();
    if (cupsStartDestDocument(http, dest.get(), info.get(), id, kJobTitle, CUPS_FORMAT_TEXT, 0, nullptr, 1) !=
            HTTP_STATUS_CONTINUE ||
        !step(HandOverStep::DocumentStarted))
      return refused();
    // A document cut short is never finished: closing the connection without
    // its end leaves the scheduler nothing to print.
    if (cupsWriteRequestData(http, bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE ||
        !step(HandOverStep::DocumentWritten))
      return refused();
    if (!Succeeded(cupsFinishDestDocument(http, dest.get(), info.get())) || watch.GaveUp()) return refused();
    pending_.reset();
    return PrintResult::Accepted();
  }();

  // A job left incomplete is dropped at once while the scheduler still answers,
  // on a connection of its own, as the last one may be in any state.
  if (!result.Taken && pending_ && !watch.Stopped && watch.MillisecondsLeft() > 0) {
    const Connection connection(watch);
    if (connection.Get() != nullptr) {
      const Earlier earlier = Settle(connection.Get(), *pending_);
      if (earlier == Earlier::Printed && pending_->Bytes == bytes) result = PrintResult::Accepted();
      if (earlier != Earlier::Unknown) pending_.reset();
    }
  }
  return result;
}

void InterruptHandOver() noexcept {
  *static_cast<volatile int*>(&g_connect_cancel) = 1;
  const int socket = g_socket.load();
  if (socket >= 0) ::shutdown(socket, SHUT_RDWR);
}

}  // namespace quorven
