// The stream of one link connection from a peer kernel server, read by the
// server's own link code: a loopback socket accepted and handed to the link
// connections as the link listener hands them over, cut into messages by
// their framing, and each message handled by the link handler (CONN, PING,
// PONG, publications, queries, withdrawals, signals to local processes), the
// server's answers read back by the harness. A local program with the process
// "target" is connected during the input, so that signals from the peer have
// a process to reach; it goes away once the server has read the whole input,
// and then the peer goes away too, which ends the link. Only accepted
// sockets are played: the server's own connect comes after a random delay of
// seconds, which no input could make the same twice.
//
// The link itself lives as long as the harness: its connection entry is never
// taken out of the server's list, so one made per input would pile up. It is
// created once, by a program whose process cannot be asked for over a link
// (its name is longer than any name a query may carry), and brought up and
// down once before the first input, so that every input meets a link that was
// up before and is down now (no publish table, no link process, no proxies).
// What still differs from one input to the next: the generations of the
// process slots and the counters of the statistics. Processes, signals, hunts,
// attaches or timeouts left behind by an input are a fault and end the run.
#include "FuzzRuvoServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <string>
#include <sys/ioctl.h>
#include <linux/sockios.h>

namespace {

const size_t inputAtMost = 64 * 1024;
const int passesAtMost = 400;
// The link is never supervised with PING while an input runs.
const uint32_t supervisionMs = 0x7FFFFFFF;

struct Listener {
    int sd;
    sockaddr_in address;
};

// The harness's own loopback listener that plays the link listener's accept.
Listener const& listener()
{
    static Listener const made = [] {
        Listener l{socket(AF_INET, SOCK_STREAM, 0), {}};
        l.address.sin_family = AF_INET;
        l.address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof l.address;
        if (l.sd < 0 || bind(l.sd, reinterpret_cast<sockaddr*>(&l.address), length) != 0 || listen(l.sd, 4) != 0 ||
            getsockname(l.sd, reinterpret_cast<sockaddr*>(&l.address), &length) != 0) {
            fuzzHarnessFailed("listener");
        }
        return l;
    }();
    return made;
}

uint32_t answerSpid(std::vector<uint8_t> const& message)
{
    uint32_t spid = 0;
    std::memcpy(&spid, message.data() + ruvoProtocol__headerLength, sizeof spid);
    return spid;
}

// A program of its own: init and the process; the process's spid.
uint32_t connectProgram(FuzzRuvoModule& program, char const* moduleName, char const* processName)
{
    program.write(ruvoProtocol__csInit(getpid(), 0, 0, moduleName));
    program.await(SC_ENV);
    program.write(ruvoProtocol__csOpen(0, getpid(), 0, processName));
    uint32_t const spid = answerSpid(program.await(SC_OPEN));
    if (spid == 0) std::abort();
    return spid;
}

class Peer {
public:
    // Connects and hands the server's end to the link connections.
    Peer()
    {
        Listener const& l = listener();
        // Nothing here blocks but the accept, which the fuzzer's timer
        // signals may interrupt.
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (fd_ < 0) fuzzHarnessFailed("socket");
        if (connect(fd_, reinterpret_cast<sockaddr const*>(&l.address), sizeof l.address) != 0 &&
            errno != EINPROGRESS) {
            fuzzHarnessFailed("connect");
        }
        do {
            serverSd_ = accept(l.sd, nullptr, nullptr);
        } while (serverSd_ < 0 && errno == EINTR);
        if (serverSd_ < 0) fuzzHarnessFailed("accept");
        ruvO_Clinx__adopt(serverSd_);
    }
    ~Peer() { close(fd_); }
    Peer(Peer const&) = delete;
    Peer& operator=(Peer const&) = delete;

    bool served() const { return ruvOCsd__getSdRef(serverSd_) != 0; }

    // Writes the bytes while the server runs, until it has read all it got.
    void deliver(uint8_t const* data, size_t size, FuzzRuvoModule& a, FuzzRuvoModule& b)
    {
        size_t written = 0;
        for (int pass = 0; pass < passesAtMost; ++pass) {
            if (written < size) {
                ssize_t const n = send(fd_, data + written, size - written, MSG_NOSIGNAL);
                if (n > 0) written += size_t(n);
                if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) written = size;
            }
            if (written == size && (!served() || allRead())) return;
            fuzzRuvoServerPass();
            drainAll(a, b);
        }
        std::abort();  // the server stopped reading
    }

    // The peer goes away; the server ends the link.
    void leave(FuzzRuvoModule& a)
    {
        shutdown(fd_, SHUT_WR);
        for (int pass = 0; pass < passesAtMost && served(); ++pass) {
            fuzzRuvoServerPass();
            fuzzDrain(fd_);
            fuzzDrain(a.client());
        }
        if (served()) std::abort();  // the server never saw the end
    }

    void drainAll(FuzzRuvoModule& a, FuzzRuvoModule& b)
    {
        fuzzDrain(fd_);
        fuzzDrain(a.client());
        fuzzDrain(b.client());
    }

private:
    // Nothing of ours unacknowledged, nothing waiting at the server's end.
    bool allRead() const
    {
        int unsent = 0;
        int waiting = 0;
        return ioctl(fd_, SIOCOUTQ, &unsent) == 0 && unsent == 0 && ioctl(serverSd_, FIONREAD, &waiting) == 0 &&
               waiting == 0;
    }

    int fd_ = -1;
    int serverSd_ = -1;
};

// The program that created the link; it stays for the harness's life.
FuzzRuvoModule& linkOwner()
{
    static FuzzRuvoModule* const owner = [] {
        fuzzRuvoServerStart();
        auto* program = new FuzzRuvoModule;
        std::string const name = "linkowner" + std::string(300, '.');
        uint32_t const spid = connectProgram(*program, "fuzzlinkowner", name.c_str());
        char const* connection[4] = {"fuzzpeer", "127.0.0.1", "", ""};
        program->write(ruvoProtocol__csCreateConnection(spid, connection, 0, supervisionMs));
        program->await(SC_CREATECONNECTION);
        char const* link[3] = {"peer", "", ""};
        program->write(ruvoProtocol__csCreateLink(spid, link, "tcpcm/fuzzpeer\0"));
        ruvoScAnswerRec answer{};
        std::vector<uint8_t> const message = program->await(SC_CREATELINK);
        if (!ruvoProtocol__read(message.data(), message.size(), answer) || answer.result != 0) std::abort();
        // Up and down once: the state every input starts from.
        Peer peer;
        uint8_t conn[16] = {'C', 3};
        peer.deliver(conn, sizeof conn, *program, *program);
        peer.leave(*program);
        return program;
    }();
    return *owner;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    FuzzRuvoModule& owner = linkOwner();
    static FuzzRuvoHeld const before = FuzzRuvoHeld::now();
    if (size > inputAtMost) return 0;
    FuzzRuvoModule target;
    connectProgram(target, "fuzzlinktarget", "target");
    {
        Peer peer;
        peer.deliver(data, size, owner, target);
        target.leave();
        peer.leave(owner);
    }
    fuzzDrain(owner.client());
    if (FuzzRuvoHeld::now() != before) std::abort();  // the input left something behind
    return 0;
}
