#pragma once
// The switch monitor "crMonSwitchProc" of brol: turns every trace record
// (family 0x6E) into a trace line, acknowledges the records to the attached
// observer processes after every 21st, owns the listener of the switch
// monitor's telnet session on port 1077, and routes the session's socket,
// tracer and recorder signals.

#include "ArPrcWatchDogC.h"
#include "CrSwiAsynchObserverC.h"
#include "DlSkcLstNoForkC.h"

#include <cstdint>
#include <set>

class CrMonSwitchMonLstSktC : public DlSkcLstNoForkC {
public:
    CrMonSwitchMonLstSktC();
    DlSkcSrvC* createServer() override;
};

class CrMonSwitchProcC : public ArPrcWatchDogC, public CrSwiAsynchObserverC {
public:
    static const unsigned short ackEvery = 21;

    CrMonSwitchProcC();

    void handleSig(SigRec*& sig) override;
    void init() override {}
    void prelude() override;
    void firstStartThisDomain() const;
    void sendTraceAckToObservers() const;

    void handleCallRecorderState(CallRecorderStateEnu state, SmPortReferenceC const& portRef, unsigned short channel,
                                 ArNodeIdC const& node, unsigned, unsigned short fileIndex,
                                 char const* fileName) const override;
    void handleCallRecordingError(CrConErrorS const& error, SmPortReferenceC const& portRef, unsigned short channel,
                                  unsigned) const override;

private:
    void answerPendingPing() const;
    void handleMonitorSig(SigRec* sig);
    void handleTracerSig(SigRec*& sig);

    CrMonSwitchMonLstSktC* myListener;
    std::set<std::uint32_t> myObservers;
    unsigned short myTraceSigCount;
};

// The thread body, and its creation for brol's thread table.
void crMonSwitchProc();
void crMonCreateSwitchThread();
