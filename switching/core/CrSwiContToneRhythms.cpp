// Tone rhythms of a country added or removed on a node, and the tone
// timers of the connectable objects and the DECT endpoints' mute timers.

#include "CrSwiContC.h"

#include "CrSwiAsynchProxyC.h"
#include "CrSwiContTrace.h"
#include "SwitchRecords.h"
#include "SwitchServiceRecords.h"

#include "CrToneC.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "OsLnhDeviceSynchFacadeC.h"
#include "SwitchAceDectTmoRec.h"
#include "SwitchAcsTmoRec.h"

#include <cstring>
#include <string>

namespace {

const unsigned short everyNode = 0xFFFF;
const size_t maxText = 254;

}  // namespace

void CrSwiContC::handleTimer(SigRec*& sig)
{
    if (sig->sigNo == SwitchAcsTimeoutSig && crswi__holds(sig, sizeof(SwitchAcsTmoRec))) {
        mySwiMgr.acsTimeout(reinterpret_cast<SwitchAcsTmoRec*>(sig));
        return;
    }
    if (sig->sigNo == SwitchAceDectTmoSig && crswi__holds(sig, sizeof(SwitchAceDectTmoRec))) {
        mySwiMgr.dectMuteTmo(reinterpret_cast<SwitchAceDectTmoRec*>(sig));
        return;
    }
    reportUnknownSignalMinor(SwitchTimerFamily, static_cast<unsigned short>(switchOperationOf(sig->sigNo)));
}

void CrSwiContC::executeToneRhythmsCommand(SigRec*& sig, bool add)
{
    const unsigned textAt = offsetof(SwitchHandleToneRhythmsRec, text);
    if (!crswi__holds(sig, textAt)) return;
    auto const* request = reinterpret_cast<SwitchHandleToneRhythmsRec const*>(sig);
    const unsigned short node = request->node;
    if (node != everyNode && node != static_cast<unsigned short>(CrSwiAsynchProxyC::getLocalNodeId())) {
        const bool sent = OsLnhDeviceSynchFacadeC::osLnhSend(&sig, node, OsLnh_crSwiContProc, true);
        crswi__traceNote(sent ? "CrSwiContC: Send tone rhythms command to nodeId: %u"
                              : "CrSwiContC: Could not send tone rhythms command to nodeId: %u",
                         unsigned(node));
        return;
    }
    // The text ends at its NUL, at the end of the signal or after 254
    // characters, whichever comes first.
    const unsigned size = OsLibDeviceSynchFacadeC::bufSize(&sig);
    char const* start = reinterpret_cast<char const*>(sig) + textAt;
    const std::string text(start, strnlen(start, std::min<size_t>(size - textAt, maxText)));
    const ArVntCountryEnu country = request->country;
    crswi__traceNote("%s%s", add ? "CrSwiContC: Add tone rhythms of country " : "CrSwiContC: Remove tone rhythms of country ",
                     text.c_str());
    if (add)
        CrToneC::addToneRhythms(country, text.c_str());
    else
        CrToneC::removeToneRhythms(country, text.c_str());
    if (node != everyNode || !CrSwiAsynchProxyC::localNodeIsMaster()) return;
    crswi__traceNote("CrSwiContC: Send tone rhythms command to satellites");
    OsLnhDeviceSynchFacadeC::osLnhBroadcast(&sig, OsLnh_crSwiContProc, false);
}
