#include "CrDspToneMixerC.h"

#include "CrDspSlotWords.h"
#include "CrDspTrace.h"

namespace {

const unsigned short mixerSimpleConnectFunction = 0;

}  // namespace

CrDspToneMixerC::CrDspToneMixerC(CrDspResourceEnumC const& type, CrDspDataC* owner, TextsS const& texts)
    : CrDspResourceC(type, owner), myTexts(texts)
{
}

unsigned CrDspToneMixerC::pathId() const
{
    CrDspResourceC const* partner = crDspPartner(myTonePartner);
    return partner != nullptr ? partner->getId() : getId();
}

long CrDspToneMixerC::pathChannel() const
{
    CrDspResourceC const* partner = crDspPartner(myTonePartner);
    return partner != nullptr ? partner->getChannel() : myVirtualSlot.slot();
}

bool CrDspToneMixerC::sendTonePath(bool setUp)
{
    if (!setUp) return sendCommandOn(myVirtualSlot.slot(), opcodeRelease, {mixerSimpleConnectFunction});
    return sendCommandOn(myVirtualSlot.slot(), opcodeSetUp,
                         {mixerSimpleConnectFunction, crDspSlotBase(myVirtualSlot), crDspByteWord(myToneSlot)});
}

bool CrDspToneMixerC::prepareTonePath()
{
    myToneSlot = crDspSilenceSlot();
    return crDspTakeVirtualSlot(*this, myVirtualSlot);
}

bool CrDspToneMixerC::setUpTonePath()
{
    if (myTonePathFlag) return true;
    if (crDspPartner(myTonePartner) != nullptr)
        myTonePathFlag = crDspConnectPartner(myTonePartner, myToneSlot, myVirtualSlot);
    else
        myTonePathFlag = sendTonePath(true);
    DISPLAY("ResId %3d, Simple connect, Channel %2ld", pathId(), pathChannel());
    crDspTraceOutIn(pathId(), myVirtualSlot, myToneSlot);
    return myTonePathFlag;
}

bool CrDspToneMixerC::releaseTonePath()
{
    bool released = true;
    if (myVirtualSlot.isDefined()) {
        if (CrDspResourceC* partner = crDspPartner(myTonePartner)) {
            released = partner->disconnect();
            DISPLAY("ResId %3d, Conference tone disconnect, Channel %2ld", partner->getId(),
                    static_cast<long>(partner->getChannel()));
        } else {
            released = sendTonePath(false);
            DISPLAY(myTexts.ownRelease, getId(), static_cast<long>(myVirtualSlot.slot()));
        }
        crDspGiveVirtualSlot(*this, myVirtualSlot);
    }
    myToneSlot.setUndefined();
    myTonePathFlag = false;
    return released;
}

bool CrDspToneMixerC::tone(CrConTimeSlotC const& slot)
{
    return switchTone(slot, false);
}

bool CrDspToneMixerC::disconnectTone()
{
    return switchTone(crDspSilenceSlot(), true);
}

bool CrDspToneMixerC::switchTone(CrConTimeSlotC const& slot, bool toSilence)
{
    // A silent intrusion holds no virtual slot: no path to change.
    if (!getConnected() || !myVirtualSlot.isDefined()) return false;
    DISPLAY("----->");
    DISPLAY(toSilence ? myTexts.toSilence : myTexts.change, getId());
    myToneSlot = slot;
    if (toSilence) myTonePathFlag = false;
    if (CrDspResourceC* partner = crDspPartner(myTonePartner)) {
        partner->disconnect();
        if (toSilence)
            DISPLAY("ResId %3d, Simple disconnect for conference tone, Channel %2ld", partner->getId(),
                    static_cast<long>(partner->getChannel()));
        myTonePathFlag = crDspConnectPartner(myTonePartner, myToneSlot, myVirtualSlot);
    } else {
        sendTonePath(false);
        DISPLAY("ResId %3d, Simple disconnect for conference tone, Channel %2ld", getId(),
                static_cast<long>(myVirtualSlot.slot()));
        myTonePathFlag = sendTonePath(true);
    }
    if (toSilence)
        DISPLAY("ResId %3d, Simple reconnect conference tone to silence, Channel %2ld", pathId(), pathChannel());
    else
        DISPLAY("ResId %3d, Simple reconnect for conference tone, Channel %2ld", pathId(), pathChannel());
    crDspTraceOutIn(pathId(), myVirtualSlot, myToneSlot);
    DISPLAY("<-----");
    return myTonePathFlag;
}
