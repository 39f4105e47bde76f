#include "OsLnhDeviceSynchFacadeC.h"

#include "OsLibDeviceSynchFacadeC.h"
#include "OsLnhNodeListC.h"
#include "OsLnhNodeSignals.h"
#include "SmAllAsynchFacadeC.h"

#include "oselhunt.h"

#include <cstring>

namespace {

const unsigned sendHuntMs = 10000;
const unsigned nodeHuntMs = 1000;

bool fail(SigRec** sig, bool freeOnFailure)
{
    if (freeOnFailure) OsLibDeviceSynchFacadeC::freeBuf(sig);
    return false;
}

bool sendToName(SigRec** sig, HeapStr const& name, bool freeOnFailure)
{
    const unsigned tid = OsLibDeviceSynchFacadeC::huntWithTmo(name.cstr(), sendHuntMs);
    if (tid == 0 || OsLibDeviceSynchFacadeC::send(sig, tid) == 0) return fail(sig, freeOnFailure);
    return true;
}

// "<node name>/<process name>".
HeapStr remoteName(String const& nodeName, OsLnhProcEnu proc)
{
    HeapStr name(nodeName);
    name += "/";
    name += osLnhGetProcName(proc).cstr();
    return name;
}

unsigned short ownNode()
{
    if (OsLnhDeviceSynchFacadeC::ourNodeId == ArNodeIdC::Undef) {
        OsLnhDeviceSynchFacadeC::ourNodeId = SmAllAsynchFacadeC::sendAndWaitGetLocalNodeId();
    }
    return OsLnhDeviceSynchFacadeC::ourNodeId;
}

bool sendToSupervision(SigRec** sig) { return OsLnhDeviceSynchFacadeC::osLnhSend(sig, OsLnh_osLnhSupervisionProc, true); }

}  // namespace

unsigned short OsLnhDeviceSynchFacadeC::ourNodeId = ArNodeIdC::Undef;

bool OsLnhDeviceSynchFacadeC::osLnhSend(SigRec** sig, OsLnhProcEnu proc, bool freeOnFailure)
{
    return sendToName(sig, HeapStr(osLnhGetProcName(proc)), freeOnFailure);
}

bool OsLnhDeviceSynchFacadeC::osLnhSend(SigRec** sig, ArNodeIdC const& node, OsLnhProcEnu proc, bool freeOnFailure)
{
    return osLnhSend(sig, static_cast<unsigned short>(node), proc, freeOnFailure);
}

bool OsLnhDeviceSynchFacadeC::osLnhSend(SigRec** sig, unsigned short node, OsLnhProcEnu proc, bool freeOnFailure)
{
    const unsigned short own = ownNode();
    OsLnhNodeListC& list = OsLnhNodeListC::getInstance();
    if (node != own && !list.nodeIsActive(node)) return fail(sig, freeOnFailure);
    if (node == 0 && own == 0) return osLnhSend(sig, proc, freeOnFailure);
    HeapStr nodeName;
    if (!list.copyNodeName(node, nodeName)) return fail(sig, freeOnFailure);
    return sendToName(sig, remoteName(nodeName, proc), freeOnFailure);
}

bool OsLnhDeviceSynchFacadeC::osLnhSend(SigRec** sig, char const* nodeName, OsLnhProcEnu proc, bool freeOnFailure)
{
    return sendToName(sig, remoteName(ConstStr(nodeName), proc), freeOnFailure);
}

void OsLnhDeviceSynchFacadeC::osLnhBroadcast(SigRec** sig, OsLnhProcEnu proc, bool alsoLocal)
{
    OsLnhNodeListC::getInstance().sendSigToAllNodes(sig, proc, alsoLocal);
    OsLibDeviceSynchFacadeC::freeBuf(sig);
}

bool OsLnhDeviceSynchFacadeC::osLnhHunt(SigRec** huntSig, ArNodeIdC const& node, OsLnhProcEnu proc, unsigned* tid)
{
    OsLnhNodeListC& list = OsLnhNodeListC::getInstance();
    const unsigned short id = node;
    *tid = 0;
    HeapStr name(osLnhGetProcName(proc));
    if (id != 0) {
        HeapStr nodeName;
        if (!list.copyNodeName(id, nodeName)) return false;
        name = remoteName(nodeName, proc);
    } else if (!list.nodeExists(id)) {
        return false;
    }
    *tid = OsLibDeviceSynchFacadeC::huntWithTmo(name.cstr(), nodeHuntMs);
    if (*tid == 0) OsLibDeviceSynchFacadeC::huntWithoutTmo(name.cstr(), nullptr, reinterpret_cast<void**>(huntSig));
    return true;
}

bool OsLnhDeviceSynchFacadeC::osLnhAddPeerNode(char const* name, ArNodeIdC const& node, ArIpAddressC const& ip,
                                              char const* detail)
{
    const unsigned nameLength = static_cast<unsigned>(strlen(name));
    unsigned size = 20 + nameLength + 2;
    if (detail != nullptr) size += static_cast<unsigned>(strlen(detail)) + 1;
    SigRec* sig = osLnhAllocNodeAdded(size, node, false, name);
    if (sig == nullptr) return false;
    auto* bytes = reinterpret_cast<unsigned char*>(sig);
    ip.toAddr(bytes + OsLnhNodeFieldAddress);
    if (detail != nullptr) memcpy(bytes + OsLnhNodeFieldName + nameLength + 1, detail, strlen(detail) + 1);
    return sendToSupervision(&sig);
}

bool OsLnhDeviceSynchFacadeC::osLnhRegisterNode(char const* name, ArNodeIdC const& node, ArIpAddressC const& ip)
{
    const unsigned short length = static_cast<unsigned short>(strlen(name) + 1);
    auto* sig = static_cast<SigRec*>(OsLibDeviceSynchFacadeC::allocSigClear(length + 20u, OsLnhSigRegisterNode));
    if (sig == nullptr) return false;
    auto* bytes = reinterpret_cast<unsigned char*>(sig);
    const unsigned short id = node;
    memcpy(bytes + OsLnhNodeFieldId, &id, sizeof id);
    ip.toAddr(bytes + OsLnhNodeFieldAddress);
    memcpy(bytes + OsLnhRegisterFieldNameLength, &length, sizeof length);
    memcpy(bytes + OsLnhRegisterFieldName, name, length);
    return sendToSupervision(&sig);
}

bool OsLnhDeviceSynchFacadeC::osLnhNodeIsActive(ArNodeIdC const& node)
{
    return OsLnhNodeListC::getInstance().nodeIsActive(node);
}

bool OsLnhDeviceSynchFacadeC::osLnhSetSupSetting(OsLnhSupSettingsEnuC const& setting, unsigned short value)
{
    osel_linx_setSupSetting(static_cast<unsigned char>(setting), value);
    return true;
}

void OsLnhDeviceSynchFacadeC::osLnhSetLocalNode(...) {}

void OsLnhDeviceSynchFacadeC::osLnhSetLinkTestDuration(unsigned short) {}

void* OsLnhDeviceSynchFacadeC::getHandle() { return nullptr; }

int osLnhDeviceSynchFacadeOsLnhSend(SigRec** sig, int proc, int freeOnFailure)
{
    return OsLnhDeviceSynchFacadeC::osLnhSend(sig, static_cast<OsLnhProcEnu>(proc), freeOnFailure != 0) ? 1 : 0;
}
