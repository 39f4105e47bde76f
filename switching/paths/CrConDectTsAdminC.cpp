#include "CrConDectTsAdminC.h"

#include "CrConH2MTimeSlotAdminC.h"

CrConDectTsAdminC* CrConDectTsAdminC::myInstanceP = nullptr;

namespace {

unsigned entryIndex(unsigned short channel) { return channel > 1 ? 1 : 0; }

bool takeH2mSlot(unsigned char& highway, unsigned char& slot)
{
    CrConH2MTimeSlotAdminC* h2m = CrConH2MTimeSlotAdminC::getInstance();
    if (highway == 255) return h2m->allocateAny(highway, slot);
    return h2m->allocateOnHw(highway, slot, false);
}

}  // namespace

CrConDectTsAdminC* CrConDectTsAdminC::getInstance()
{
    if (myInstanceP == nullptr) myInstanceP = new CrConDectTsAdminC();
    return myInstanceP;
}

bool CrConDectTsAdminC::allocateDectTs(SmPortReferenceC const& port, unsigned short channel, unsigned char& highway,
                                       unsigned char& slot)
{
    const unsigned index = entryIndex(channel);
    auto found = myPortTimeslots.find(port);
    if (found != myPortTimeslots.end() && found->second[index].slot != 255) {
        DectPortTs& entry = found->second[index];
        highway = entry.highway;
        slot = entry.slot;
        ++entry.useCount;
        return true;
    }
    unsigned char newHighway = highway;
    unsigned char newSlot = slot;
    if (!takeH2mSlot(newHighway, newSlot)) return false;
    highway = newHighway;
    slot = newSlot;
    PortEntries& entries = found != myPortTimeslots.end() ? found->second : myPortTimeslots[port];
    entries[index] = DectPortTs{highway, slot, 1};
    return true;
}

void CrConDectTsAdminC::free(SmPortReferenceC const& port, unsigned short channel)
{
    auto found = myPortTimeslots.find(port);
    if (found == myPortTimeslots.end()) return;
    const unsigned index = entryIndex(channel);
    DectPortTs& entry = found->second[index];
    // A use count already 0 would wrap and keep the port for ever.
    if (entry.useCount > 0 && --entry.useCount != 0) return;
    if (entry.slot != 255) CrConH2MTimeSlotAdminC::getInstance()->free(entry.highway, entry.slot);
    entry = DectPortTs{};
    if (found->second[1 - index].useCount == 0) myPortTimeslots.erase(found);
}

CrConDectTsAdminC::DectPortTs const* CrConDectTsAdminC::entryOf(SmPortReferenceC const& port,
                                                                unsigned short channel) const
{
    auto found = myPortTimeslots.find(port);
    return found == myPortTimeslots.end() ? nullptr : &found->second[entryIndex(channel)];
}
