#include "CrMonSwitchProcC.h"

#include "CrMonQueueC.h"
#include "CrMonSwitchMonC.h"
#include "CrMonTracerManagerC.h"

#include "CrMonSwiMonAsynchFacadeC.h"
#include "DlSktAsyncSocketC.h"
#include "MaAllAsynchFacadeC.h"
#include "MaMonTracerSignals.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "SmSysDbAccessAsynchFacadeC.h"
#include "SmUtiWatchdogAsynchFacadeC.h"
#include "oselthread.h"

#include <arpa/inet.h>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <sched.h>

namespace {

// After a watchdog answer and after each acknowledgement the thread gives
// way, so the lower-priority threads run during a flood of records; a fixed
// pause would cap the records a second instead.
void giveWay() { sched_yield(); }
const unsigned short switchMonitorPort = 1077;
const unsigned errorAnswerSig = 0x6C25;
const unsigned errorCodeOffset = 8;
const unsigned recordEndSig = 0xA807;
const unsigned channelMaskOffset = 24;
const unsigned noteSize = 304;

std::uint32_t crMonSwitchProc_ = 0;

void note(char const* format, ...) __attribute__((format(printf, 1, 2)));
void note(char const* format, ...)
{
    char text[noteSize];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    CrMonSwiMonAsynchFacadeC::sendSwitchingNote(HeapStr(text));
}

void noteHead(char const* title, SmPortReferenceC const& portRef, unsigned short channel)
{
    note("%s", std::string(66, '-').c_str());
    note("%s", title);
    note("Call Recording Port Ref   : %d", static_cast<int>(static_cast<unsigned short>(portRef)));
    note("Call Recording Channel    : %d", static_cast<int>(channel));
}

}  // namespace

CrMonSwitchMonLstSktC::CrMonSwitchMonLstSktC()
    : DlSkcLstNoForkC(DlTypApplicationPortC(DlTypApplicationPortSwitchMonitor), 1, DlTypFamilyInternet,
                      DlTypSocketTypeStream, 0)
{
}

DlSkcSrvC* CrMonSwitchMonLstSktC::createServer() { return new CrMonSwitchMonC(); }

CrMonSwitchProcC::CrMonSwitchProcC()
    : ArPrcWatchDogC(ConstStr("crMonSwitchProc")), myListener(nullptr), myTraceSigCount(0)
{
}

void crMonSwitchProc()
{
    CrMonSwitchProcC process;
    process.startup();
}

void crMonCreateSwitchThread()
{
    osel_createThread("crMonSwitchProc", crMonSwitchProc, 4096, 21, 0, 0, nullptr, &crMonSwitchProc_, 0,
                      oselThreadTypeStatic, oselTerminationShutdown);
}

void CrMonSwitchProcC::firstStartThisDomain() const
{
    if (getPbxStartupBehaviour() == ArLibStartupFirst) SmSysDbAccessAsynchFacadeC::sendAndWaitCreateSwimon();
}

void CrMonSwitchProcC::prelude()
{
    firstStartThisDomain();
    myListener = new CrMonSwitchMonLstSktC();
    crMonTracerManager = new CrMonTracerManagerC();
    crMonTracerManager->attach(switchMonitorPort, true);
    CrMonQueueC& queue = CrMonQueueC::getInstance();
    queue.setDirectory("/home/orbalin/logs/swi/");
    queue.setPrefix("swimonlog");
    queue.setExtension(".txt");
    queue.setDateFormat("_yyyymmdd_hhii");
}

void CrMonSwitchProcC::sendTraceAckToObservers() const
{
    for (std::uint32_t observer : myObservers) {
        void* ack = OsLibDeviceSynchFacadeC::allocSigClear(8, SwitchMonTraceAckSig);
        OsLibDeviceSynchFacadeC::send(&ack, observer);
    }
}

void CrMonSwitchProcC::answerPendingPing() const
{
    if (SigRec* ping = OsLibDeviceSynchFacadeC::receiveSigIf(SmSigWdogCheck)) {
        if (!SmUtiWatchdogAsynchFacadeC::sendWdogConfirm(&ping) && ping != nullptr)
            OsLibDeviceSynchFacadeC::freeBuf(&ping);
        giveWay();
    }
}

void CrMonSwitchProcC::handleSig(SigRec*& sig)
{
    // The look for a ping queued behind a flood of records is a kernel round
    // trip: within a flood it is made once per acknowledged batch, which
    // still answers the ping a few records later.
    if ((sig->sigNo >> 8) != 0x6E || myTraceSigCount + 1 >= ackEvery) answerPendingPing();
    const unsigned size = OsLibDeviceSynchFacadeC::bufSize(&sig);
    switch (sig->sigNo >> 8) {
    case 0x6E: handleMonitorSig(sig); return;
    case 0x6C:
        // A failure answer too short for its error code is dropped; the
        // call-recording notifications are of this family too.
        if (sig->sigNo == errorAnswerSig && size >= errorCodeOffset + 4) {
            std::uint32_t code = 0;
            memcpy(&code, reinterpret_cast<unsigned char const*>(sig) + errorCodeOffset, sizeof code);
            CrMonSwitchMonC::printSwitchingCommandError(ntohl(code));
        } else if (sig->sigNo != errorAnswerSig) {
            CrSwiAsynchObserverC::update(sig);
        }
        return;
    case 0xA8:
        if (sig->sigNo == recordEndSig) CrMonSwitchMonC::processStopRecordFromTsToFile(false);
        return;
    case 0x27: handleTracerSig(sig); return;
    case 0x5A: {
        const unsigned number = sig->sigNo;
        if (!myListener->handleSig(sig))
            MaAllAsynchFacadeC::sendErrorReport(MaSysSevEnuC::Warning, 20217, 0, number >> 8, number & 0xFF, 0,
                                                ArNodeIdC());
        return;
    }
    default:
        if (DlSktAsyncSocketC::handleSig(sig) || CrSwiAsynchObserverC::update(sig)) return;
        ArPrcWatchDogC::handleSig(sig);
        return;
    }
}

void CrMonSwitchProcC::handleMonitorSig(SigRec* sig)
{
    if (++myTraceSigCount >= ackEvery) {
        sendTraceAckToObservers();
        myTraceSigCount = 0;
        giveWay();
    }
    switch (sig->sigNo) {
    case 0x6E12:
        if (crActiveMonitor != nullptr) CrMonSwitchMonC::startRecordingToFile();
        return;
    case 0x6E13:
        if (crActiveMonitor != nullptr) CrMonSwitchMonC::stopRecordingToFile();
        return;
    case 0x6E14:
        CrMonSwitchMonC::recorderTimeoutCame();
        CrMonSwitchMonC::processStopRecordFromTsToFile(true);
        return;
    case SwitchMonAttachSig: myObservers.insert(OsLibDeviceSynchFacadeC::sender(&sig)); return;
    case SwitchMonDetachSig: myObservers.erase(OsLibDeviceSynchFacadeC::sender(&sig)); return;
    default: CrMonSwitchMonC::showSwitchAction(sig); return;
    }
}

void CrMonSwitchProcC::handleTracerSig(SigRec*& sig)
{
    if (crMonTracerManager != nullptr && crMonTracerManager->handleSig(sig)) return;
    // A query too short for the answer's field is dropped.
    if (sig == nullptr || sig->sigNo != MaMonSigChannelMaskQuery ||
        OsLibDeviceSynchFacadeC::bufSize(&sig) < channelMaskOffset + 4)
        return;
    std::uint32_t mask = 0;
    for (unsigned char channel = 0; channel < CrMonTracerManagerC::channelCount; ++channel)
        if (CrMonTracerManagerC::filterSwitchedOn(channel)) mask |= 1u << channel;
    mask = htonl(mask);
    memcpy(reinterpret_cast<unsigned char*>(sig) + channelMaskOffset, &mask, sizeof mask);
    sig->sigNo = MaMonSigChannelMaskAnswer;
    const unsigned sender = OsLibDeviceSynchFacadeC::sender(&sig);
    OsLibDeviceSynchFacadeC::send(&sig, sender);
}

void CrMonSwitchProcC::handleCallRecorderState(CallRecorderStateEnu state, SmPortReferenceC const& portRef,
                                               unsigned short channel, ArNodeIdC const& node, unsigned,
                                               unsigned short fileIndex, char const* fileName) const
{
    static char const* const states[] = {"Undefined", "Ready", "Start", "Recording", "File Ready", "Stop"};
    if (crActiveMonitor == nullptr) return;
    noteHead("Call Recording State Update", portRef, channel);
    note("Call Recording Node       : %d", static_cast<int>(static_cast<unsigned short>(node)));
    note("Call Recording File Index : %d", static_cast<int>(fileIndex));
    note("Call Recording File Name  : %s", fileName != nullptr ? fileName : "");
    if (state < sizeof states / sizeof states[0]) note("Call Recording State      : %s", states[state]);
}

void CrMonSwitchProcC::handleCallRecordingError(CrConErrorS const& error, SmPortReferenceC const& portRef,
                                                unsigned short channel, unsigned) const
{
    if (crActiveMonitor == nullptr) return;
    noteHead("Call Recording Error Update", portRef, channel);
    switch (static_cast<unsigned>(error.error)) {
    case 55: note("Call Recording Error      : failed to open file"); return;
    case 56: note("Call Recording Error      : failed to close file"); return;
    case 57: note("Call Recording Error      : failed to write data"); return;
    case 58: note("Call Recording Error      : failed to remove file"); return;
    default: note("%s", ""); return;
    }
}
