#include "CrSwiContProcC.h"

#include "CrMgrMusicOnHoldC.h"
#include "CrSwiAsynchProxyC.h"
#include "CrSwiEndpointHooks.h"
#include "SwitchRecords.h"

#include "ConstStr.h"
#include "CrCnfWarnTone.h"
#include "CrConH2MTimeSlotAdminC.h"
#include "CrConH8mTimeSlotAdminC.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "CrToneC.h"
#include "HdCmpMainAsynchFacadeC.h"
#include "MaAllAsynchFacadeC.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "OsLnhNodeListC.h"
#include "RaloAsynchFacadeC.h"
#include "oselsharedend.h"

#include <cstring>
#include <memory>

CrSwiContProcC::CrSwiContProcC() : ArPrcWatchDogC(ConstStr("crSwiContProc")) {}

CrSwiContProcC::~CrSwiContProcC()
{
    CrSwiContC* container = mySwiContP.release();
    osel_deleteAfterAllThreads([container] { delete container; });
}

void crSwiContProc()
{
    OsLibDeviceSynchFacadeC::createStrings4orbalinbuild("brol");
    CrSwiContProcC process;
    process.startup();
}

void CrSwiContProcC::prelude()
{
    CrSwiAsynchProxyC::readLocalisationAttributes();
    mySwiContP.reset(new CrSwiContC());
    loadH2mConfig();
    crConH8mTimeSlotAdminInit();
    crswi__installEndpointHooks();
    CrToneC::init();
    if (getPbxStartupBehaviour() == ArLibStartupFirst) {
        crCnfFirstStartWarnTone();
        CrMgrMusicOnHoldC::getInstance()->init(ArNodeIdC(0), true);
    }
    if (!CrSwiAsynchProxyC::localNodeIsSatellite())
        CrMgrMusicOnHoldC::getInstance()->init(CrSwiAsynchProxyC::getLocalNodeId(), false);
    CrMonSwiMonAsynchObserverC::attach();
    MaMonAsynchObserverC::attach();
    OsLnhAsynchObserverC::attach();
    RaloAsynchFacadeC::sendIamBrol();
}

void CrSwiContProcC::loadH2mConfig()
{
    std::unique_ptr<HwRequestH2mHighwayConfigS> config(new HwRequestH2mHighwayConfigS());
    const unsigned long long where = reinterpret_cast<unsigned long long>(config.get());
    if (!HdCmpMainAsynchFacadeC::sendAndWaitRetrieveH2mHwTsConfig(*config, h2mConfigLimitMs))
        MaAllAsynchFacadeC::sendErrorReport(MaSysSevEnuC::Critical, 20338, 0, where, 0, 0, ArNodeIdC());
    else if (!CrConH2MTimeSlotAdminC::getInstance()->setConfig(*config))
        MaAllAsynchFacadeC::sendErrorReport(MaSysSevEnuC::Critical, 20337, 0, where, 0, 0, ArNodeIdC());
}

void CrSwiContProcC::handleSig(SigRec*& sig)
{
    if (CrWplAsynchObserverC::update(sig)) return;
    if (CrSwiAsynchObserverC::update(sig)) return;
    if (CrMonSwiMonAsynchObserverC::update(sig)) return;
    if (mySwiContP != nullptr && mySwiContP->handleSig(sig)) return;
    if (OsLnhAsynchObserverC::update(sig)) return;
    if (MaMonAsynchObserverC::update(sig)) return;
    ArPrcWatchDogC::handleSig(sig);
}

void CrSwiContProcC::hdlTraceAck() { CrMonSwiMonAsynchFacadeC::ackTraceSig(); }

void CrSwiContProcC::handleCallRecordingErrorNotification(CrWplWavePlayerErrorEnu error,
                                                          SmPortReferenceC const& portRef, unsigned short channel,
                                                          unsigned int reference) const
{
    if (mySwiContP != nullptr) mySwiContP->handleCallRecordingErrorNotification(error, portRef, channel, reference);
}

void CrSwiContProcC::handleCallRecordingStateNotification(CrWplWavePlayerStateEnu state,
                                                          SmPortReferenceC const& portRef, unsigned short channel,
                                                          ArNodeIdC const& node, unsigned short fileNumber,
                                                          unsigned int reference, char const* fileName) const
{
    if (mySwiContP != nullptr)
        mySwiContP->handleCallRecordingStateNotification(state, portRef, channel, node, fileNumber, reference,
                                                         fileName);
}

void CrSwiContProcC::handleCallRecorderState(CallRecorderStateEnu state, SmPortReferenceC const& port,
                                             unsigned short channel, ArNodeIdC const& node, unsigned destination,
                                             unsigned short fileIndex, char const* fileName) const
{
    if (destination == 0) return;
    const size_t length = strlen(fileName);
    auto* relay = static_cast<SwitchCallRecorderStateRec*>(OsLibDeviceSynchFacadeC::allocSigClear(
        static_cast<unsigned>(length + switchCallRecorderStateFixedSize), SwitchCallRecorderStateSig));
    if (relay == nullptr) return;
    relay->state = unsigned(state);
    relay->portRef = static_cast<unsigned short>(port);
    relay->channel = channel;
    relay->node = static_cast<unsigned short>(node);
    relay->fileIndex = fileIndex;
    relay->destination = 0;
    memcpy(relay->fileName, fileName, length + 1);
    OsLibDeviceSynchFacadeC::send(&relay, destination);
}

void CrSwiContProcC::handleCallRecordingError(CrConErrorS const& result, SmPortReferenceC const& port,
                                              unsigned short channel, unsigned destination) const
{
    if (destination == 0) return;
    auto* relay = static_cast<SwitchCallRecordingErrorRec*>(
        OsLibDeviceSynchFacadeC::allocSigClear(sizeof(SwitchCallRecordingErrorRec), SwitchCallRecordingErrorSig));
    if (relay == nullptr) return;
    relay->result = result;
    relay->portRef = static_cast<unsigned short>(port);
    relay->channel = channel;
    relay->destination = 0;
    OsLibDeviceSynchFacadeC::send(&relay, destination);
}

void CrSwiContProcC::hdlAddPeerNode(unsigned short node, char const* name, bool active) const
{
    OsLnhNodeListC::getInstance().addPeerNode(node, name, active);
}

void CrSwiContProcC::hdlRemovePeerNode(unsigned short node) const
{
    OsLnhNodeListC::getInstance().removePeerNode(node);
}

void CrSwiContProcC::hdlUpdateNodeState(unsigned short node, bool active) const
{
    OsLnhNodeListC::getInstance().updateNodeState(node, active);
}
