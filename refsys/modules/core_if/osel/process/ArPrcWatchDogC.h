#pragma once
// A process under the exchange's start-up controller and watchdog: waits
// for the start-up signal 897, answers 898, asks for watchdog supervision,
// then runs prelude() and the main loop. The container processes of ralo
// and fenx override the three handshake operations with empty ones.

#include "ArPrcC.h"

#include "SignalT.h"

enum ArLibStartupTypeEnu : unsigned {
    ArLibStartupFirst = 1,
    ArLibStartupNone = 2,  // no start-up signal yet
};

enum : unsigned {
    ArSigModTaskInit = 897,
    ArSigModTaskInitConfirm = 898,
};

// The start-up signal, 12 bytes.
struct ModTaskInitSignalRec {
    unsigned sigNo;
    unsigned unused4;
    SignalT<ArLibStartupTypeEnu> startupType;
};

class ArPrcWatchDogC : public ArPrcC {
public:
    explicit ArPrcWatchDogC(ConstStr const& name);
    ~ArPrcWatchDogC() override;

    void startup() override;
    void handleSig(SigRec*& sig) override;
    virtual void init();
    virtual void prelude();
    virtual void requestWDogSupervision() const;
    virtual void waitForStartUp(ModTaskInitSignalRec*& sig);
    virtual void confirmStartUp(ModTaskInitSignalRec*& sig) const;

    ArLibStartupTypeEnu getPbxStartupBehaviour() const { return startupBehaviour_; }
    void setPbxStartupBehaviour(ArLibStartupTypeEnu type) { startupBehaviour_ = type; }

private:
    ArLibStartupTypeEnu startupBehaviour_ = ArLibStartupNone;
};
