#include "OsLnhAsynchObserverC.h"

#include "OsLibDeviceSynchFacadeC.h"
#include "OsLnhDeviceSynchFacadeC.h"
#include "OsLnhNodeSignals.h"

namespace {

const unsigned nodeFamily = 0x0C;
const unsigned subscriptionSize = 8;

void observerToSupervision(unsigned signo)
{
    auto* sig = static_cast<SigRec*>(OsLibDeviceSynchFacadeC::allocSig(subscriptionSize, signo));
    OsLnhDeviceSynchFacadeC::osLnhSend(&sig, OsLnh_osLnhSupervisionProc, true);
}

bool knownEvent(unsigned signo)
{
    return signo == OsLnhSigNodeRemoved || signo == OsLnhSigNodeAdded || signo == OsLnhSigNodeStateChanged;
}

// The last byte each event must hold.
unsigned minimumSize(unsigned signo)
{
    switch (signo) {
    case OsLnhSigNodeAdded: return OsLnhNodeFieldActive;
    case OsLnhSigNodeStateChanged: return OsLnhNodeFieldState;
    default: return OsLnhNodeFieldId + 1;
    }
}

}  // namespace

OsLnhAsynchObserverC::~OsLnhAsynchObserverC() = default;

void OsLnhAsynchObserverC::hdlAddPeerNode(unsigned short, char const*, bool) const {}

void OsLnhAsynchObserverC::hdlRemovePeerNode(unsigned short) const {}

void OsLnhAsynchObserverC::hdlUpdateNodeState(unsigned short, bool) const {}

void OsLnhAsynchObserverC::attach() const { observerToSupervision(OsLnhSigAttach); }

void OsLnhAsynchObserverC::detach() const { observerToSupervision(OsLnhSigDetach); }

bool OsLnhAsynchObserverC::update(SigRec*& sig) const
{
    if (sig == nullptr || sig->sigNo >> 8 != nodeFamily) return false;
    if (!knownEvent(sig->sigNo)) return false;
    if (OsLibDeviceSynchFacadeC::bufSize(&sig) <= minimumSize(sig->sigNo)) {
        // Too short for its fields: nothing to tell the handlers.
        OsLibDeviceSynchFacadeC::freeBuf(&sig);
        return true;
    }
    const unsigned short node = osLnhNodeOf(sig);
    auto const* bytes = reinterpret_cast<unsigned char const*>(sig);
    switch (sig->sigNo) {
    case OsLnhSigNodeRemoved:
        OsLibDeviceSynchFacadeC::ramlogPrintf("Node %d removed\n", node);
        hdlRemovePeerNode(node);
        break;
    case OsLnhSigNodeAdded: {
        const HeapStr name = osLnhNodeNameOf(sig);
        const bool active = bytes[OsLnhNodeFieldActive] != 0;
        OsLibDeviceSynchFacadeC::ramlogPrintf("New node added: %d, %s\n", node, name.cstr());
        hdlAddPeerNode(node, name.cstr(), active);
        break;
    }
    case OsLnhSigNodeStateChanged: {
        const bool active = bytes[OsLnhNodeFieldState] != 0;
        OsLibDeviceSynchFacadeC::ramlogPrintf("Node %d state changed to: %s\n", node, active ? "Active" : "Inactive");
        hdlUpdateNodeState(node, active);
        break;
    }
    }
    OsLibDeviceSynchFacadeC::freeBuf(&sig);
    return true;
}
