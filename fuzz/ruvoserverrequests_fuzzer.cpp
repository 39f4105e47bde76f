// A client connection's bytes as the kernel server gets them: a socket of
// the server's own select loop, cut into messages by its module reader and
// each handled by its request handler (init, open, send, receive, hunt,
// attach, timeouts, names, links), the answers read back by the harness.
// At the end the client goes away, as a dying program does, and the server
// closes everything the connection opened.
#include "FuzzRoot.h"

#include "ruvOCsd.h"
#include "ruvO_Cmodule.h"
#include "ruvocliserthread.h"
#include "ruvohunt.h"
#include "ruvomemory.h"
#include "ruvostat.h"
#include "ruvothreads.h"
#include "ruvotimo.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

const uint32_t slotRecords = 2048;
const uint32_t moduleBits = RUVOCSD__UDS | RUVOCSD__SERVER_SIDE | RUVOCSD__USER_MODULE;
// More than enough for what one input can ask.
const int passesAtMost = 200;
const size_t inputAtMost = 64 * 1024;

// The server's start, as its main loop makes it.
void startServer()
{
    static bool const started = [] {
        setenv("RUVO_WORKINGDIR", fuzzRoot().c_str(), 1);
        ruvocliserthread__server_open();
        ruvomemory__init();
        ruvostat__init();
        ruvothreads__ModuleInit(slotRecords);
        ruvohunt__init();
        ruvotimo__init();
        ruvOCsd__init(ruvothreads__timo);
        return true;
    }();
    (void)started;
}

void drain(int fd)
{
    char buffer[65536];
    while (read(fd, buffer, sizeof buffer) > 0) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    startServer();
    if (size > inputAtMost) return 0;
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) std::abort();
    int const client = pair[1];
    fcntl(client, F_SETFL, O_NONBLOCK);
    if (!ruvO_Cmodule__adopt(pair[0], moduleBits)) std::abort();

    size_t written = 0;
    for (int pass = 0; pass < passesAtMost && ruvOCsd__getSdRef(pair[0]) != 0; ++pass) {
        if (written < size) {
            ssize_t const n = write(client, data + written, size - written);
            if (n > 0) written += static_cast<size_t>(n);
        }
        if (written == size && pass > 0) shutdown(client, SHUT_WR);
        timeval none{0, 0};
        ruvOCsd__select(&none);
        drain(client);
    }
    if (ruvOCsd__getSdRef(pair[0]) != 0) std::abort();  // the server never saw the end
    close(client);
    return 0;
}
