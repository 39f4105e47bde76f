#include "RaloXOsLinSigHndC.h"

#include "RaloEnvC.h"
#include "RaloFileC.h"
#include "RaloXOsTlsC.h"

#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace {

const char* const signames[] = {"0",       "SIGHUP",  "SIGINT",    "SIGQUIT", "SIGILL",    "SIGTRAP", "SIGABRT",
                                "SIGBUS",  "SIGFPE",  "SIGKILL",   "SIGUSR1", "SIGSEGV",   "SIGUSR2", "SIGPIPE",
                                "SIGALRM", "SIGTERM", "SIGSTKFLT", "SIGCHLD", "SIGCONT",   "SIGSTOP", "SIGTSTP",
                                "SIGTTIN", "SIGTTOU", "SIGURG",    "SIGXCPU", "SIGXFSZ",   "SIGVTALRM", "SIGPROF",
                                "SIGWINCH", "SIGIO",  "SIGPWR",    "SIGSYS",  "SIGUNUSED"};

// A line assembled without allocation or locks, for the signal handler.
class SafeLine {
public:
    void text(const char* s) {
        while (*s && length_ < sizeof buffer_ - 1) buffer_[length_++] = *s++;
    }
    void number(unsigned long value, unsigned base, unsigned minDigits, char pad) {
        char digits[24];
        unsigned count = 0;
        do {
            const unsigned digit = static_cast<unsigned>(value % base);
            digits[count++] = static_cast<char>(digit < 10 ? '0' + digit : 'A' + digit - 10);
            value /= base;
        } while (value != 0 && count < sizeof digits);
        while (count < minDigits) digits[count++] = pad;
        while (count > 0 && length_ < sizeof buffer_ - 1) buffer_[length_++] = digits[--count];
    }
    void writeTo(int descriptor) const {
        size_t done = 0;
        while (done < length_) {
            const ssize_t written = write(descriptor, buffer_ + done, length_ - done);
            if (written <= 0) return;
            done += static_cast<size_t>(written);
        }
    }

private:
    char buffer_[256];
    size_t length_ = 0;
};

// The trace line as the log writes it: thread number, time, kind, text.
void writeHandlerLine(const char* first, const char* name, const char* last, const unsigned long* address) {
    SafeLine line;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    line.number(static_cast<unsigned long>(RaloXOsTlsC::getMyThreadNo()), 10, 3, ' ');
    line.text(" ");
    line.number(static_cast<unsigned long>(now.tv_sec), 10, 10, ' ');
    line.text(".");
    line.number(static_cast<unsigned long>(now.tv_nsec / 100000), 10, 4, '0');
    line.text(" SH ");
    line.text(first);
    line.text(name);
    line.text(last);
    if (address) line.number(*address, 16, 8, '0');
    line.text("\n");
    line.writeTo(STDERR_FILENO);
    if (!RaloFileC::logDirExists()) return;
    const int log = open(RaloFileC::getCurrentLogName(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (log < 0) return;
    line.writeTo(log);
    close(log);
}

}  // namespace

const char* RaloXOsLinSigHndC::signalName(int signal) {
    if (signal < 0 || signal >= static_cast<int>(sizeof signames / sizeof signames[0])) return "?";
    return signames[signal];
}

void RaloXOsLinSigHndC::installHandler() {
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceIn, "install signal handler       SIGSEGV");
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_sigaction = signalHandlerTyp1;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO;
    privateInstallHandler(SIGSEGV, &action);
}

void RaloXOsLinSigHndC::privateInstallHandler(int signal, const struct sigaction* action) {
    const int result = sigaction(signal, action, nullptr);
    if (result == 0) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceIn, "signal handler for %s installed\n", signalName(signal));
        return;
    }
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceIn, "failed to install signal handler for %s with %d\n", signalName(signal),
                    result);
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceIn, "an attempt is made to catch a signal that cannot be caught or ignored\n");
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceIn,
                    "OR an attempt was made to set the action to SIG_DFL for a signal that cannot be caught or ignored\n");
}

void RaloXOsLinSigHndC::signalHandlerTyp1(int signal, siginfo_t* info, void* context) {
    if (signal == SIGSEGV) signalHandlerSIGSEGV(signal, info, context);
    signal2kernel(signal);
}

void RaloXOsLinSigHndC::signalHandlerSIGSEGV(int signal, siginfo_t* info, void* context) {
    if (signal != SIGSEGV || info == nullptr || context == nullptr) return;
    const unsigned long address = reinterpret_cast<unsigned long>(info->si_addr);
    writeHandlerLine("void signalHandlerSIGSEGV(", signalName(signal), "): badvaddr=0x", &address);
}

void RaloXOsLinSigHndC::signal2kernel(int signal) {
    writeHandlerLine("", signalName(signal), " passed to kernel for termination", nullptr);
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    raise(signal);
}
