#include "RaloCtrlSockC.h"

#include "RaloEnvC.h"
#include "RaloXOsTlsC.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

RaloCtrlSockC::RaloCtrlSockC() : sd(-1), threadSide(0), pair{-1, -1} { std::memset(&buffer, 0, sizeof buffer); }

int RaloCtrlSockC::SockInitasServer() {
    const int result = RaloEnvC::GetSocketPair(pair);
    sd = pair[0];
    return result;
}

int RaloCtrlSockC::SockInitasClient(const int sockets[2]) {
    pair[0] = sockets[0];
    pair[1] = sockets[1];
    threadSide = 1;
    sd = pair[1];
    return 0;
}

void RaloCtrlSockC::SockClose() {
    if (sd < 0) return;
    close(sd);
    sd = -1;
}

int RaloCtrlSockC::CtrlSend(const RaloCtrlCmdS* record) {
    if (record->len < RaloCtrlCmdMinLen) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEx, "(len < 8)");
        return -1;
    }
    // The receiver's buffer holds 272 bytes.
    if (record->len > RaloCtrlCmdMaxLen) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, "(len > %u) len=%u cmd=%u", RaloCtrlCmdMaxLen, record->len,
                        record->cmd);
        return -1;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(record);
    size_t done = 0;
    while (done < record->len) {
        const ssize_t sent = send(sd, bytes + done, record->len - done, MSG_NOSIGNAL);
        if (sent < 0) {
            const int error = errno;
            if (error == EINTR) {
                RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEx, "(e == WSAEINTR)");
                return -1;
            }
            RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, "failed: send() => errno=%s", RaloXOsTlsC::getErrorString(error));
            return -1;
        }
        done += static_cast<size_t>(sent);
    }
    return 0;
}

int RaloCtrlSockC::receiveExactly(unsigned char* to, unsigned length, bool midRecord) {
    unsigned done = 0;
    while (done < length) {
        const ssize_t got = recv(sd, to + done, length - done, 0);
        if (got > 0) {
            done += static_cast<unsigned>(got);
            continue;
        }
        if (got == 0) {
            RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, "failed: recv() => end of stream fd=%i", sd);
            return -1;
        }
        const int error = errno;
        if (error == EINTR) continue;
        RaloEnvC::trace(__FILE__, __LINE__, midRecord ? RaloEnvTraceEx : RaloEnvTraceEr, "failed: recv() => errno=%s",
                        RaloXOsTlsC::getErrorString(error));
        return -1;
    }
    return 0;
}

int RaloCtrlSockC::CtrlRecv() {
    auto* bytes = reinterpret_cast<unsigned char*>(&buffer);
    if (receiveExactly(bytes, RaloCtrlCmdMinLen, false) != 0) return -1;
    const unsigned length = buffer.head.len;
    if (length < RaloCtrlCmdMinLen || length > RaloCtrlCmdMaxLen) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, "failed: recv() => record length %u outside %u..%u", length,
                        RaloCtrlCmdMinLen, RaloCtrlCmdMaxLen);
        return -1;
    }
    if (length == RaloCtrlCmdMinLen) return 0;
    return receiveExactly(bytes + RaloCtrlCmdMinLen, length - RaloCtrlCmdMinLen, true);
}
