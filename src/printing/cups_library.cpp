// Loading the CUPS library with the dynamic loader and looking up its functions.
#include "printing/cups_library.h"

#include <dlfcn.h>
#include <signal.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "printing/print_reasons.h"

namespace quorven {
namespace {

// The loader's words without the file name it starts with: the reason names the file itself.
std::string LoaderReason(const std::string& file) {
  const char* said = dlerror();
  std::string reason = said != nullptr ? said : "unknown error";
  if (reason.rfind(file + ": ", 0) == 0) reason.erase(0, file.size() + 2);
  return reason;
}

std::string LoadProblem(const std::string& file) {
  const std::string reason = LoaderReason(file);
  if (reason.find(std::strerror(ENOENT)) != std::string::npos) return ReasonText(PrintReason::LibraryMissing, {file});
  return ReasonText(PrintReason::LibraryNotLoaded, {file, reason});
}

template <class Function>
bool LookUp(void* handle, const char* name, Function& slot) {
  slot = reinterpret_cast<Function>(dlsym(handle, name));
  return slot != nullptr;
}

// Starts the library as its first use would, keeping the process's SIGPIPE as it was.
void StartLibrary(const CupsLibrary& library) {
  struct sigaction before {};
  sigaction(SIGPIPE, nullptr, &before);
  library.httpInitialize();
  sigaction(SIGPIPE, &before, nullptr);
}

}  // namespace

CupsLoad LoadCups(const std::string& file) {
  // A library once loaded stays for the rest of the process, and so does its
  // table, never destroyed: its dependencies do not all survive being
  // unloaded, and a submission left to end by itself may still use it as the
  // process exits.
  static std::mutex mutex;
  static auto& loaded = *new std::map<std::string, std::unique_ptr<CupsLibrary>>;
  const std::lock_guard<std::mutex> lock(mutex);
  if (const auto found = loaded.find(file); found != loaded.end()) return {found->second.get(), ""};

  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return {nullptr, LoadProblem(file)};
  auto library = std::make_unique<CupsLibrary>();
  std::string missing;
#define QUORVEN_CUPS_LOOK_UP(name) \
  if (missing.empty() && !LookUp(handle, #name, library->name)) missing = #name;
  QUORVEN_CUPS_FUNCTIONS(QUORVEN_CUPS_LOOK_UP)
#undef QUORVEN_CUPS_LOOK_UP
  if (!missing.empty()) {
    dlclose(handle);
    return {nullptr, ReasonText(PrintReason::LibraryIncomplete, {file, missing})};
  }
  StartLibrary(*library);
  return {loaded.emplace(file, std::move(library)).first->second.get(), ""};
}

namespace {
const char* NoPassword(const char*, http_t*, const char*, const char*, void*) { return nullptr; }
}  // namespace

void AskNoPassword(const CupsLibrary& cups) { cups.cupsSetPasswordCB2(NoPassword, nullptr); }

}  // namespace quorven
