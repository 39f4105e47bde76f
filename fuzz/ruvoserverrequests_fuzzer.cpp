// A client connection's bytes as the kernel server gets them: a socket of
// the server's own select loop, cut into messages by its module reader and
// each handled by its request handler (init, open, send, receive, hunt,
// attach, timeouts, names, links), the answers read back by the harness.
// At the end the client goes away, as a dying program does, and the server
// closes everything the connection opened: processes, signals, hunts,
// attaches or timeouts left behind end the run.
//
// What the server keeps past the end of a connection cannot be taken back by
// any request: a connection record without a link stays for good, and a link
// leaves its connection entry in the server's list when it is removed. Every
// input therefore finds the records and entries of the inputs before it, and
// the harness bounds them: over its life it lets at most so many connection
// and link requests through, and refuses the inputs past that. Links never
// leave the harness: the link listener is on loopback (FuzzRuvoServer.h), and
// an input whose connection names a port to connect to is refused, so that
// every connection has the listener's port 0 and never connects out.
#include "FuzzRuvoServer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// More than enough for what one input can ask.
const int passesAtMost = 200;
const size_t inputAtMost = 64 * 1024;
const size_t connectionRequestsAtMost = 20000;
const size_t linkRequestsAtMost = 20000;

size_t connectionRequests = 0;
size_t linkRequests = 0;

// Calls f(type, message, length) for each request of the bytes, cut as the
// server's module reader cuts them, up to where it would refuse the stream.
template <class F>
void forEachRequest(uint8_t const* data, size_t size, F f)
{
    size_t at = 0;
    while (at + ruvoProtocol__headerLength <= size) {
        uint32_t word0 = 0;
        uint32_t appended = 0;
        std::memcpy(&word0, data + at, sizeof word0);
        std::memcpy(&appended, data + at + offsetof(ruvoProtocol__Header, appendedLength), sizeof appended);
        uint32_t const total = ruvoProtocol__totalLength(word0);
        if (!ruvoProtocol__totalLengthValid(total) || at + total > size) return;
        if (appended != 0 && !ruvoProtocol__appendedLengthValid(appended)) return;
        f(ruvoProtocol__requestType(word0), data + at, total);
        at += size_t(total) + appended;
    }
}

// False when the input would connect out or go past the bounds.
bool admitted(uint8_t const* data, size_t size)
{
    size_t connections = 0;
    size_t links = 0;
    bool namesPort = false;
    forEachRequest(data, size, [&](uint8_t type, uint8_t const* message, uint32_t length) {
        if (type == CS_CREATELINK) ++links;
        if (type != CS_CREATECONNECTION) return;
        ++connections;
        // Read from an aligned copy, as the server's handlers read it.
        std::vector<uint8_t> const copy(message, message + length);
        ruvoCsCreateConnectionRec rec;
        char const* strings[4] = {};
        if (ruvoProtocol__readCsCreateConnection(copy.data(), copy.size(), rec, strings) && strings[1] != nullptr &&
            std::strchr(strings[1], ':') != nullptr) {
            namesPort = true;
        }
    });
    if (namesPort || connectionRequests + connections > connectionRequestsAtMost ||
        linkRequests + links > linkRequestsAtMost) {
        return false;
    }
    connectionRequests += connections;
    linkRequests += links;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    fuzzRuvoServerStart();
    static FuzzRuvoHeld const before = FuzzRuvoHeld::now();
    if (size > inputAtMost || !admitted(data, size)) return 0;
    FuzzRuvoModule program;
    int const client = program.client();

    size_t written = 0;
    for (int pass = 0; pass < passesAtMost && program.served(); ++pass) {
        if (written < size) {
            ssize_t const n = send(client, data + written, size - written, MSG_NOSIGNAL);
            if (n > 0) written += static_cast<size_t>(n);
        }
        if (written == size && pass > 0) shutdown(client, SHUT_WR);
        fuzzRuvoServerPass();
        fuzzDrain(client);
    }
    if (program.served()) std::abort();  // the server never saw the end
    if (FuzzRuvoHeld::now() != before) std::abort();  // the input left something behind
    return 0;
}
