#pragma once
// The switching process "crSwiContProc": its start-up, the order in which a
// received signal is offered to its observers and its switch container, and
// the relay of call-recording notifications from satellites.

#include "CrSwiAsynchObserverC.h"
#include "CrSwiContC.h"

#include "ArPrcWatchDogC.h"
#include "CrMonSwiMonAsynchObserverC.h"
#include "CrWplAsynchObserverC.h"
#include "MaMonAsynchObserverC.h"
#include "OsLnhAsynchObserverC.h"

#include <memory>

class CrSwiContProcC : public ArPrcWatchDogC,
                       public CrMonSwiMonAsynchObserverC,
                       public CrWplAsynchObserverC,
                       public CrSwiAsynchObserverC,
                       public OsLnhAsynchObserverC,
                       public MaMonAsynchObserverC {
public:
    // At most this long the prelude waits for the H2M configuration.
    static const unsigned h2mConfigLimitMs = 20000;

    CrSwiContProcC();
    ~CrSwiContProcC() override;

    void handleSig(SigRec*& sig) override;
    void init() override {}
    void prelude() override;

    void hdlTraceAck() override;
    void handleCallRecordingErrorNotification(CrWplWavePlayerErrorEnu error, SmPortReferenceC const& portRef,
                                              unsigned short channel, unsigned int reference) const override;
    void handleCallRecordingStateNotification(CrWplWavePlayerStateEnu state, SmPortReferenceC const& portRef,
                                              unsigned short channel, ArNodeIdC const& node,
                                              unsigned short fileNumber, unsigned int reference,
                                              char const* fileName) const override;
    void handleCallRecorderState(CallRecorderStateEnu state, SmPortReferenceC const& port, unsigned short channel,
                                 ArNodeIdC const& node, unsigned destination, unsigned short fileIndex,
                                 char const* fileName) const override;
    void handleCallRecordingError(CrConErrorS const& result, SmPortReferenceC const& port, unsigned short channel,
                                  unsigned destination) const override;
    void hdlAddPeerNode(unsigned short node, char const* name, bool active) const override;
    void hdlRemovePeerNode(unsigned short node) const override;
    void hdlUpdateNodeState(unsigned short node, bool active) const override;

private:
    void loadH2mConfig();

    // Made by the prelude; the DSP manager writes into the resource ids it
    // holds, so in the program's stop it goes once every thread has ended.
    std::unique_ptr<CrSwiContC> mySwiContP;
};

// The thread body.
void crSwiContProc();
