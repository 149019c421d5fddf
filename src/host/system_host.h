// The machine the run has: the terminal for the screen, the keys, the bell and
// the pauses, and the spooler for the printed report, each a room of its own
// that knows nothing of the other; here they meet as the system's Host.
#pragma once

#include <string>
#include <vector>

#include "console/console.h"
#include "console/host.h"
#include "printing/print_settings.h"
#include "printing/spooler.h"
#include "terminal/terminal.h"

namespace quorven {

class SystemHost : public Host {
 public:
  // Takes the terminal over (see Terminal); print jobs go where `printing` says.
  explicit SystemHost(PrintSettings printing = {});
  ~SystemHost() override;
  SystemHost(const SystemHost&) = delete;
  SystemHost& operator=(const SystemHost&) = delete;

  // The console drawn from now on; it must outlive the host's use of it.
  void Show(const Console& console) { terminal_.Show(console); }
  // Gives the terminal back (see Terminal::Close).
  void Close(bool leave_last_screen) { terminal_.Close(leave_last_screen); }

  int ReadKey() override { return terminal_.ReadKey(); }
  void Pause(PauseLength length) override { terminal_.Pause(length); }
  void Bell() override { terminal_.Bell(); }
  LocalTime Now() override;
  PrintResult SubmitPrintJob(const std::vector<std::string>& lines) override;
  std::vector<std::string> TakePrintNews() override { return spooler_.Follow().TakeNews(); }
  // At the end of the run, the terminal given back: the news of one last
  // short look and every news not told yet.
  std::vector<std::string> LastPrintNews();

 private:
  Terminal terminal_;
  // After the terminal, so that it is settled (a job left over looked up and
  // cancelled) once the terminal has been given back.
  Spooler spooler_;
};

}  // namespace quorven
