// Bytes from a telnet client, cut into receives as the socket delivers
// them: the server parser as a monitor session makes it (with its service,
// so with the login dialogue), from the opening negotiation through the
// answer to ECHO, the user-name and password prompts and the login check,
// and the same bytes through the client parser. The login check asks the
// access-control process and the system manager over the kernel, so a
// private kernel runs beside the harness with both played; they answer at
// once and keep nothing. Without a socket the parser's answers go nowhere.
#include "FuzzCaughtUp.h"
#include "FuzzLayerProcess.h"
#include "FuzzRoot.h"

#include "IaTlnClientParserC.h"
#include "IaTlnServerParserC.h"
#include "MaAcmServiceC.h"

#include "ArTypData.h"

#include "acmpeer.h"
#include "exchangesim.h"
#include "testpeersserver.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

ExchangeSimConfigS exchangeConfig()
{
    ExchangeSimConfigS config;
    config.mediaProxy = false;
    config.networkManager = false;
    config.dspMonitor = false;
    config.switchMonitor = false;
    config.keepReceived = false;
    return config;
}

struct WorldS {
    TestPeerServerC kernel;
    ExchangeSimC exchange{exchangeConfig()};  // the system manager's local node
    AcmPeerC acm{"secret"};
    unsigned errorProcess = 0;  // takes a report of each unknown command
};

WorldS& world()
{
    static WorldS* const made = [] {
        fuzzRoot();
        auto* w = new WorldS;
        if (!w->kernel.start()) std::abort();
        w->acm.keepNothing();
        w->exchange.addRules("maErrProc", {fuzzProbeRule()});
        if (!w->exchange.start() || !w->acm.start()) std::abort();
        fuzzBecomeLayerMain("maMonTelnet");
        w->errorProcess = fuzzPeerOf("maErrProc");
        // The peers and the kernel end with the harness, and the kernel's
        // working directory goes.
        std::atexit([] { delete &world(); });
        return w;
    }();
    return *made;
}

using ReceivesT = std::vector<std::vector<uint8_t>>;

void feed(IaTlnParserC& parser, ReceivesT const& receives)
{
    for (std::vector<uint8_t> const& bytes : receives) {
        ArTypDataStruct* data = arLibDataAllocBuf(bytes.data(), static_cast<unsigned short>(bytes.size()), 0);
        if (data == nullptr) std::abort();
        parser.handleData(data);
        // Once logged in the bytes are the session's, which the caller frees.
        arLibDataFreeBuf(data);
    }
}

}  // namespace

// The first byte's lowest bit picks a passive terminal; then each receive
// is a byte n and the n + 1 bytes behind it (the last one what is left).
extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    world();
    if (size == 0) return 0;
    auto const mode = (data[0] & 1) != 0 ? IaTlnParserC::Passive : IaTlnParserC::Echoing;
    ReceivesT receives;
    for (size_t at = 1; at + 1 < size;) {
        size_t const length = std::min<size_t>(size_t{data[at]} + 1, size - at - 1);
        receives.emplace_back(data + at + 1, data + at + 1 + length);
        at += 1 + length;
    }
    {
        // As the monitor session of the maintenance password makes it.
        IaTlnServerParserC server(nullptr, MaAcmServiceC(static_cast<MaAcmServiceC::Enu>(4)));
        server.handleIncomingConnection(mode);
        // A passive start has the socket hand the parser a DO ECHO as if
        // the terminal had sent it; without a socket the harness does.
        if (mode == IaTlnParserC::Passive)
            feed(server, {{IaTlnParserC::IAC, IaTlnParserC::DO, IaTlnParserC::ECHO}});
        feed(server, receives);
    }  // a user who logged in is logged out
    IaTlnClientParserC client(nullptr, "user", "secret");
    feed(client, receives);
    fuzzAwaitCaughtUp(world().errorProcess);
    fuzzDrainOwnQueue();  // answers that came after their wait
    return 0;
}
