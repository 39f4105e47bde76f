#include "RaloEnvC.h"

#include "RaloXOsSemaC.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <unistd.h>

namespace {

RaloXOsSemaStaticC socketSema(__FILE__, __LINE__, "S  sema");
int minSocket = 0x07FFFFFF;
int maxSocket = 0;
unsigned short basePort = 59999;

const int bindAttempts = 51;
// A pair's own client has connected before the accept starts; this only
// bounds the wait when a stranger's connections fill the backlog.
const int acceptWaitMs = 5000;

void widen(int socket) {
    RaloXOsSemaLockC<RaloXOsSemaStaticC> lock(socketSema);
    if (socket < minSocket) minSocket = socket;
    if (socket > maxSocket) maxSocket = socket;
}

sockaddr_in loopback(unsigned short port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

int tcpSocket() {
    const int socket = RaloEnvC::envsocket(AF_INET, SOCK_STREAM, 0);
    if (socket < 0) return -1;
    const int on = 1;
    if (setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0) {
        const int error = errno;
        close(socket);
        errno = error;
        return -1;
    }
    return socket;
}

unsigned short nextBasePort() {
    RaloXOsSemaLockC<RaloXOsSemaStaticC> lock(socketSema);
    return ++basePort;
}

int bindClient(int client) {
    for (int attempt = 0; attempt < bindAttempts; ++attempt) {
        const sockaddr_in address = loopback(nextBasePort());
        if (bind(client, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return 0;
    }
    return -1;
}

bool sameAddress(const sockaddr_in& a, const sockaddr_in& b) {
    return a.sin_family == b.sin_family && a.sin_addr.s_addr == b.sin_addr.s_addr && a.sin_port == b.sin_port;
}

void closeKeepingErrno(int socket) {
    if (socket < 0) return;
    const int error = errno;
    close(socket);
    errno = error;
}

}  // namespace

int RaloEnvC::getMinSocket() {
    RaloXOsSemaLockC<RaloXOsSemaStaticC> lock(socketSema);
    return minSocket;
}

int RaloEnvC::getMaxSocket() {
    RaloXOsSemaLockC<RaloXOsSemaStaticC> lock(socketSema);
    return maxSocket;
}

int RaloEnvC::envsocket(int family, int type, int protocol) {
    const int socket = ::socket(family, type, protocol);
    const int error = errno;
    widen(socket);
    errno = error;
    return socket;
}

int RaloEnvC::envaccept(int socket, sockaddr* address, socklen_t* length) {
    const int accepted = ::accept(socket, address, length);
    const int error = errno;
    widen(accepted);
    errno = error;
    return accepted;
}

int raloenv__acceptOwnClient(int listener, int client) {
    sockaddr_in own{};
    socklen_t ownLength = sizeof own;
    if (getsockname(client, reinterpret_cast<sockaddr*>(&own), &ownLength) != 0) return -1;
    for (;;) {
        pollfd ready{listener, POLLIN, 0};
        const int polled = poll(&ready, 1, acceptWaitMs);
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) {
            if (polled == 0) errno = ETIMEDOUT;
            return -1;
        }
        sockaddr_in peer{};
        socklen_t peerLength = sizeof peer;
        const int accepted = RaloEnvC::envaccept(listener, reinterpret_cast<sockaddr*>(&peer), &peerLength);
        if (accepted < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return -1;
        }
        if (sameAddress(peer, own)) return accepted;
        // Some other local process: it gets no command socket.
        close(accepted);
    }
}

int RaloEnvC::GetSocketPair(int pair[2]) {
    if (pair == nullptr) {
        errno = EINVAL;
        return -1;
    }
    pair[0] = -1;
    pair[1] = -1;
    int listener = -1;
    int client = -1;
    int server = -1;
    bool ok = false;
    do {
        listener = tcpSocket();
        if (listener < 0) break;
        sockaddr_in address = loopback(0);
        if (bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) break;
        socklen_t length = sizeof address;
        if (getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) break;
        if (listen(listener, 1) != 0) break;
        client = tcpSocket();
        if (client < 0) break;
        if (bindClient(client) != 0) break;
        if (connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) break;
        server = raloenv__acceptOwnClient(listener, client);
        if (server < 0) break;
        close(listener);
        listener = -1;
        sockaddr_in local{};
        length = sizeof local;
        if (getsockname(client, reinterpret_cast<sockaddr*>(&local), &length) != 0) break;
        length = sizeof local;
        if (getsockname(server, reinterpret_cast<sockaddr*>(&local), &length) != 0) break;
        ok = true;
    } while (false);
    if (!ok) {
        closeKeepingErrno(listener);
        closeKeepingErrno(client);
        closeKeepingErrno(server);
        return -1;
    }
    pair[0] = client;
    pair[1] = server;
    trace(__FILE__, __LINE__, RaloEnvTraceTr, "RaloCtrlMainC::getSocketPair %i %i", client, server);
    return 0;
}
