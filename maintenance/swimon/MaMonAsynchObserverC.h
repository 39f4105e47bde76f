#pragma once
// The maintenance monitor's observer: nothing to register, nothing taken.

struct SigRec;

class MaMonAsynchObserverC {
public:
    virtual ~MaMonAsynchObserverC() = default;
    void attach() const {}
    void detach() const {}
    bool update(SigRec*&) const { return false; }
};
