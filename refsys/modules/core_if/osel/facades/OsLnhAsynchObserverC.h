#pragma once
// Node events of the node supervision process, turned into calls of three
// handlers that the owning process overrides.

struct SigRec;

class OsLnhAsynchObserverC {
public:
    virtual ~OsLnhAsynchObserverC();
    virtual void hdlAddPeerNode(unsigned short node, char const* name, bool active) const;
    virtual void hdlRemovePeerNode(unsigned short node) const;
    virtual void hdlUpdateNodeState(unsigned short node, bool active) const;

    // Subscribe to and end the node events (0x0C11, 0x0C12).
    void attach() const;
    void detach() const;
    // The observer's part of the owner's dispatch: true when it took (and
    // freed) the buffer.
    bool update(SigRec*& sig) const;
};
