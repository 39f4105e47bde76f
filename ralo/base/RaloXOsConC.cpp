#include "RaloXOsConC.h"

#include "RaloEnvC.h"
#include "RaloXOsTlsC.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <sys/socket.h>

namespace {

std::atomic<RaloCtrlThreadStartFunc> threadStartFunction{nullptr};
std::atomic<int> rSd{-1};
std::atomic<int> wSd{-1};

const size_t answerRoom = 501;

}  // namespace

void RaloXOsConC::init(RaloCtrlThreadStartFunc startFunction) { threadStartFunction.store(startFunction); }

RaloCtrlThreadStartFunc RaloXOsConC::getThreadStartFunc() { return threadStartFunction.load(); }

int RaloXOsConC::getRSd() { return rSd.load(); }
int RaloXOsConC::getWSd() { return wSd.load(); }

void RaloXOsConC::setSockets(int readSocket, int writeSocket) {
    rSd.store(readSocket);
    wSd.store(writeSocket);
}

int RaloXOsConC::printf(int socket, char, const char* format, ...) {
    char text[answerRoom];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceTr, "%s", text);
    if (socket == -1) return -1;
    if (send(socket, text, std::strlen(text), 0) < 0) {
        const int error = errno;
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, "can't write ! fd=%i => errno(%i)=%s", wSd.load(), error,
                        RaloXOsTlsC::getErrorString(error));
        return -1;
    }
    return 0;
}

int RaloXOsConC::getFdInput() { return rSd.load(); }

void RaloXOsConC::closeInput() {
    const int socket = rSd.exchange(-1);
    if (socket >= 0) free_socket(socket);
}
