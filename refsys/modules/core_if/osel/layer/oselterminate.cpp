#include "oselterminate.h"

#include "oselappname.h"
#include "oselcommand.h"
#include "oselerroroutput.h"
#include "runSettings.h"

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

int processTerminationPipe[2] = {-1, -1};
volatile sig_atomic_t receivedSignal = 0;
const size_t syslogCommandSize = 300;
const size_t loggerPrefixLength = sizeof "logger -i -t Orbalin \"" - 1;

void setDisposition(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, nullptr);
}

}  // namespace

bool oselterminate__createPipe() { return pipe(processTerminationPipe) == 0; }

void oselterminate__installHandlers() {
  setDisposition(SIGINT, osel_sigHandler);
  setDisposition(SIGTERM, osel_sigHandler);
  setDisposition(SIGPIPE, SIG_IGN);
}

void osel_sigHandler(int sig) {
  receivedSignal = sig;
  const int savedErrno = errno;
  const int32_t number = sig;
  const ssize_t written = write(processTerminationPipe[1], &number, sizeof number);
  errno = savedErrno;
  if (written == static_cast<ssize_t>(sizeof number)) {
    signal(SIGINT, SIG_IGN);
    signal(SIGTERM, SIG_IGN);
  }
}

namespace {

// Waits in poll before the read: a thread sanitizer runs a handler at once
// only in calls it knows to block, and the read is none of them, so the stop
// request would never reach the pipe.
void awaitPipe() {
  pollfd pipeEnd{processTerminationPipe[0], POLLIN, 0};
  while (poll(&pipeEnd, 1, -1) < 0 && errno == EINTR) {
  }
}

}  // namespace

int oselterminate__waitForRequest() {
  int32_t number = 0;
  for (;;) {
    awaitPipe();
    errno = 0;
    const ssize_t got = read(processTerminationPipe[0], &number, sizeof number);
    if (errno == EINTR) {
      oselerror__printf("[OSEL] [ERROR] Read process termination pipe interrupted (EINTR), read again!\n");
    } else if (errno != 0) {
      oselerror__printf("[OSEL] [ERROR] Error reading process termination pipe, errno = %i (%s)!\n", errno,
                        strerror(errno));
    } else if (got < static_cast<ssize_t>(sizeof number)) {
      oselerror__printf("[OSEL] [ERROR] Read from process termination pipe failed!\n");
    } else if (number != SIGINT && number != SIGTERM) {
      oselerror__printf("[OSEL] [ERROR] Read from process termination pipe is NOT a termination request!\n");
    } else {
      break;
    }
  }
  oselerror__printf("[OSEL] Received process termination request\n");
  if (number == SIGINT) oselMainSyslog("oselmain", 257, "osel_sigHandler( SIGINT )");
  else oselMainSyslog("oselmain", 262, "osel_sigHandler( SIGTERM )");
  close(processTerminationPipe[0]);
  close(processTerminationPipe[1]);
  return number;
}

void osel_terminateProgram() {
  char text[128];
  snprintf(text, sizeof text, "[OSEL] ########  EXIT APPLICATION %s  ########\n\n", osLibApplicationName());
  puts(text);
  oselerror__printf("%s\n", text);
}

int osel_registerApplicationExitCallBack(void (*handler)()) { return atexit(handler); }

void oselMainSyslog(const char* file, int line, const char* format, ...) {
  // The message is cut as a 300-byte logger command line would cut it; the
  // tool runs without a shell, so the message is one argument whatever
  // characters it holds.
  char message[syslogCommandSize - loggerPrefixLength - 1];
  size_t used = static_cast<size_t>(snprintf(message, sizeof message, "%5i %s %4i %-20s ",
                                             static_cast<int>(syscall(SYS_gettid)), osLibApplicationName(), line, file));
  if (used < sizeof message) {
    va_list arguments;
    va_start(arguments, format);
    used += static_cast<size_t>(vsnprintf(message + used, sizeof message - used, format, arguments));
    va_end(arguments);
  }
  if (used + 1 < sizeof message) strcat(message, " ");
  runsettings__copySyslogLine(message);
  oselcommand__run({"logger", "-i", "-t", "Orbalin", message});
}
