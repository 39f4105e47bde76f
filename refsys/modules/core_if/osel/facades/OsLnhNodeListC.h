#pragma once
// The peer nodes of a multi-node exchange, their names and whether they are
// active, indexed by node id 0 to 50. The switching process fills it from
// the node supervision's events; every sender by node reads it.

#include "OsLnhProcEnu.h"

#include "ArLibMutex.h"
#include "HeapStr.h"

struct SigRec;

class OsLnhNodeListC {
public:
    static constexpr unsigned short maxNode = 50;

    // Pending states of a slot: what the last event said.
    enum : unsigned {
        PendingNone = 0,
        PendingActiveNoEntry = 1,
        PendingActive = 2,
        PendingInactiveNoEntry = 3,
        PendingOutOfRange = 4,
    };

    struct NodeEntryS {
        HeapStr name;
        bool active;
    };

    static OsLnhNodeListC& getInstance();
    virtual ~OsLnhNodeListC();

    void addPeerNode(unsigned short node, char const* name, bool active);
    void removePeerNode(unsigned short node);
    bool updateNodeState(unsigned short node, bool active);
    bool nodeIsActive(unsigned short node);
    bool nodeExists(unsigned short node);
    // Null for an empty slot. The text may go with the entry: copy it under
    // lock() when other threads may change the list.
    char const* getNodeName(unsigned short node);
    unsigned nodeGetPendingState(unsigned short node);
    // Copies of sig to proc on every active peer node (and on this node
    // when alsoLocal is set); sig itself is not sent.
    void sendSigToAllNodes(SigRec* const* sig, OsLnhProcEnu proc, bool alsoLocal);
    // A 0x0C13 per node in the list, to thread tid.
    void forwardPeerNodesToObservers(unsigned tid);

    // Copies the node's name into name while the list is locked; false for
    // an empty slot.
    bool copyNodeName(unsigned short node, HeapStr& name);

    void lock() { mutex_.lock(); }
    void unlock() { mutex_.unlock(); }

private:
    OsLnhNodeListC();
    OsLnhNodeListC(OsLnhNodeListC const&) = delete;
    OsLnhNodeListC& operator=(OsLnhNodeListC const&) = delete;

    void release(unsigned short node);

    NodeEntryS* slots_[maxNode + 1] = {};
    unsigned pendingStates_[maxNode + 1] = {};
    ArLib::MutexC mutex_{ArLib::MutexC::RecursivePrioInherit};
};
