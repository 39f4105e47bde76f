#include "OsLnhNodeListC.h"

#include "OsLibDeviceSynchFacadeC.h"
#include "OsLnhDeviceSynchFacadeC.h"
#include "OsLnhNodeSignals.h"

#include <cstring>

namespace {

// Holds the list's lock for its lifetime.
class ListLock {
public:
    explicit ListLock(OsLnhNodeListC& list) : list_(list) { list_.lock(); }
    ~ListLock() { list_.unlock(); }
    ListLock(ListLock const&) = delete;
    ListLock& operator=(ListLock const&) = delete;

private:
    OsLnhNodeListC& list_;
};

}  // namespace

OsLnhNodeListC& OsLnhNodeListC::getInstance()
{
    // Lives until the program ends: senders may use it during the stop.
    static OsLnhNodeListC* const list = new OsLnhNodeListC;
    return *list;
}

OsLnhNodeListC::OsLnhNodeListC() { slots_[0] = new NodeEntryS{HeapStr(""), true}; }

OsLnhNodeListC::~OsLnhNodeListC()
{
    for (unsigned short node = 0; node <= maxNode; ++node) release(node);
}

void OsLnhNodeListC::release(unsigned short node)
{
    delete slots_[node];
    slots_[node] = nullptr;
}

void OsLnhNodeListC::addPeerNode(unsigned short node, char const* name, bool active)
{
    if (node > maxNode) return;
    ListLock hold(*this);
    NodeEntryS* entry = new NodeEntryS{HeapStr(name != nullptr ? name : ""), active};
    release(node);
    slots_[node] = entry;
}

void OsLnhNodeListC::removePeerNode(unsigned short node)
{
    if (node > maxNode) return;
    ListLock hold(*this);
    release(node);
    pendingStates_[node] = PendingNone;
}

bool OsLnhNodeListC::updateNodeState(unsigned short node, bool active)
{
    if (node > maxNode) return false;
    ListLock hold(*this);
    if (slots_[node] == nullptr) {
        pendingStates_[node] = active ? PendingActiveNoEntry : PendingInactiveNoEntry;
        return false;
    }
    slots_[node]->active = active;
    pendingStates_[node] = active ? PendingActive : PendingNone;
    return true;
}

bool OsLnhNodeListC::nodeIsActive(unsigned short node)
{
    if (node > maxNode) return false;
    ListLock hold(*this);
    return slots_[node] != nullptr && slots_[node]->active;
}

bool OsLnhNodeListC::nodeExists(unsigned short node)
{
    if (node > maxNode) return false;
    ListLock hold(*this);
    return slots_[node] != nullptr;
}

char const* OsLnhNodeListC::getNodeName(unsigned short node)
{
    if (node > maxNode) return nullptr;
    ListLock hold(*this);
    return slots_[node] != nullptr ? slots_[node]->name.cstr() : nullptr;
}

bool OsLnhNodeListC::copyNodeName(unsigned short node, HeapStr& name)
{
    if (node > maxNode) return false;
    ListLock hold(*this);
    if (slots_[node] == nullptr) return false;
    name = slots_[node]->name;
    return true;
}

unsigned OsLnhNodeListC::nodeGetPendingState(unsigned short node)
{
    if (node > maxNode) return PendingOutOfRange;
    ListLock hold(*this);
    return pendingStates_[node];
}

void OsLnhNodeListC::sendSigToAllNodes(SigRec* const* sig, OsLnhProcEnu proc, bool alsoLocal)
{
    ListLock hold(*this);
    if (alsoLocal) {
        SigRec* copy = static_cast<SigRec*>(OsLibDeviceSynchFacadeC::allocCopy(reinterpret_cast<void**>(const_cast<SigRec**>(sig))));
        OsLnhDeviceSynchFacadeC::osLnhSend(&copy, proc, true);
    }
    for (unsigned short node = 1; node <= maxNode; ++node) {
        if (slots_[node] == nullptr || !slots_[node]->active) continue;
        SigRec* copy = static_cast<SigRec*>(OsLibDeviceSynchFacadeC::allocCopy(reinterpret_cast<void**>(const_cast<SigRec**>(sig))));
        const HeapStr name(slots_[node]->name);
        OsLnhDeviceSynchFacadeC::osLnhSend(&copy, name.cstr(), proc, true);
    }
}

void OsLnhNodeListC::forwardPeerNodesToObservers(unsigned tid)
{
    ListLock hold(*this);
    for (unsigned short node = 0; node <= maxNode; ++node) {
        if (slots_[node] == nullptr) continue;
        char const* name = slots_[node]->name.cstr();
        SigRec* sig = osLnhAllocNodeAdded(static_cast<unsigned>(strlen(name)) + 21, node, slots_[node]->active, name);
        if (sig != nullptr && OsLibDeviceSynchFacadeC::send(&sig, tid) == 0) OsLibDeviceSynchFacadeC::freeBuf(&sig);
    }
}
