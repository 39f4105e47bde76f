#pragma once
// The kernel server in the harness's own process: its tables made as its
// start makes them, the rounds of its main loop run by the harness, and
// programs played by the harness over the server's own module sockets. The
// link listener is opened at the start on loopback with a port of the
// system's choosing, so that every input finds it open and nobody outside can
// reach it; with that port a connection whose address names none never
// connects out. The socket layer releases the record of a closed socket two
// minutes later, as in the server: what that holds follows the rate of inputs
// and is bounded by it.
#include "FuzzRoot.h"

#include "ruvOCsd.h"
#include "ruvO_Clinx.h"
#include "ruvO_Cmodule.h"
#include "ruvoatta.h"
#include "ruvoCliSerConfig.h"
#include "ruvoCliSerRand.h"
#include "ruvoProtocol.h"
#include "ruvocliserthread.h"
#include "ruvohunt.h"
#include "ruvosig.h"
#include "ruvomemory.h"
#include "ruvostat.h"
#include "ruvothreads.h"
#include "ruvotimo.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
#include <vector>

// A step of the harness itself failed: no finding, but no run either.
[[noreturn]] inline void fuzzHarnessFailed(char const* what)
{
    std::fprintf(stderr, "harness: %s: %s\n", what, std::strerror(errno));
    std::abort();
}

inline void fuzzRuvoServerStart()
{
    static bool const started = [] {
        setenv("RUVO_WORKINGDIR", fuzzRoot().c_str(), 1);
        ruvoCliSerConfig__SerLinxBindToIpV4Addr = "127.0.0.1";
        ruvoCliSerConfig__SerLinxBindToPortNo = 0;
        ruvocliserthread__server_open();
        ruvomemory__init();
        ruvoCliSerRand__init();
        ruvostat__init();
        ruvothreads__ModuleInit(RUVOTHREADS__SLOT_RECORDS);
        ruvohunt__init();
        ruvotimo__init();
        ruvOCsd__init(ruvothreads__timo);
        // Made by the first open of the server's life: there for every input alike.
        ruvothreads__openOwnProcess();
        ruvO_Llinx__init();
        ruvO_Llinx__openListenerTry();
        return true;
    }();
    (void)started;
}

// The processes and the records the server holds for them: an input whose
// programs and peers have all gone must leave as many as it found.
struct FuzzRuvoHeld {
    uint32_t processes;
    uint32_t signals;
    uint32_t hunts;
    uint32_t attaches;
    uint32_t timeouts;

    static FuzzRuvoHeld now()
    {
        uint32_t processes = 0;
        ruvothreads__forEachNewestFirst([](RuvoThreadData*, void* count) { ++*static_cast<uint32_t*>(count); },
                                        &processes);
        return FuzzRuvoHeld{processes, ruvosig__inUse(), ruvohunt__inUse(), ruvoatta__inUse(), ruvotimo__inUse()};
    }
    bool operator!=(FuzzRuvoHeld const& other) const
    {
        return processes != other.processes || signals != other.signals || hunts != other.hunts ||
               attaches != other.attaches || timeouts != other.timeouts;
    }
};

// One round of the server's main loop, without waiting longer than the
// loop's shortest wait.
inline void fuzzRuvoServerPass()
{
    if (ruvostat__taskActive) ruvostat__work();
    timeval none{0, 0};
    ruvOCsd__select(&none);
    ruvO_Llinx__postSelectTimerDown();
}

// Reads what is waiting on a non-blocking socket; false once the other end
// has gone.
inline bool fuzzDrain(int fd, std::vector<uint8_t>* into = nullptr)
{
    uint8_t buffer[65536];
    for (;;) {
        ssize_t const n = recv(fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            if (into) into->insert(into->end(), buffer, buffer + n);
            continue;
        }
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

// A connected program as the server sees it: the server's end of a socket
// pair adopted as a module connection, the program's end kept here.
class FuzzRuvoModule {
public:
    static uint32_t const bits = RUVOCSD__UDS | RUVOCSD__SERVER_SIDE | RUVOCSD__USER_MODULE;

    FuzzRuvoModule()
    {
        int pair[2];
        if (socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) fuzzHarnessFailed("socketpair");
        serverSd_ = pair[0];
        client_ = pair[1];
        fcntl(client_, F_SETFL, O_NONBLOCK);
        if (!ruvO_Cmodule__adopt(serverSd_, bits)) std::abort();
    }
    ~FuzzRuvoModule()
    {
        if (client_ >= 0) close(client_);
    }
    FuzzRuvoModule(FuzzRuvoModule const&) = delete;
    FuzzRuvoModule& operator=(FuzzRuvoModule const&) = delete;

    int client() const { return client_; }
    bool served() const { return ruvOCsd__getSdRef(serverSd_) != 0; }

    void write(std::vector<uint8_t> const& bytes)
    {
        if (bytes.empty() || send(client_, bytes.data(), bytes.size(), MSG_NOSIGNAL) != ssize_t(bytes.size())) {
            std::abort();
        }
    }

    // Runs passes until a server message of the type comes; its bytes.
    std::vector<uint8_t> await(uint32_t type)
    {
        for (int pass = 0; pass < passesAtMost; ++pass) {
            fuzzRuvoServerPass();
            fuzzDrain(client_, &received_);
            std::vector<uint8_t> message;
            while (next(message)) {
                uint32_t got = 0;
                std::memcpy(&got, message.data() + 4, sizeof got);
                if (got == type) return message;
            }
        }
        std::abort();
    }

    // The program goes away as a dying one does; the server closes all it had.
    void leave()
    {
        shutdown(client_, SHUT_WR);
        for (int pass = 0; pass < passesAtMost && served(); ++pass) {
            fuzzRuvoServerPass();
            fuzzDrain(client_);
        }
        if (served()) std::abort();  // the server never saw the end
    }

private:
    static int const passesAtMost = 200;

    // The next whole message of what was read, with its appended part.
    bool next(std::vector<uint8_t>& message)
    {
        if (received_.size() < ruvoProtocol__headerLength) return false;
        uint32_t word0 = 0;
        uint32_t appended = 0;
        std::memcpy(&word0, received_.data(), sizeof word0);
        std::memcpy(&appended, received_.data() + offsetof(ruvoProtocol__Header, appendedLength), sizeof appended);
        size_t const total = ruvoProtocol__totalLength(word0);
        if (received_.size() < total + appended) return false;
        message.assign(received_.begin(), received_.begin() + total);
        received_.erase(received_.begin(), received_.begin() + total + appended);
        return true;
    }

    int serverSd_;
    int client_;
    std::vector<uint8_t> received_;
};
