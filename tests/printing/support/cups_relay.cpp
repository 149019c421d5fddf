// The relay between the program and the private scheduler: two threads a
// connection, one for the requests and one for the answers, each reading its
// side's HTTP messages whole before it passes them on.
#include "printing/support/cups_relay.h"

#include <cups/http.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <deque>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace quorven::testing {

std::string ipp::OperationName(int operation) {
  switch (operation) {
    case kCreateJob:
      return "Create-Job";
    case kSendDocument:
      return "Send-Document";
    case kCancelJob:
      return "Cancel-Job";
    case kGetJobAttributes:
      return "Get-Job-Attributes";
    case kGetJobs:
      return "Get-Jobs";
    case kGetPrinterAttributes:
      return "Get-Printer-Attributes";
    case kCupsGetDefault:
      return "CUPS-Get-Default";
    default: {
      std::ostringstream name;
      name << "0x" << std::hex << operation;
      return name.str();
    }
  }
}

namespace {

// One side's bytes, read through a buffer of their own.
class Stream {
 public:
  explicit Stream(int fd) : fd_(fd) {}
  // The bytes up to and including `end`; nullopt when the side closed first.
  std::optional<std::string> ReadThrough(std::string_view end) {
    for (;;) {
      const size_t found = buffer_.find(end);
      if (found != std::string::npos) return Take(found + end.size());
      if (!Fill()) return std::nullopt;
    }
  }
  std::optional<std::string> Read(size_t count) {
    while (buffer_.size() < count)
      if (!Fill()) return std::nullopt;
    return Take(count);
  }
  // Everything until the side closes.
  std::string ReadToEnd() {
    while (Fill()) {
    }
    return Take(buffer_.size());
  }

 private:
  bool Fill() {
    char chunk[65536];
    for (;;) {
      const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
      if (n > 0) {
        buffer_.append(chunk, static_cast<size_t>(n));
        return true;
      }
      if (n < 0 && errno == EINTR) continue;
      return false;
    }
  }
  std::string Take(size_t count) {
    std::string taken = buffer_.substr(0, count);
    buffer_.erase(0, count);
    return taken;
  }

  int fd_;
  std::string buffer_;
};

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The framing of one HTTP message, from its header.
struct Framing {
  std::optional<size_t> Length;  // Content-Length
  bool Chunked = false;
  bool ExpectsContinue = false;
  bool Closes = false;  // Connection: close
  int Status = 0;       // of an answer
};

Framing FramingOf(const std::string& header) {
  Framing framing;
  const std::string lower = Lower(header);
  if (const size_t at = lower.find("\r\ncontent-length:"); at != std::string::npos)
    framing.Length = std::stoul(lower.substr(at + 17));
  framing.Chunked = lower.find("\r\ntransfer-encoding: chunked") != std::string::npos;
  framing.ExpectsContinue = lower.find("\r\nexpect: 100-continue") != std::string::npos;
  framing.Closes = lower.find("\r\nconnection: close") != std::string::npos;
  if (lower.rfind("http/", 0) == 0 && lower.size() > 12) framing.Status = std::atoi(lower.c_str() + 9);
  return framing;
}

// The body that follows a header, as it was sent (chunk lines included), with
// `start` already read of it; nullopt when the side closed first.
std::optional<std::string> ReadBody(Stream& stream, const Framing& framing, std::string start, bool answer) {
  if (framing.Chunked) {
    std::string body = std::move(start);
    // `start` holds whole chunk-size lines and part of a chunk at most; the
    // chunks are walked from the beginning.
    size_t at = 0;
    for (;;) {
      size_t line_end;
      while ((line_end = body.find("\r\n", at)) == std::string::npos) {
        std::optional<std::string> more = stream.ReadThrough("\r\n");
        if (!more) return std::nullopt;
        body += *more;
      }
      const size_t size = std::stoul(body.substr(at, line_end - at), nullptr, 16);
      const size_t data_end = line_end + 2 + size + 2;
      if (body.size() < data_end) {
        std::optional<std::string> more = stream.Read(data_end - body.size());
        if (!more) return std::nullopt;
        body += *more;
      }
      at = data_end;
      if (size == 0) return body;
    }
  }
  if (framing.Length) {
    if (start.size() >= *framing.Length) return start;
    std::optional<std::string> rest = stream.Read(*framing.Length - start.size());
    if (!rest) return std::nullopt;
    return start + *rest;
  }
  if (answer && framing.Closes) return start + stream.ReadToEnd();
  return start;
}

// The IPP operation of a request whose header has been read: the start of its
// body that was read to find it, and the operation (-1 when the body is too short).
std::optional<std::pair<std::string, int>> ReadOperation(Stream& stream, const Framing& framing) {
  std::string start;
  size_t data = 0;
  if (framing.Chunked) {
    std::optional<std::string> line = stream.ReadThrough("\r\n");
    if (!line) return std::nullopt;
    start = *line;
    data = start.size();
  } else if (!framing.Length || *framing.Length < 4) {
    return std::pair<std::string, int>{"", -1};
  }
  std::optional<std::string> first = stream.Read(4);
  if (!first) return std::nullopt;
  start += *first;
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(start[data + k]); };
  return std::pair<std::string, int>{start, byte(2) << 8 | byte(3)};
}

// The answer of a server that turns the request away with an HTTP status.
std::string StatusAnswer(int status) {
  return "HTTP/1.1 " + std::to_string(status) + " " + httpStatus(static_cast<http_status_t>(status)) +
         "\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
}

// Puts `status` in place of the IPP status of an answer's body, as it was sent.
void SetIppStatus(std::string& body, const Framing& framing, int status) {
  size_t data = 0;
  if (framing.Chunked) data = body.find("\r\n") + 2;
  if (data + 4 > body.size()) return;
  body[data + 2] = static_cast<char>(status >> 8);
  body[data + 3] = static_cast<char>(status & 0xff);
}

void Close(int fd) {
  if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
}

}  // namespace

struct CupsRelay::Link {
  int Program = -1;
  int Scheduler = -1;
  std::deque<Exchange> Waiting;  // requests passed on whose answer has not come, oldest first
  std::thread Requests;
  std::thread Answers;

  // Both lines closed: the program sees its connection end.
  void Cut() const {
    Close(Program);
    Close(Scheduler);
  }
  ~Link() {
    Cut();
    if (Requests.joinable()) Requests.join();
    if (Answers.joinable()) Answers.join();
    if (Program >= 0) ::close(Program);
    if (Scheduler >= 0) ::close(Scheduler);
  }
};

CupsRelay::CupsRelay(std::string scheduler_socket) : scheduler_(std::move(scheduler_socket)) {
  folder_ = std::make_unique<TemporaryFolder>("relay");
  socket_ = folder_->Path() + "/relay.sock";
  listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socket_.c_str(), sizeof address.sun_path - 1);
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 16) != 0) {
    const int error = errno;
    if (listener_ >= 0) ::close(listener_);
    throw std::runtime_error("the relay cannot listen on " + socket_ + ": " + std::strerror(error));
  }
  server_ = std::make_unique<ScopedEnvironment>("CUPS_SERVER", socket_);
  acceptor_ = std::thread([this] { Accept(); });
}

CupsRelay::~CupsRelay() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  acceptor_.join();
  ::close(listener_);
  std::list<std::unique_ptr<Link>> links;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    links.swap(links_);
    for (const std::unique_ptr<Link>& link : links) link->Cut();
  }
  links.clear();
}

void CupsRelay::Add(Rule rule) {
  std::lock_guard<std::mutex> lock(mutex_);
  rules_.push_back(rule);
}

void CupsRelay::ClearRules() {
  std::lock_guard<std::mutex> lock(mutex_);
  rules_.clear();
}

std::optional<int> CupsRelay::WaitUntilHeld(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!changed_.wait_for(lock, timeout, [&] { return held_ > 0; })) return std::nullopt;
  return held_operation_;
}

void CupsRelay::Release() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++release_count_;
    held_ = 0;
  }
  changed_.notify_all();
}

void CupsRelay::DropHeld() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++drop_count_;
    held_ = 0;
  }
  changed_.notify_all();
}

std::vector<int> CupsRelay::Operations() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return operations_;
}

std::string CupsRelay::OperationsText() const {
  std::string text;
  for (int operation : Operations()) text += (text.empty() ? "" : ", ") + ipp::OperationName(operation);
  return "requests seen: " + (text.empty() ? std::string("none") : text);
}

CupsRelay::Rule CupsRelay::RuleFor(int operation) {
  std::lock_guard<std::mutex> lock(mutex_);
  operations_.push_back(operation);
  for (auto rule = rules_.begin(); rule != rules_.end(); ++rule) {
    if (rule->Operation != ipp::kAny && rule->Operation != operation) continue;
    if (rule->After > 0) {
      --rule->After;
      break;
    }
    const Rule applied = *rule;
    if (rule->Times != kEvery && --rule->Times <= 0) rules_.erase(rule);
    return applied;
  }
  return Rule{operation, Act::Pass};
}

CupsRelay::Verdict CupsRelay::Hold(int operation) {
  std::unique_lock<std::mutex> lock(mutex_);
  const unsigned long releases = release_count_, drops = drop_count_;
  ++held_;
  held_operation_ = operation;
  changed_.notify_all();
  changed_.wait(lock, [&] { return stopping_ || release_count_ != releases || drop_count_ != drops; });
  return stopping_ || drop_count_ != drops ? Verdict::Drop : Verdict::Go;
}

bool CupsRelay::Sleep(std::chrono::milliseconds delay) {
  std::unique_lock<std::mutex> lock(mutex_);
  return !changed_.wait_for(lock, delay, [&] { return stopping_; });
}

void CupsRelay::Accept() {
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_) return;
    }
    pollfd waiting{listener_, POLLIN, 0};
    if (::poll(&waiting, 1, 50) <= 0) continue;
    const int program = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (program < 0) continue;
    const int scheduler = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, scheduler_.c_str(), sizeof address.sun_path - 1);
    if (scheduler < 0 || ::connect(scheduler, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      // No scheduler behind: the program's line ends at once, as it would.
      if (scheduler >= 0) ::close(scheduler);
      ::close(program);
      continue;
    }
    auto link = std::make_unique<Link>();
    link->Program = program;
    link->Scheduler = scheduler;
    Link& started = *link;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      links_.push_back(std::move(link));
    }
    started.Requests = std::thread([this, &started] { CopyRequests(started); });
    started.Answers = std::thread([this, &started] { CopyAnswers(started); });
  }
}

void CupsRelay::CopyRequests(Link& link) {
  Stream program(link.Program);
  for (;;) {
    std::optional<std::string> header = program.ReadThrough("\r\n\r\n");
    if (!header) break;
    const Framing framing = FramingOf(*header);
    // The program waits for "100 Continue" before it sends the body, which
    // holds the operation: the scheduler has the header at once.
    bool header_sent = false;
    if (framing.ExpectsContinue) {
      if (!WriteAll(link.Scheduler, *header)) break;
      header_sent = true;
    }
    std::optional<std::pair<std::string, int>> start = ReadOperation(program, framing);
    if (!start) break;
    const Rule rule = RuleFor(start->second);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      link.Waiting.push_back({start->second, rule});
    }
    if (rule.What == Act::DropRequest || (rule.What == Act::HoldRequest && Hold(start->second) == Verdict::Drop)) {
      link.Cut();
      return;
    }
    std::optional<std::string> body = ReadBody(program, framing, start->first, false);
    if (!body) break;
    if (rule.What == Act::AnswerHttpStatus) {
      // The line is closed after the answer: a scheduler that had the header
      // waits for a body it never gets.
      WriteAll(link.Program, StatusAnswer(rule.Status));
      link.Cut();
      return;
    }
    if (!header_sent && !WriteAll(link.Scheduler, *header)) break;
    if (!WriteAll(link.Scheduler, *body)) break;
  }
  // The program closed its side: so does the relay, towards the scheduler.
  ::shutdown(link.Scheduler, SHUT_WR);
}

void CupsRelay::CopyAnswers(Link& link) {
  Stream scheduler(link.Scheduler);
  for (;;) {
    std::optional<std::string> header = scheduler.ReadThrough("\r\n\r\n");
    if (!header) break;
    const Framing framing = FramingOf(*header);
    if (framing.Status >= 100 && framing.Status < 200) {
      if (!WriteAll(link.Program, *header)) break;
      continue;
    }
    std::optional<std::string> body = ReadBody(scheduler, framing, "", true);
    if (!body) break;
    Exchange exchange{ipp::kAny, {}};
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!link.Waiting.empty()) {
        exchange = link.Waiting.front();
        link.Waiting.pop_front();
      }
    }
    const Rule& rule = exchange.Applied;
    bool go = true;
    switch (rule.What) {
      case Act::DelayAnswer:
        go = Sleep(rule.Delay);
        break;
      case Act::SplitAnswer:
        go = WriteAll(link.Program, *header) && Sleep(rule.Delay);
        header->clear();
        break;
      case Act::HoldAnswer:
        go = Hold(exchange.Operation) == Verdict::Go;
        break;
      case Act::DropAnswer:
        go = false;
        break;
      case Act::AnswerIppStatus:
        SetIppStatus(*body, framing, rule.Status);
        break;
      default:
        break;
    }
    if (!go || !WriteAll(link.Program, *header + *body)) {
      link.Cut();
      return;
    }
  }
  ::shutdown(link.Program, SHUT_WR);
}

}  // namespace quorven::testing
