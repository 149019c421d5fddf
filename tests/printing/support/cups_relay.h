// A relay between the program and the private scheduler: a Unix socket of its
// own that copies each connection both ways, reading the IPP operation of every
// request, so that a test can delay, split, hold or drop chosen requests and
// answers, as a slow, busy or failing print server would.
//
//   CupsRelay relay(Cups().ServerSocket());     // CUPS_SERVER now names the relay
//   relay.Add({ipp::kSendDocument, CupsRelay::Act::DropRequest});
//   ... print: the line is closed when the document is sent ...
//
// HTTP/1.1 answers come in the order of the requests, so each final answer
// belongs to the oldest request not yet answered; an interim "100 Continue" is
// passed on at once. Delays count from the moment the scheduler's whole answer
// has come.
#pragma once

#include <chrono>
#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "printing/support/cups_scheduler.h"

namespace quorven::testing {

// The IPP operations of a hand-over and of its clean-up.
namespace ipp {
inline constexpr int kCreateJob = 0x0005;
inline constexpr int kSendDocument = 0x0006;
inline constexpr int kCancelJob = 0x0008;
inline constexpr int kGetJobAttributes = 0x0009;
inline constexpr int kGetJobs = 0x000A;
inline constexpr int kGetPrinterAttributes = 0x000B;
inline constexpr int kCupsGetDefault = 0x4001;
// Any operation, for a rule.
inline constexpr int kAny = -1;
// The name of an operation, for failure messages.
std::string OperationName(int operation);
}  // namespace ipp

class CupsRelay {
 public:
  enum class Act {
    Pass,         // both ways at once
    DelayAnswer,  // the answer whole, Delay after the scheduler gave it
    SplitAnswer,  // the answer's header at once, its body Delay later
    HoldRequest,  // the request is kept from the scheduler until Release or DropHeld
    HoldAnswer,   // the scheduler has done it; its answer is kept until Release or DropHeld
    DropRequest,  // the request never reaches the scheduler; the program's line is closed
    DropAnswer,   // the scheduler has done it; the program's line is closed instead of the answer
    // The request never reaches the scheduler: the relay answers it with the
    // HTTP status Status and an empty body, and closes the line, as a server
    // that is overloaded, broken or wants what the program lacks would.
    AnswerHttpStatus,
    // The scheduler has done it; its answer carries the IPP status Status instead of its own.
    AnswerIppStatus,
  };
  static constexpr int kEvery = -1;  // a rule's Times: every matching exchange

  // What to do with the exchanges of one operation: the first rule that
  // matches a request applies, to the exchanges of that operation after the
  // first `After`, `Times` times.
  struct Rule {
    int Operation = ipp::kAny;
    Act What = Act::Pass;
    std::chrono::milliseconds Delay{0};
    int Times = 1;
    int After = 0;
    int Status = 0;  // for AnswerHttpStatus and AnswerIppStatus
  };

  // Listens on a socket of its own and points CUPS_SERVER at it (put back when
  // the relay goes). Throws std::runtime_error when it cannot listen.
  explicit CupsRelay(std::string scheduler_socket);
  CupsRelay(const CupsRelay&) = delete;
  CupsRelay& operator=(const CupsRelay&) = delete;
  // Closes every line and stops its threads.
  ~CupsRelay();

  const std::string& Socket() const { return socket_; }
  void Add(Rule rule);
  void ClearRules();

  // Waits until an exchange is held; its operation, or nullopt at the timeout.
  std::optional<int> WaitUntilHeld(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Held exchanges go on as if nothing had happened.
  void Release();
  // The program's line of each held exchange is closed.
  void DropHeld();

  // The operation of every request seen, in order.
  std::vector<int> Operations() const;
  // The operations seen, by name, for failure messages.
  std::string OperationsText() const;

 private:
  struct Link;
  struct Exchange {
    int Operation;
    Rule Applied;
  };
  enum class Verdict { Go, Drop };

  void Accept();
  void CopyRequests(Link& link);
  void CopyAnswers(Link& link);
  Rule RuleFor(int operation);
  // Blocks a held exchange until Release, DropHeld or the relay's end.
  Verdict Hold(int operation);
  // Sleeps, cut short by the relay's end; false when it ended.
  bool Sleep(std::chrono::milliseconds delay);

  std::string scheduler_;
  std::unique_ptr<TemporaryFolder> folder_;
  std::string socket_;
  int listener_ = -1;
  std::unique_ptr<ScopedEnvironment> server_;
  std::thread acceptor_;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool stopping_ = false;
  std::vector<Rule> rules_;
  std::vector<int> operations_;
  int held_ = 0;                       // exchanges held now
  std::optional<int> held_operation_;  // of the last one held
  unsigned long release_count_ = 0;    // Release calls so far
  unsigned long drop_count_ = 0;       // DropHeld calls so far
  std::list<std::unique_ptr<Link>> links_;
};

}  // namespace quorven::testing
