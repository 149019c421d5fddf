// The private CUPS scheduler for tests: cupsd, its configuration, the raw queue
// and the socket printer that records jobs.
#include "printing/support/cups_scheduler.h"

#include <arpa/inet.h>
#include <cups/cups.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace quorven::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The CUPS administration tools and cupsd live in sbin, which an ordinary
// user's PATH often lacks.
std::string FindTool(const std::string& name) {
  // With PATH unset the list begins with a colon, so its first entry is empty and the loop skips
  // it. PATH comes before the sbin folders, so a tool found there wins.
  std::string folders = std::getenv("PATH") ? std::getenv("PATH") : "";
  folders += ":/usr/sbin:/sbin:/usr/local/sbin";
  std::stringstream list(folders);
  std::string folder;
  while (std::getline(list, folder, ':')) {
    if (folder.empty()) continue;
    const std::string candidate = folder + "/" + name;
    struct stat info {};
    // A folder can carry the execute bit too, so the candidate must also be a regular file; stat
    // follows links, so a link to a program counts.
    if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return "";
}

// A file that cannot be opened gives an empty string, so Log can quote logs that do not exist yet.
std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Keeps the end, where the latest log lines are: with a size of 2000, a text of 2500 bytes becomes
// "..." and its last 2000.
std::string Tail(const std::string& text, size_t size) {
  return text.size() <= size ? text : "..." + text.substr(text.size() - size);
}

// Starts `program` with `arguments` (argument 0 included), its output and
// errors appended to `output`, holding none of our other descriptors. The
// child is ended when the thread that started it goes, so a test that crashes
// leaves no scheduler behind.
pid_t Spawn(const std::string& program, const std::vector<std::string>& arguments, const std::string& output) {
  // execv wants writable, null-terminated strings, so argv points into these copies, which must
  // not change size afterwards. All of it is built before the fork, because the child of a process
  // with threads must not allocate memory.
  std::vector<std::string> copies = arguments;
  std::vector<char*> argv;
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);

  // O_CLOEXEC keeps these descriptors out of programs that other threads may start meanwhile. The
  // copies dup2 makes for the child do not carry the flag, so they outlive execv.
  const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  // O_APPEND lets each run add to the same file, as successive tools do with tools_output.
  const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (in < 0 || out < 0) {
    const int error = errno;
    if (in >= 0) ::close(in);
    if (out >= 0) ::close(out);
    throw std::runtime_error("cannot open " + output + ": " + std::strerror(error));
  }
  // Taken before the fork so that the child can tell whether its parent is still the same process.
  const pid_t parent = ::getpid();
  const pid_t child = ::fork();
  if (child == 0) {
    // Only async-signal-safe calls from here on: the test process has threads.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the parent went before prctl took effect, the death signal would never come; the child
    // then has another parent and ends here.
    if (::getppid() != parent) ::_exit(127);
    ::dup2(in, STDIN_FILENO);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(out, STDERR_FILENO);
    ::close_range(STDERR_FILENO + 1, ~0U, 0);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  // Saved at once, since the two closes below may overwrite the errno that fork left.
  const int error = errno;
  ::close(in);
  ::close(out);
  if (child < 0) throw std::runtime_error("cannot start " + program + ": " + std::strerror(error));
  return child;
}

// Waits for a child up to `limit`; its wait status, or nullopt if it still runs.
std::optional<int> WaitFor(pid_t child, std::chrono::milliseconds limit) {
  // A returned status means the child has been reaped: its pid may be used again by the system, so
  // the caller must not signal it or wait for it any more.
  const auto deadline = CupsScheduler::Clock::now() + limit;
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child) return status;
    if (done < 0 && errno != EINTR) return 0;
    // The deadline is tested after waitpid, so a limit of 0 still looks once; WaitForSocket uses
    // that as a plain check.
    if (CupsScheduler::Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(10ms);
  }
}

// The user and groups cupsd runs jobs as: it refuses root, so a root test uses
// the lp account; anyone else runs everything as themselves.
struct Account {
  std::string User, Group, SystemGroup;
};

// A gid without an entry in the group database is given as its number in text.
std::string GroupName(gid_t gid) {
  const group* entry = ::getgrgid(gid);
  return entry ? entry->gr_name : std::to_string(gid);
}

// For root, the job group is the primary group of the account found and the system group is that
// of gid 0; for anyone else both are the group the test runs with.
Account SchedulerAccount() {
  if (::getuid() == 0) {
    for (const char* name : {"lp", "nobody"}) {
      if (const passwd* entry = ::getpwnam(name)) return {name, GroupName(entry->pw_gid), GroupName(0)};
    }
    throw std::runtime_error("no lp or nobody account for cupsd to run jobs as");
  }
  const passwd* self = ::getpwuid(::getuid());
  const std::string user = self ? self->pw_name : std::to_string(::getuid());
  const std::string group_name = GroupName(::getgid());
  return {user, group_name, group_name};
}

// A TCP port of 127.0.0.1 free now, for cupsd to listen on.
int FreePort() {
  // The address keeps port 0, so bind lets the kernel choose a port and getsockname reads it back.
  // The probe is closed before returning, or cupsd could not bind the same port.
  const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  const bool found = probe >= 0 && ::bind(probe, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
                     ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size) == 0;
  if (probe >= 0) ::close(probe);
  if (!found) throw std::runtime_error(std::string("no free port on 127.0.0.1: ") + std::strerror(errno));
  return ntohs(address.sin_port);
}

// Under /tmp unless TMPDIR is short enough for a Unix socket path inside it.
std::string TemporaryBase() {
  // The error_code form reports an unusable TMPDIR without throwing, and /tmp is used instead.
  std::error_code error;
  const fs::path base = fs::temp_directory_path(error);
  // A Unix socket path on Linux has 108 bytes, the final null included. A base of 60,
  // "/quorven-cups-XXXXXX" with 20 and "/run/cups.sock" with 14 make 94, which fits; a longer
  // folder label or socket name uses up the rest.
  if (error || base.string().size() > 60) return "/tmp";
  return base.string();
}

}  // namespace

// A value of nullopt removes the variable for the scope, which differs from setting it to an empty
// string.
ScopedEnvironment::ScopedEnvironment(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)) {
  // The old value is kept before the variable changes; old_ stays empty only when the variable was
  // not set, so the destructor can tell "unset" from "set to nothing".
  if (const char* old = std::getenv(name_.c_str())) old_ = old;
  if (value)
    ::setenv(name_.c_str(), value->c_str(), 1);
  else
    ::unsetenv(name_.c_str());
}

// Scopes over the same variable must end in reverse order, or the value from before the first one
// does not come back.
ScopedEnvironment::~ScopedEnvironment() {
  if (old_)
    ::setenv(name_.c_str(), old_->c_str(), 1);
  else
    ::unsetenv(name_.c_str());
}

// mkdtemp writes the chosen letters over the X's in place, so the pattern must be a writable
// string; afterwards it holds the real path.
TemporaryFolder::TemporaryFolder(const std::string& label) {
  std::string pattern = TemporaryBase() + "/quorven-" + label + "-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot make a folder like " + pattern + ": " + std::strerror(errno));
  path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
  // With an error_code, remove_all does not throw for a file it cannot delete, which would end the
  // program inside a destructor.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

// An empty answer means that the listed tools were found; otherwise the text names the first one
// missing, and SetUp gives it as the reason to skip.
std::string CupsScheduler::Unavailable() {
  for (const char* tool : {"cupsd", "lpadmin", "cupsaccept", "cupsreject"}) {
    if (FindTool(tool).empty())
      return std::string("no CUPS scheduler here: ") + tool + " is not installed (Debian packages cups, cups-client)";
  }
  return "";
}

// The order matters: the configuration needs the socket path and port, cupsd needs the
// configuration, and lpadmin needs a listening cupsd and CUPS_SERVER pointing to it.
CupsScheduler::CupsScheduler(Options options) : options_(options) {
  // The tests talk to the scheduler through the CUPS library, which wants
  // SIGPIPE ignored; the spooler puts back whatever action it found.
  ::signal(SIGPIPE, SIG_IGN);
  try {
    folder_ = std::make_unique<TemporaryFolder>("cups");
    socket_ = Folder() + "/run/cups.sock";
    if (options_.PasswordForJobs) tcp_ = "127.0.0.1:" + std::to_string(FreePort());
    WriteConfiguration();
    StartScheduler();
    WaitForSocket();
    // Set before the first lpadmin runs, because the tools inherit this environment and find the
    // private scheduler through it.
    environment_.push_back(std::make_unique<ScopedEnvironment>("CUPS_SERVER", tcp_.empty() ? socket_ : tcp_));
    // Either would outrank the scheduler's default destination.
    environment_.push_back(std::make_unique<ScopedEnvironment>("LPDEST", std::nullopt));
    environment_.push_back(std::make_unique<ScopedEnvironment>("PRINTER", std::nullopt));
    // The queue has to exist before lpadmin can make it the default destination.
    AddQueue(kQueue);
    RunTool("lpadmin", {"-d", kQueue});
  } catch (...) {
    // The destructor does not run for an object whose constructor threw, so a cupsd already
    // started is ended here.
    Shutdown();
    throw;
  }
}

CupsScheduler::~CupsScheduler() { Shutdown(); }

// cupsd ends first, while the printers it sends to and the folder it writes in still exist; the
// folder goes last. Stop returns at once when there is no process, so this also serves a
// construction that got only part of the way.
void CupsScheduler::Shutdown() {
  Stop();
  printers_.clear();
  environment_.clear();
  folder_.reset();
}

void CupsScheduler::WriteConfiguration() const {
  const std::string& base = Folder();
  // cupsd runs its backends as another user when started by root, so they must
  // reach the spool and state folders.
  ::chmod(base.c_str(), 0755);
  // mkdir's mode is cut by the umask, for example 0777 to 0755 under 022, so chmod sets it again.
  // A folder that already exists counts as a failure: this runs once for each new base folder.
  for (const char* sub : {"spool", "cache", "log", "state", "run", "root"}) {
    const std::string path = base + "/" + sub;
    if (::mkdir(path.c_str(), 0777) != 0 || ::chmod(path.c_str(), 0777) != 0)
      throw std::runtime_error("cannot make " + path + ": " + std::strerror(errno));
  }
  std::ofstream server(base + "/cupsd.conf");
  server << "LogLevel warn\n"
         << "Listen " << socket_ << "\n";
  if (!tcp_.empty()) server << "Listen " << tcp_ << "\n";
  server << "Browsing No\n"
         << "WebInterface No\n"
         << "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
         << "<Policy default>\n";
  // Only the two operations that create a job ask for a password; the others, Send-Document among
  // them, fall under the open limit below.
  if (options_.PasswordForJobs)
    server << "  <Limit Create-Job Print-Job>\n    AuthType Basic\n    Require valid-user\n"
           << "    Order deny,allow\n  </Limit>\n";
  server << "  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
  const Account account = SchedulerAccount();
  std::ofstream files(base + "/cups-files.conf");
  files << "ServerRoot " << base << "/root\n"
        << "RequestRoot " << base << "/spool\n"
        << "CacheDir " << base << "/cache\n"
        << "StateDir " << base << "/state\n"
        << "TempDir " << base << "/spool\n"
        << "ErrorLog " << base << "/log/error_log\n"
        << "AccessLog " << base << "/log/access_log\n"
        << "PageLog " << base << "/log/page_log\n"
        << "User " << account.User << "\n"
        << "Group " << account.Group << "\n"
        << "SystemGroup " << account.SystemGroup << "\n";
  // Closed before the check, because a failed write of buffered text may show only at the flush;
  // cupsd must also find both files complete.
  server.close();
  files.close();
  if (!server || !files) throw std::runtime_error("cannot write the scheduler's configuration in " + base);
}

// With -f cupsd stays in the foreground, so the pid that Spawn returns remains the scheduler's own
// and can be signalled and waited for.
void CupsScheduler::StartScheduler() {
  const std::string cupsd = FindTool("cupsd");
  if (cupsd.empty()) throw std::runtime_error("cupsd is not installed");
  cupsd_ = Spawn(cupsd, {"cupsd", "-f", "-c", Folder() + "/cupsd.conf", "-s", Folder() + "/cups-files.conf"},
                 Folder() + "/log/cupsd_output");
}

void CupsScheduler::WaitForSocket() {
  const auto deadline = Clock::now() + 10s;
  for (;;) {
    struct stat info {};
    // The socket file is the sign of readiness, so a file left by a killed scheduler would end the
    // wait too early; RestartAfterCrash removes it first.
    if (::stat(socket_.c_str(), &info) == 0 && S_ISSOCK(info.st_mode)) return;
    // WaitFor has already reaped the ended process, so its pid is forgotten before the throw;
    // otherwise Stop could signal an unrelated process.
    if (WaitFor(cupsd_, 0ms)) {
      cupsd_ = -1;
      throw std::runtime_error("cupsd ended before it listened\n" + Log());
    }
    if (Clock::now() >= deadline) throw std::runtime_error("cupsd did not make " + socket_ + " in time\n" + Log());
    std::this_thread::sleep_for(5ms);
  }
}

// Once listen succeeds, the kernel queues connections, so a job sent before the thread reaches
// accept4 is not refused. The thread starts last, when the descriptor and port it belongs to are
// set.
SocketPrinter::SocketPrinter() {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t size = sizeof address;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(listener_, 8) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    const int error = errno;
    ::close(listener_);
    throw std::runtime_error(std::string("cannot listen on 127.0.0.1: ") + std::strerror(error));
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

SocketPrinter::~SocketPrinter() {
  // The thread is joined before the listener is closed, so Serve never polls a descriptor that is
  // gone.
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
  ::close(listener_);
}

// Every wait is a short poll, so the destructor's stop is seen within 100 ms.
void SocketPrinter::Serve() {
  // One connection is one job, and they are served one after another; up to 8 or so wait in the
  // listen queue meanwhile.
  while (!stopping_) {
    pollfd waiting{listener_, POLLIN, 0};
    if (::poll(&waiting, 1, 100) <= 0) continue;
    const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    std::string job;
    bool ended = false;
    while (!stopping_ && !ended) {
      pollfd reading{connection, POLLIN, 0};
      if (::poll(&reading, 1, 100) <= 0) continue;
      char buffer[65536];
      const ssize_t n = ::read(connection, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      // The end of the job is the other side closing its line. A read error ends it too, with the
      // bytes received so far.
      if (n <= 0) {
        ended = true;
      } else {
        job.append(buffer, static_cast<size_t>(n));
      }
    }
    ::close(connection);
    // Only a stop leaves the inner loop without an end, and the partial job is then discarded.
    if (!ended) break;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // A connection closed without sending a byte is recorded as well, as an empty job.
      jobs_.push_back(std::move(job));
    }
    arrived_.notify_all();
  }
}

std::vector<std::string> SocketPrinter::WaitForJobs(size_t count, std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  // The result of the wait is not reported: at the timeout the caller gets the jobs there are,
  // which may be fewer than count, and at other times there may be more.
  arrived_.wait_for(lock, timeout, [&] { return jobs_.size() >= count; });
  return jobs_;
}

std::vector<std::string> SocketPrinter::Jobs() const {
  // The result is a copy made under the lock, so the caller can read it while Serve adds more
  // jobs.
  std::lock_guard<std::mutex> lock(mutex_);
  return jobs_;
}

// The printer listens before lpadmin learns its port. Its entry in printers_ lets
// RestartAfterCrash make the queue again on the same port.
void CupsScheduler::AddQueue(const std::string& queue) {
  auto printer = std::make_unique<SocketPrinter>();
  // Read before the move below, which leaves printer null.
  const int port = printer->Port();
  printers_.push_back({queue, std::move(printer)});
  SetUpQueue(queue, port);
}

// Only the scheduler's queue goes; the entry in printers_ stays, so the jobs its printer recorded
// can still be read.
void CupsScheduler::RemoveQueue(const std::string& queue) { RunTool("lpadmin", {"-x", queue}); }

void CupsScheduler::SetUpQueue(const std::string& queue, int port) {
  // After -p, the option -E enables the queue and makes it accept jobs; the raw model passes
  // documents on without filtering.
  RunTool("lpadmin", {"-p", queue, "-E", "-v", "socket://127.0.0.1:" + std::to_string(port), "-m", "raw"});
}

void CupsScheduler::RestartAfterCrash() {
  if (cupsd_ > 0) {
    // SIGKILL would end a stopped process as well; Resume is needed to clear paused_, which must
    // not carry over to the new scheduler.
    Resume();
    ::kill(cupsd_, SIGKILL);
    ::waitpid(cupsd_, nullptr, 0);
    cupsd_ = -1;
  }
  // The jobs and state of the old scheduler are wiped, while the log folder stays, so Log still
  // shows what came before the crash.
  for (const char* records : {"spool", "cache", "state"}) {
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(Folder() + "/" + records, ignored))
      fs::remove_all(entry.path(), ignored);
  }
  ::unlink(socket_.c_str());
  StartScheduler();
  WaitForSocket();
  // The printers have kept running, so the queues get their old ports and the recorded jobs
  // survive the restart.
  for (const Queue& queue : printers_) SetUpQueue(queue.Name, queue.Printer->Port());
  RunTool("lpadmin", {"-d", printers_.front().Name});
}

int CupsScheduler::SubmitAs(const std::string& user, const std::string& text, bool held) {
  const std::string document = Folder() + "/log/document";
  // The temporary stream is destroyed at the end of this statement, so the document is flushed and
  // closed before lp opens it.
  std::ofstream(document, std::ios::binary) << text;
  std::vector<std::string> arguments{"-d", printers_.front().Name, "-U", user, "-t", "another user's job"};
  if (held) arguments.insert(arguments.end(), {"-H", "hold"});
  arguments.push_back(document);
  RunTool("lp", arguments);
  // lp's own output goes to the tools log, so the new job is found as the highest id in the sorted
  // list. This holds only if nothing else submits a job meanwhile.
  const std::vector<JobEntry> jobs = JobList();
  if (jobs.empty()) throw std::runtime_error("lp made no job\n" + Log());
  return jobs.back().Id;
}

// An unknown name throws, so callers need no null check. The printers are held by pointer, so the
// reference stays good when more queues are added.
SocketPrinter& CupsScheduler::PrinterOf(const std::string& queue) const {
  for (const Queue& entry : printers_) {
    if (entry.Name == queue) return *entry.Printer;
  }
  throw std::runtime_error("no queue " + queue);
}

void CupsScheduler::RunTool(const std::string& tool, const std::vector<std::string>& arguments) const {
  const std::string program = FindTool(tool);
  if (program.empty()) throw std::runtime_error(tool + " is not installed");
  std::vector<std::string> argv{tool};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  const pid_t child = Spawn(program, argv, Folder() + "/log/tools_output");
  // A tool that hangs would block the whole test, so after 30 seconds it is killed and reaped, and
  // the failure carries the logs.
  const std::optional<int> status = WaitFor(child, 30s);
  if (!status) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    throw std::runtime_error(tool + " did not finish\n" + Log());
  }
  // A tool ended by a signal has no exit code, so WIFEXITED is tested before the code is read.
  if (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0) throw std::runtime_error(tool + " failed\n" + Log());
}

void CupsScheduler::HoldNewJobs(const std::string& queue) {
  // This is the default for jobs submitted from now on; those already in the queue keep their own
  // setting.
  RunTool("lpadmin", {"-p", queue, "-o", "job-hold-until-default=indefinite"});
}

void CupsScheduler::RejectJobs(const std::string& queue) { RunTool("cupsreject", {queue}); }

void CupsScheduler::AcceptJobs(const std::string& queue) { RunTool("cupsaccept", {queue}); }

// A stopped queue still takes jobs and keeps them waiting, unlike RejectJobs, which turns new ones
// away.
void CupsScheduler::StopPrinter(const std::string& queue) { RunTool("cupsdisable", {queue}); }

void CupsScheduler::CancelJob(int id) { RunTool("cancel", {std::to_string(id)}); }

void CupsScheduler::FailDeviceAndStartPrinter(const std::string& queue) {
  // Port 1 on the loopback refuses at once; the socket backend gives up on it
  // after contimeout seconds instead of trying for a week.
  RunTool("lpadmin", {"-p", queue, "-v", "socket://127.0.0.1:1/?contimeout=1", "-o", "printer-error-policy=abort-job"});
  // Enabled only after the device has changed, or waiting jobs could go to the recording printer.
  RunTool("cupsenable", {queue});
}

// The state letter of /proc/PID/stat: R, S, T (stopped) ...
static char ProcessStateOf(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The line looks like "123 (cupsd) S 1 ...", and the name may itself hold spaces or parentheses,
  // so the last one is sought; the letter stands two places after it. A process that is gone gives
  // no text, hence '?'.
  const size_t end = text.rfind(')');
  return end == std::string::npos || end + 2 >= text.size() ? '?' : text[end + 2];
}

void CupsScheduler::Pause() {
  // Without a running scheduler, or when the signal fails, paused_ stays as it was.
  if (cupsd_ <= 0 || ::kill(cupsd_, SIGSTOP) != 0) return;
  paused_ = true;
  // The signal takes a moment to stop it: until then it may still answer.
  const auto deadline = Clock::now() + 5s;
  while (ProcessStateOf(cupsd_) != 'T' && Clock::now() < deadline) std::this_thread::sleep_for(1ms);
}

void CupsScheduler::Resume() {
  if (cupsd_ > 0 && paused_) ::kill(cupsd_, SIGCONT);
  paused_ = false;
}

void CupsScheduler::Stop() {
  if (cupsd_ <= 0) return;
  ::kill(cupsd_, SIGTERM);
  // A paused scheduler takes the signal once it runs again.
  Resume();
  // cupsd gets 5 seconds to end in order before it is killed. WaitFor reaps it in the first case,
  // the waitpid below in the second.
  if (!WaitFor(cupsd_, 5s)) {
    ::kill(cupsd_, SIGKILL);
    ::waitpid(cupsd_, nullptr, 0);
  }
  cupsd_ = -1;
}

std::vector<std::string> CupsScheduler::WaitForJobs(size_t count, std::chrono::milliseconds timeout,
                                                    const std::string& queue) {
  return PrinterOf(queue).WaitForJobs(count, timeout);
}

std::vector<std::string> CupsScheduler::Jobs(const std::string& queue) const { return PrinterOf(queue).Jobs(); }

std::vector<CupsScheduler::JobEntry> CupsScheduler::JobList() const {
  // Connects to the scheduler's own socket and not through CUPS_SERVER, so a relay in between
  // neither sees nor delays this request.
  http_t* http = httpConnect2(socket_.c_str(), ippPort(), nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
  if (http == nullptr) throw std::runtime_error("cannot reach the scheduler for its jobs\n" + Log());
  cups_job_t* jobs = nullptr;
  // The null user and the 0 ask for the jobs of all users, and CUPS_WHICHJOBS_ALL includes the
  // finished ones.
  const int count = cupsGetJobs2(http, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
  std::vector<JobEntry> list;
  for (int k = 0; k < count; ++k)
    list.push_back({jobs[k].id, jobs[k].dest, static_cast<int>(jobs[k].state), jobs[k].user ? jobs[k].user : "",
                    jobs[k].title ? jobs[k].title : ""});
  cupsFreeJobs(count, jobs);
  httpClose(http);
  // Callers rely on this order: SubmitAs takes the last entry as the newest, and SettledStates
  // counts positions from the oldest.
  std::sort(list.begin(), list.end(), [](const JobEntry& a, const JobEntry& b) { return a.Id < b.Id; });
  return list;
}

std::vector<CupsScheduler::JobEntry> CupsScheduler::SettledJobList(std::chrono::milliseconds timeout) const {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    std::vector<JobEntry> list = JobList();
    // A held job counts as settled, since it would not move by itself, and an empty list is
    // settled at once.
    const bool settled = std::none_of(list.begin(), list.end(), [](const JobEntry& job) {
      return job.State == kPending || job.State == kProcessing || job.State == kStopped;
    });
    // At the timeout the last list is returned without an error, so the caller has to look at the
    // states.
    if (settled || Clock::now() >= deadline) return list;
    std::this_thread::sleep_for(20ms);
  }
}

std::vector<int> CupsScheduler::SettledStates(size_t from) const {
  std::vector<int> states;
  const std::vector<JobEntry> list = SettledJobList();
  // `from` is a position in the list, not a job id: with 3 jobs and from 2 only the newest state
  // is returned, and a position past the end gives none.
  for (size_t k = from; k < list.size(); ++k) states.push_back(list[k].State);
  return states;
}

std::string CupsScheduler::Log() const {
  // Without a folder there are no logs to read; this keeps Log usable in an error message at that
  // point.
  if (!folder_) return "";
  const std::string& base = Folder();
  return "error_log: " + Tail(ReadWhole(base + "/log/error_log"), 2000) +
         "\ncupsd: " + Tail(ReadWhole(base + "/log/cupsd_output"), 1000) +
         "\ntools: " + Tail(ReadWhole(base + "/log/tools_output"), 1000);
}

void CupsSchedulerTest::SetUp() {
  // GTEST_SKIP returns from SetUp, so no scheduler is started and the test body does not run.
  if (const std::string why = CupsScheduler::Unavailable(); !why.empty()) GTEST_SKIP() << why;
  cups_ = std::make_unique<CupsScheduler>();
}

}  // namespace quorven::testing
