// A program on the shared main with a thread list of its own: command
// threads that the tests drive through the kernel, and a thread that hunts
// a name that never opens.

#include "program/oseltestprotocol.h"

#include "oselerroroutput.h"
#include "oselhunt.h"
#include "oselmainprogram.h"
#include "oselramlog.h"
#include "oselreceive.h"
#include "oselsignal.h"
#include "oselthread.h"
#include "oselthreadprio.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

const char oselProgramName[] = "oseltest";

uint32_t tpAlphaProc_;
uint32_t tpBetaProc_;
uint32_t tpGammaProc_;
uint32_t tpHunterProc_;

namespace {

std::atomic<int> bodiesStarted{0};
const int32_t drainMs = 200;

int errorToStderr(const char* format, ...) {
  char text[1024];
  va_list arguments;
  va_start(arguments, format);
  const int length = vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  fprintf(stderr, "E| %s", text);
  return length;
}

int ramlogToStderr(const char* text) { return fprintf(stderr, "R| %s", text); }

// Before main: line-buffered output, and the ramlog that the OS facade will
// own written to standard error.
struct EarlySetup {
  EarlySetup() {
    setvbuf(stdout, nullptr, _IOLBF, 0);
    oselramlog__setWriter(ramlogToStderr);
  }
} earlySetup;

std::string argument(void** sig) {
  const uint32_t size = osel_sigSize(sig);
  const char* text = static_cast<const char*>(*sig) + 4;
  return size > 4 ? std::string(text, strnlen(text, size - 4)) : std::string();
}

void sendText(uint32_t tid, uint32_t number, const std::string& text) {
  void* sig = osel_allocSig(static_cast<uint32_t>(4 + text.size() + 1), number);
  memcpy(static_cast<char*>(sig) + 4, text.c_str(), text.size() + 1);
  osel_sendSigToThreadId(tid, &sig);
  osel_freeSig(&sig);
}

std::string nameOf(uint32_t tid) {
  char name[oselThreadNameSize];
  osel_getNameFromThreadId(tid, name);
  return name;
}

std::string info(const std::string& name) {
  OselThreadData* data = td_getThreadDataFromName(name.c_str());
  if (data == nullptr) return "none";
  char text[160];
  snprintf(text, sizeof text, "tid=%u type=%u prio=%d stack=%u term=%u", td_getTid(data), td_getThreadType(data),
           td_getPriority(data), td_getStackSize(data), td_getTerminationType(data));
  return text;
}

std::string entry(char kind, void* sig) {
  uint32_t sequence = 0;
  if (osel_sigSize(&sig) >= 8) memcpy(&sequence, static_cast<const char*>(sig) + 4, sizeof sequence);
  char text[40];
  snprintf(text, sizeof text, "%c%X/%u ", kind, oselsignal__number(sig), sequence);
  return text;
}

std::string filtered(const std::string& arguments) {
  unsigned delayMs = 0, count = 0, first = 0;
  sscanf(arguments.c_str(), "%u %u %x", &delayMs, &count, &first);
  usleep(delayMs * 1000);
  std::vector<uint32_t> filter{count};
  for (uint32_t n = 0; n < count; ++n) filter.push_back(first + n);
  std::string result;
  for (void* sig; (sig = osel_receiveSigFromListWithTimeout(drainMs, filter.data())) != nullptr; osel_freeSig(&sig)) {
    result += entry('F', sig);
  }
  for (void* sig; (sig = osel_receiveSigFromListWithTimeout(drainMs, nullptr)) != nullptr; osel_freeSig(&sig)) {
    result += entry('R', sig);
  }
  return result;
}

std::string hunted(const std::string& arguments) {
  unsigned delayMs = 0;
  int limitMs = 0;
  char name[200] = "";
  sscanf(arguments.c_str(), "%u %d %199s", &delayMs, &limitMs, name);
  usleep(delayMs * 1000);
  const uint32_t tid = limitMs < 0 ? osel_hunt(name) : osel_huntWithTimeout(name, limitMs);
  return "tid=" + std::to_string(tid) + " name=" + nameOf(tid);
}

std::string attached(const std::string& name, uint32_t commander) {
  const uint32_t tid = osel_huntWithTimeout(name.c_str(), 2000);
  void* sig = osel_allocSig(8, oseltp::attachSignal);
  memcpy(static_cast<char*>(sig) + 4, &commander, sizeof commander);
  return "ref=" + std::to_string(osel_attachToThreadId(tid, &sig));
}

std::string waited(const std::string& arguments) {
  int limitMs = 0;
  unsigned number = 0;
  sscanf(arguments.c_str(), "%d %x", &limitMs, &number);
  void* sig = osel_receiveSigWithTimeout(limitMs, number);
  if (sig == nullptr) return "got=none";
  char text[20];
  snprintf(text, sizeof text, "got=%08X", oselsignal__number(sig));
  osel_freeSig(&sig);
  return text;
}

std::string sentToZero() {
  void* sig = osel_allocSig(4, oseltp::cmdEcho);
  const int result = osel_sendSigToThreadId(0, &sig);
  const bool kept = sig != nullptr;
  osel_freeSig(&sig);
  return "result=" + std::to_string(result) + " kept=" + std::to_string(kept ? 1 : 0);
}

std::string prioritySet(const std::string& arguments) {
  const int32_t old = osel_setPrioOfCallingThread(atoi(arguments.c_str()));
  return "old=" + std::to_string(old) + " now=" + std::to_string(osel_getPrioFromCallingThread());
}

void commandThread();

std::string created(const std::string& name) {
  return "tid=" + std::to_string(osel_createDynamicThread(name.c_str(), commandThread, 4096, 12, 0, 0, nullptr,
                                                          oselTerminationShutdown));
}

std::string cancelled(const std::string& name) {
  return "result=" + std::to_string(osel_cancelDynamicThread(osel_getThreadIdFromName(name.c_str())));
}

std::string answer(uint32_t command, void** sig) {
  const uint32_t sender = osel_sender(sig);
  switch (command) {
    case oseltp::cmdEcho: return "sender=" + std::to_string(sender) + " name=" + nameOf(sender);
    case oseltp::cmdInfo: return info(argument(sig));
    case oseltp::cmdFilter: return filtered(argument(sig));
    case oseltp::cmdHunt: return hunted(argument(sig));
    case oseltp::cmdAttach: return attached(argument(sig), sender);
    case oseltp::cmdWait: return waited(argument(sig));
    case oseltp::cmdSendToZero: return sentToZero();
    case oseltp::cmdPrio: return prioritySet(argument(sig));
    case oseltp::cmdCreate: return created(argument(sig));
    case oseltp::cmdCancel: return cancelled(argument(sig));
    case oseltp::cmdSleep:
      usleep(static_cast<useconds_t>(atoi(argument(sig).c_str())) * 1000);
      return "slept";
    default: return std::string();
  }
}

void announceStart() {
  char name[oselThreadNameSize];
  osel_getThreadName(name);
  printf("[tp] %s runs\n", name);
  ++bodiesStarted;
}

void announceEnd() {
  char name[oselThreadNameSize];
  osel_getThreadName(name);
  printf("[tp] %s ended\n", name);
}

void commandThread() {
  announceStart();
  osel_registerThreadCleanupHandler(announceEnd);
  for (;;) {
    void* sig = osel_receiveAll();
    if (sig == nullptr) continue;
    const uint32_t number = oselsignal__number(sig);
    if (number == oseltp::attachSignal) {
      uint32_t commander = 0;
      memcpy(&commander, static_cast<const char*>(sig) + 4, sizeof commander);
      sendText(commander, oseltp::attachEnded, "ended");
    } else {
      const std::string text = answer(number, &sig);
      if (!text.empty()) sendText(osel_sender(&sig), oseltp::replyTo(number), text);
    }
    osel_freeSig(&sig);
  }
}

// Waits without limit for a name that never opens: the stop must still end it.
void hunterThread() {
  announceStart();
  osel_registerThreadCleanupHandler(announceEnd);
  osel_hunt("tpNeverProc");
  printf("[tp] tpNeverProc found\n");
}

}  // namespace

void createClientThreads() {
  osel_createThread("tpAlphaProc", commandThread, 7268, 6, 0, 0, nullptr, &tpAlphaProc_, 0, oselThreadTypeStatic,
                    oselTerminationShutdown);
  osel_createThread("tpBetaProc", commandThread, 4096, 0, 0, 0, nullptr, &tpBetaProc_, 0, oselThreadTypeStatic,
                    oselTerminationShutdown);
  osel_createThread("tpGammaProc", commandThread, 4096, 31, 0, 0, nullptr, &tpGammaProc_, 0, oselThreadTypeStatic,
                    oselTerminationShutdown);
  osel_createThread("tpHunterProc", hunterThread, 4096, 11, 0, 0, nullptr, &tpHunterProc_, 0, oselThreadTypeStatic,
                    oselTerminationShutdown);
}

// OSELTEST_HOOK_MS holds the hook back, so that a test can stop the program
// during its start.
void runHook2() {
  printf("[tp] hook2 bodies=%d\n", bodiesStarted.load());
  osel_setErrorReportFunction(errorToStderr);
  if (const char* holdMs = getenv("OSELTEST_HOOK_MS")) usleep(static_cast<useconds_t>(atoi(holdMs)) * 1000);
}
