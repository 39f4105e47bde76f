// What a logged-in user types into a switch-monitor session, cut into
// receives as the socket delivers them: the session's line editing, then
// each finished line through the main menu, the dumps with their arguments,
// the trace levels and the dialogues that ask for port references,
// channels, highways, slots and numbers. The session runs in the harness's
// process as in the monitor's own, beside a private kernel with the
// exchange played around it; every peer answers at once and keeps nothing,
// so neither time nor memory grows with the runs.
//
// What a session leaves to the next one is taken back after it, so that
// each input starts from the same state: the highway recorder, which runs
// on after its session for four minutes, and the trace levels and number
// of files that its end stores with the system manager, from where the
// next session takes them. The values of the dialogues (the call recording's port and
// channel, the receive slot's five) are each typed before they are used,
// so what an input left there is never read. Only the ISDN loops ("il")
// stay as an input leaves them: nothing outside the session tells whether
// they are set, and "il" only toggles them; they do not grow, since a
// second "il" takes every loop away, so an input meets them set or not.
#include "FuzzLayerProcess.h"
#include "FuzzRoot.h"

#include "CrMonSwitchMonC.h"

#include "ArTypData.h"
#include "SmSysDbAccessAsynchFacadeC.h"

#include "acmpeer.h"
#include "exchangesim.h"
#include "porttablepeer.h"
#include "testpeersprocess.h"
#include "testpeersserver.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// One ISDN port of two B channels in service, for the loop command.
const uint16_t isdnPort = 12;

std::vector<PortTablePortS> portTable()
{
    PortTablePortS isdn{isdnPort, 5, 3, 20, 0x5100, 0x9000, 0, {}};
    isdn.channels[0] = {1, 4, 2, 40};
    isdn.channels[1] = {1, 5, 2, 41};
    return {isdn};
}

ExchangeSimConfigS exchangeConfig()
{
    ExchangeSimConfigS config;
    config.monitorPeers = true;
    config.switchMonitor = false;
    config.keepReceived = false;
    config.ports[isdnPort] = {3, 0, 5, true};
    return config;
}

struct WorldS {
    TestPeerServerC kernel;
    PortTablePeerC ports{portTable()};
    ExchangeSimC exchange{exchangeConfig()};
    AcmPeerC acm{"fuzz"};
    // brol's own processes the session writes to take the requests only.
    TestPeerScriptC switching{"crSwiContProc", {}};
    TestPeerScriptC dspManager{"crDspManProc", {}};
};

WorldS& world()
{
    static WorldS* const made = [] {
        fuzzRoot();
        auto* w = new WorldS;
        if (!w->kernel.start()) std::abort();
        w->ports.keepNothing();
        w->exchange.addRules("hdCmpMainProc", w->ports.portRules());
        w->exchange.addRules("hdCmpSwitchingProc", w->ports.switchingRules());
        w->acm.keepNothing();
        w->switching.keepNothing();
        w->dspManager.keepNothing();
        if (!w->exchange.start() || !w->acm.start() || !w->switching.start() || !w->dspManager.start())
            std::abort();
        fuzzBecomeLayerMain("crMonSwitchProc");
        // The peers and the kernel end with the harness, and the kernel's
        // working directory goes.
        std::atexit([] { delete &world(); });
        return w;
    }();
    return *made;
}

// As the socket hands a receive to the session.
void receive(CrMonSwitchMonC& session, uint8_t const* bytes, size_t size)
{
    ArTypDataStruct* data = arLibDataAllocBuf(bytes, static_cast<unsigned short>(size), 0);
    if (data == nullptr) std::abort();
    session.processInput(data);
    arLibDataFreeBuf(data);
}

// The terminal asks for echo, the user logs in: the session's state after
// a login, before the first typed byte.
void logIn(CrMonSwitchMonC& session)
{
    static uint8_t const doEcho[] = {0xFF, 0xFD, 0x01};
    static uint8_t const line[] = {'f', 'u', 'z', 'z', '\r'};
    session.start();
    // Each a receive of its own, as the terminal sends them after each prompt.
    receive(session, doEcho, sizeof doEcho);
    receive(session, line, sizeof line);  // user name
    receive(session, line, sizeof line);  // password
}

// The settings the system manager holds before the first session: no
// trace level on, no trace files.
void storeFirstSettings()
{
    if (!SmSysDbAccessAsynchFacadeC::sendAndWaitSetSwimonSettings(0, false, false, false, false, false, false, false,
                                                                  false, false, false))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    world();
    if (size == 0) return 0;
    // The first byte sets the size of the receives (1 to 256), the rest is
    // typed.
    size_t const cut = size_t{data[0]} + 1;
    {
        CrMonSwitchMonC session;
        logIn(session);
        // A stopped session's socket no longer forwards what comes.
        for (size_t at = 1; at < size && !session.checkServerClosingDown(); at += cut)
            receive(session, data + at, std::min(cut, size - at));
        // The user closes the connection.
        session.stop(true);
    }
    CrMonSwitchMonC::processStopRecordFromTsToFile(true);
    storeFirstSettings();
    fuzzDrainOwnQueue();  // answers and time-outs the session did not wait for
    return 0;
}
