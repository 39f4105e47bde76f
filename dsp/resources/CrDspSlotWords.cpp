#include "CrDspSlotWords.h"

#include "CrDspConInfo.h"
#include "CrDspDataC.h"
#include "CrDspResourceC.h"
#include "CrDspTrace.h"

namespace {

const unsigned char virtualHighway = 5;
const unsigned short byteFlag = 0x2000;

}  // namespace

unsigned short crDspSlotBase(CrConTimeSlotC const& slot)
{
    return static_cast<unsigned short>(slot.slot() + slot.highway() * 128);
}

unsigned short crDspByteWord(CrConTimeSlotC const& slot)
{
    return static_cast<unsigned short>(crDspSlotBase(slot) | byteFlag);
}

unsigned short crDspExternalByteWord(CrConTimeSlotC const& slot)
{
    const bool internal = slot.highway() == 4 || slot.highway() == virtualHighway;
    return internal ? crDspSlotBase(slot) : crDspByteWord(slot);
}

char const* crDspModeSuffix(CrConTimeSlotC const& slot)
{
    static char const* const suffixes[] = {" ", "L", "H", "B"};
    const unsigned mode = slot.nibble();
    return mode < 4 ? suffixes[mode] : " ";
}

CrConTimeSlotC crDspSilenceSlot() { return CrConTimeSlotC(0, 3); }

bool crDspTakeVirtualSlot(CrDspResourceC const& resource, CrConTimeSlotC& slot)
{
    if (slot.isDefined()) return true;
    unsigned char number = 0;
    if (!resource.getOwner()->allocateVirtualTs(number)) {
        DISPLAY("ResId %3d, Error: Failed to allocate virtual timeslot", resource.getId());
        return false;
    }
    slot = CrConTimeSlotC(virtualHighway, number);
    return true;
}

void crDspGiveVirtualSlot(CrDspResourceC const& resource, CrConTimeSlotC& slot)
{
    if (!slot.isDefined()) return;
    resource.getOwner()->deallocateVirtualTs(slot.slot());
    slot.setUndefined();
}

CrDspResourceC* crDspPartner(CrDspResourceIdC const& id) { return id.isValid() ? id.getValue() : nullptr; }

bool crDspConnectPartner(CrDspResourceIdC const& partner, CrConTimeSlotC const& from, CrConTimeSlotC const& to)
{
    CrDspResourceC* resource = crDspPartner(partner);
    if (resource == nullptr) return false;
    CrDspSimpleConnectConInfoC record;
    record.resourceId = partner;
    record.readSlot = from;
    record.writeSlot = to;
    return resource->connect(&record);
}

void crDspTraceOutIn(unsigned id, CrConTimeSlotC const& out, CrConTimeSlotC const& in)
{
    DISPLAY("ResId %3d, O/I H8M %01ld.%03ld%s/H8M %01ld.%03ld%s", id, static_cast<long>(out.highway()),
            static_cast<long>(out.slot()), crDspModeSuffix(out), static_cast<long>(in.highway()),
            static_cast<long>(in.slot()), crDspModeSuffix(in));
}

void crDspTraceSlot(char const* format, unsigned id, CrConTimeSlotC const& slot)
{
    DISPLAY(format, id, static_cast<long>(slot.highway()), static_cast<long>(slot.slot()), crDspModeSuffix(slot));
}
