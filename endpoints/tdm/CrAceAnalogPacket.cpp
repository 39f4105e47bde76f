// The FSK packet job: the alert signal as a tone, a pause, the packet
// through the FSK modulator, then 0x6C38 to the process that started it.
// Each step runs on the job timer (0x6C39).

#include "CrAceAnalogC.h"

#include "CrAcsHooks.h"
#include "SwitchAnalogRecords.h"
#include "SwitchServiceRecords.h"

#include "OsLibDeviceSynchFacadeC.h"

#include <cstddef>
#include <cstring>

namespace {

enum PacketStateE : unsigned { idle = 0, waiting = 1, alerting = 2, pausing = 3, sending = 4 };

const long waitMs = 200;
const long fskGuardMs = 2000;
// The modulator request's bytes around the message.
const unsigned modulatorRequestExtra = 32;

}  // namespace

bool CrAceAnalogC::terminalFskPacketStart(CrConErrorC&, SwitchAnalogTerminalFskPacketRec* request)
{
    const unsigned size = OsLibDeviceSynchFacadeC::bufSize(&request);
    const unsigned at = offsetof(SwitchAnalogTerminalFskPacketRec, packet);
    const unsigned length = request->length;
    if (size < at || length > size - at) {
        aceError("FSK packet refused, its length is beyond the signal");
        return false;
    }
    std::unique_ptr<PacketS> packet(new PacketS{request->portRef, request->channel, request->autonomous,
                                                request->flag, {request->packet, request->packet + length}});
    myPacket = std::move(packet);
    myPacketState = waiting;
    myFskRequester = OsLibDeviceSynchFacadeC::sender(&request);
    armJobTimer(SwitchTerminalFskPacketTmoSig, waitMs);
    return true;
}

void CrAceAnalogC::terminalFskPacketTmoExpired(SwitchTerminalFskPacketTmoRec*, bool& release)
{
    myJobTimer = OseTmoCancelInfo{0, 0};
    release = false;
    switch (myPacketState) {
    case waiting: packetStartTone(release); break;
    case alerting: packetStopTone(release); break;
    case pausing: packetStartFsk(release); break;
    case sending: packetFskTimedOut(release); break;
    default: aceNote("AceAnalog FSK packet: nothing expected in default case"); break;
    }
}

void CrAceAnalogC::packetStartTone(bool& release)
{
    myPacketState = alerting;
    const bool onHook = myPacket && myPacket->onHook;
    CrConErrorC scratch;
    if (startTone(scratch, onHook ? CrToneDualToneAlertSigOnHook : CrToneDualToneAlertSigOffHook)) {
        armJobTimer(SwitchTerminalFskPacketTmoSig, onHook ? 100 : 80);
        return;
    }
    aceError("Failed to start dualtone alert sig tone for FSK Packet");
    // The endpoint made for an autonomous packet goes with it, or every
    // later autonomous packet on the port would be refused.
    release = myPacket && myPacket->autonomous;
    endPacket(false);
}

void CrAceAnalogC::packetStopTone(bool& release)
{
    if (packetMissing("AceAnalog: PacketDtAsRunning Tmo. Aborted: Null ptr", release)) return;
    aceNote("AceAnalog: PacketDtAsRunning Tmo");
    CrConErrorC scratch;
    if (toneActive() && !stopTone(scratch)) aceError("Failed to stop dualtone alert sig tone for FSK packet");
    myPacketState = pausing;
    armJobTimer(SwitchTerminalFskPacketTmoSig, myPacket->onHook ? 480 : 50);
}

void CrAceAnalogC::packetStartFsk(bool& release)
{
    if (packetMissing("AceAnalog: PacketPreFskRunning Tmo. Aborted: Null ptr", release)) return;
    aceNote("AceAnalog: PacketPreFskRunning Tmo");
    const std::vector<unsigned char>& message = myPacket->message;
    std::vector<unsigned char> buffer(message.size() + modulatorRequestExtra, 0);
    auto* request = reinterpret_cast<SwitchFskModulatorRec*>(buffer.data());
    request->container = true;
    request->origin = cracs__hooks().switchingProcess();
    request->hookState = CrDspFskHookStateEnum(myPacket->onHook ? 1 : 0);
    request->flag2 = false;
    request->textLength = static_cast<unsigned char>(message.size());
    if (!message.empty()) memcpy(buffer.data() + offsetof(SwitchFskModulatorRec, text), message.data(), message.size());
    CrConErrorC scratch;
    if (startFskModulatorRx(scratch, request)) {
        myPacketState = sending;
        armJobTimer(SwitchTerminalFskPacketTmoSig, fskGuardMs);
        return;
    }
    aceError("Failed to connect FSK modulator for FSK packet");
    release = myPacket->autonomous;
    endPacket(true);
}

void CrAceAnalogC::packetFskTimedOut(bool& release)
{
    if (packetMissing("AceAnalog: PacketFskRunning Tmo. Aborted: Null ptr", release)) return;
    aceNote("AceAnalog: PacketFskRunning Tmo");
    CrConErrorC scratch;
    if (!stopFskModulator(scratch)) aceError("Failed to deallocate FSK modulator for FSK packet");
    release = myPacket->autonomous;
    endPacket(true);
}

void CrAceAnalogC::terminalFskPacketFskMsgSent()
{
    aceNote("AceAnalog: FSK Packet msg is sent");
    CrConErrorC scratch;
    if (!stopFskModulator(scratch)) aceError("Failed to deallocate FSK modulator for FSK packet");
    if (myPacket) {
        endPacket(true);
        cancelTimer(myJobTimer);
    }
    myPacketState = idle;
}

void CrAceAnalogC::terminalFskPacketStop()
{
    if (myPacket) {
        CrConErrorC scratch;
        if (myPacketState == sending && !stopFskModulator(scratch))
            aceError("Failed to deallocate FSK modulator for FSK packet");
        myPacket.reset();
        cancelTimer(myJobTimer);
    }
    myPacketState = idle;
}

bool CrAceAnalogC::packetMissing(char const* text, bool& release)
{
    if (myPacket) return false;
    aceError(text);
    release = true;
    myPacketState = idle;
    return true;
}

bool CrAceAnalogC::isTerminalFskPacketRunningAutonomous() const { return myPacket && myPacket->autonomous; }

void CrAceAnalogC::endPacket(bool ok)
{
    if (myPacket) sendPacketComplete(ok);
    myPacket.reset();
    myPacketState = idle;
}

void CrAceAnalogC::sendPacketComplete(bool ok) const
{
    auto* done = static_cast<SwitchFskPacketCompleteRec*>(
        OsLibDeviceSynchFacadeC::allocSigClear(sizeof(SwitchFskPacketCompleteRec), SwitchFskPacketCompleteSig));
    if (done == nullptr) return;
    done->portRef = myPacket->portRef;
    done->channel = myPacket->channel;
    done->flag = myPacket->autonomous;
    done->flag2 = ok;
    OsLibDeviceSynchFacadeC::send(&done, myFskRequester);
    if (done != nullptr) OsLibDeviceSynchFacadeC::freeBuf(&done);
}
