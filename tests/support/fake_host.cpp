// The in-memory host.
#include "support/fake_host.h"

namespace quorven::testing {

// Turns script text into key codes, hands them out one at a time, and answers print jobs from a
// prepared list.
std::vector<int> Keys(std::string_view text) {
  std::vector<int> keys;
  // The cast below keeps bytes from 0x80 up positive where char is signed.
  for (char c : text) {
    if (c == '\r' || c == '\n')
      keys.push_back(kKeyEnter);
    else if (c == '\x1b')
      keys.push_back(kKeyEscape);
    else if (c == '\b')
      keys.push_back(kKeyBackspace);
    else
      keys.push_back(static_cast<unsigned char>(c));
  }
  return keys;
}

void FakeHost::Type(std::string_view text) {
  for (int key : Keys(text)) keys_.push_back(key);
}

int FakeHost::ReadKey() {
  // Runs before the check for an empty script, so it is also called when the key is missing.
  if (BeforeKey) BeforeKey();
  if (keys_.empty()) throw ScriptExhausted();
  int key = keys_.front();
  keys_.pop_front();
  return key;
}

PrintResult FakeHost::SubmitPrintJob(const std::vector<std::string>& lines) {
  PrintResult answer = PrintResult::Accepted();
  if (!PrinterAnswers.empty()) {
    answer = PrinterAnswers.front();
    PrinterAnswers.pop_front();
  }
  if (answer.Taken)
    PrintJobs.push_back(lines);
  else
    ++RefusedPrintJobs;
  return answer;
}

}  // namespace quorven::testing
