#include "CrDspSimpleConnectC.h"

#include "CrDspConInfo.h"
#include "CrDspSlotWords.h"
#include "CrDspTrace.h"

namespace {

const int highestAttenuation = 40;

// The slot word by transmission mode: a half slot flags its half, a whole
// byte 0x2000 off the DSP's own highways.
unsigned short slotWord(CrConTimeSlotC const& slot)
{
    const unsigned short base = crDspSlotBase(slot);
    switch (static_cast<unsigned>(slot.nibble())) {
    case 1: return static_cast<unsigned short>(base + 0x0800 + 0x4000);
    case 2: return static_cast<unsigned short>(base + 0x1000 + 0x4000);
    case 3: return crDspExternalByteWord(slot);
    default: return base;
    }
}

}  // namespace

CrDspSimpleConnectC::CrDspSimpleConnectC(CrDspDataC* owner, CrDspResourceEnumC const& type)
    : CrDspResourceC(type, owner)
{
}

bool CrDspSimpleConnectC::connect(CrDspResourceConInfoC* conInfo)
{
    auto* record = dynamic_cast<CrDspSimpleConnectConInfoC*>(conInfo);
    if (record == nullptr || getConnected()) return false;
    setConnected(true);
    myReadSlot = record->readSlot;
    if (!myReadSlot.isDefined()) {
        DISPLAY("ResId %3d: Read TS undefined. Set to dummy TS on virtual HW", getId());
        myReadSlot = CrConTimeSlotC(5, 1);
    }
    myWriteSlot = record->writeSlot;
    if (!myWriteSlot.isDefined()) {
        DISPLAY("ResId %3d: Write TS undefined. Set to dummy TS on virtual HW", getId());
        myWriteSlot = CrConTimeSlotC(5, 0);
    }
    myAttenuation = record->attenuation;
    if (myAttenuation > highestAttenuation) myAttenuation = 0;
    return CrDspResourceC::connect(conInfo);
}

bool CrDspSimpleConnectC::reconnect()
{
    if (!getConnected()) return false;
    DISPLAY("ResId %3d, Simple connect reconnection", getId());
    const bool sent = sendCommandOn(
        getChannel(), opcodeSetUp,
        {static_cast<unsigned short>(myAttenuation * 64), slotWord(myWriteSlot), slotWord(myReadSlot)},
        {{0, myWriteSlot}});
    DISPLAY("Simple Connect ResId %3d: Connect from hw/ts: %d/%d%s -> to hw/ts: %d/%d%s", getId(),
            myReadSlot.highway(), myReadSlot.slot(), crDspModeSuffix(myReadSlot), myWriteSlot.highway(),
            myWriteSlot.slot(), crDspModeSuffix(myWriteSlot));
    DISPLAY("<-----");
    return sent;
}

bool CrDspSimpleConnectC::disconnect()
{
    if (!getConnected()) return true;
    setConnected(false);
    DISPLAY("----->");
    DISPLAY("Simple Connect ResId %3d: disconnect from hw/ts: %3d/%3d -> to hw/ts: %3d/%3d", getId(),
            myReadSlot.highway(), myReadSlot.slot(), myWriteSlot.highway(), myWriteSlot.slot());
    const bool sent = sendCommandOn(getChannel(), opcodeRelease, {0}, {{0, myWriteSlot}});
    DISPLAY("<-----");
    return sent;
}

void CrDspSimpleConnectC::display() const
{
    if (!getConnected()) return;
    sendToDspMon("-----------------------------Simple Connect------------------------------------");
    sendToDspMon("Simple Connect ResId %3d: connect from hw/ts: %3d/%3d -> to hw/ts: %3d/%3d", getId(),
                 myReadSlot.highway(), myReadSlot.slot(), myWriteSlot.highway(), myWriteSlot.slot());
}
