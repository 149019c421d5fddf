// The CUPS library, loaded when a report is first submitted to the print system:
// the program does not link it, so a run that never prints never loads it and
// its two dozen dependencies, and a machine without it still runs the shop.
#pragma once

#include <cups/cups.h>

#include <string>

#include "printing/print_settings.h"

namespace quorven {

// Every function of the library the spooler calls, with the type its header
// declares. The list is kept once, here, for the table and for the lookup.
#define QUORVEN_CUPS_FUNCTIONS(F) \
  F(cupsAddOption)                \
  F(cupsCopyDestInfo)             \
  F(cupsCreateDestJob)            \
  F(cupsDoRequest)                \
  F(cupsEncryption)               \
  F(cupsFinishDestDocument)       \
  F(cupsFreeDestInfo)             \
  F(cupsFreeDests)                \
  F(cupsFreeOptions)              \
  F(cupsGetNamedDest)             \
  F(cupsLastError)                \
  F(cupsLastErrorString)          \
  F(cupsServer)                   \
  F(cupsSetPasswordCB2)           \
  F(cupsStartDestDocument)        \
  F(cupsUser)                     \
  F(cupsWriteRequestData)         \
  F(httpAssembleURI)              \
  F(httpClose)                    \
  F(httpConnect2)                 \
  F(httpGetFd)                    \
  F(httpGetStatus)                \
  F(httpInitialize)               \
  F(httpSetTimeout)               \
  F(httpStatus)                   \
  F(ippAddBoolean)                \
  F(ippAddString)                 \
  F(ippAddStrings)                \
  F(ippDelete)                    \
  F(ippErrorString)               \
  F(ippFirstAttribute)            \
  F(ippGetCount)                  \
  F(ippGetGroupTag)               \
  F(ippGetInteger)                \
  F(ippGetName)                   \
  F(ippGetString)                 \
  F(ippNewRequest)                \
  F(ippNextAttribute)             \
  F(ippPort)

struct CupsLibrary {
#define QUORVEN_CUPS_SLOT(name) decltype(&::name) name = nullptr;
  QUORVEN_CUPS_FUNCTIONS(QUORVEN_CUPS_SLOT)
#undef QUORVEN_CUPS_SLOT
};

// The library loaded, or why it cannot be.
struct CupsLoad {
  const CupsLibrary* Library = nullptr;  // lives until the process ends
  std::string Problem;                   // a reason for the printer message when Library is null
};

// Loads the library from `file` (kCupsLibrary but in tests) and looks up its
// functions, once a process for each file; a failed load is tried again at the
// next call, so a library installed meanwhile is found. The library ignores
// SIGPIPE for the whole process as it starts; the action it replaced is put back
// at once, so that a signal handler installed before still sees the signal.
CupsLoad LoadCups(const std::string& file);

// Makes the library give no password on the calling thread: its own answer to
// a password request reads the terminal, which belongs to the key wait, so
// every thread that makes requests calls this first and such a request fails
// at once. The library keeps the setting for each thread.
void AskNoPassword(const CupsLibrary& cups);

}  // namespace quorven
