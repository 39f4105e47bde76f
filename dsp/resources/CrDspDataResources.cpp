// A DSP's resources: what the manager wants of it, the objects made from
// its registration, their activation, allocation and release, and the
// conference channels and virtual time slots of its mixers.

#include "CrDspDataC.h"

#include "CrDspDetectorParams.h"
#include "CrDspReport.h"
#include "CrDspResourceC.h"
#include "CrDspResourceFactory.h"
#include "CrDspResourceTables.h"

#include "OsLibDeviceSynchFacadeC.h"

#include <algorithm>
#include <utility>

namespace {

using K = CrDspResourceEnumC;

const unsigned char toneBankSize = 19;
const unsigned short anyChannel = 0xFFFF;
const unsigned opcodeActivate = 4;
const unsigned opcodeActivateSecond = 5;
const unsigned opcodeDialToneParams = 7;
const unsigned opcodeCongToneParams = 8;

}  // namespace

unsigned CrDspDataC::getResourceMinType(HdAllModuleTypeEnum const& moduleType) const
{
    auto byDsp = [this](unsigned dsp0, unsigned dsp2) { return myDspId == 0 ? dsp0 : myDspId == 2 ? dsp2 : 2; };
    switch (static_cast<unsigned char>(moduleType)) {
    case 0:
    case 1: return 0;
    case 10: return 1;
    case 17: return byDsp(3, 4);
    case 40:
    case 41: return byDsp(5, 6);
    default: return 2;
    }
}

void CrDspDataC::updateResourceMinType() { myResourceMinType = getResourceMinType(myModuleType); }

void CrDspDataC::setDspResources()
{
    for (CrDspResourceMinStruct const& entry : ResMinArray[myResourceMinType]) {
        if (entry.type == K::Undef) break;
        myWanted[entry.type] = entry.count;
    }
}

void CrDspDataC::updateDspResources(DspReloadCodeRec const* request)
{
    mySoftwareBuild = static_cast<unsigned char>(request->dspBuild);
    mySvmMode = static_cast<unsigned char>(request->svmMode);
    for (unsigned function = 0; function < DspReloadCodeRec::functionCount; ++function) {
        const unsigned char count = request->functionCounts[function];
        myReloadFunctionCounts[function] = count;
        for (CrDspResourceMinStruct const& entry : FuncResArray[function]) {
            if (entry.type == K::Undef) break;
            myWanted[entry.type] += static_cast<unsigned short>(entry.count * count);
        }
    }
    const unsigned char* counts = myReloadFunctionCounts;
    if (counts[6] != 0 && mySvmMode == SmSVMModeTag::On) {
        myWanted[K::WaveG729] = myWanted[K::WaveG729G711];
        myWanted[K::WaveG729G711] = 0;
    }
    if (myResourceMinType != 0) return;
    if (counts[6] != 0) {
        myWanted[K::WaveG711] = 2;
        myWanted[K::ToneDetector] = static_cast<unsigned short>(myWanted[K::ToneDetector] - 2);
    }
    if (counts[0] != 0)
        myWanted[K::SimpleConnect] = static_cast<unsigned short>(myWanted[K::SimpleConnect] - 5 * counts[0]);
    if (counts[10] != 0) {
        myWanted[K::MFToneGenerator] = 7;
        myWanted[K::MFToneDetector] = 7;
    }
}

void CrDspDataC::getResourceCount(SignalT<unsigned short> (&out)[CrDspResourceEnumC::count]) const
{
    for (unsigned kind = 0; kind < CrDspResourceEnumC::count; ++kind) out[kind] = myWanted[kind];
    // The permanent tone bank takes 19 generators of the first central DSP.
    const unsigned short generators = out[K::ToneGenerator];
    if (myDspType == CrDspTypeEnumC::Central && myLocalId == 0 && generators > toneBankSize - 1)
        out[K::ToneGenerator] = static_cast<unsigned short>(generators - toneBankSize);
}

void CrDspDataC::createResources()
{
    if (!myResourcesEnabled) {
        // What the kinds before it took of a shared count, by the field.
        std::vector<std::pair<unsigned short DspRegisterRec::*, unsigned short>> taken;
        for (unsigned short kind = 0; kind < CrDspResourceEnumC::count; ++kind) {
            CrDspCreationRowS const* row = crDspCreationRow(kind);
            if (row == nullptr) continue;
            unsigned short registered = row->registered != nullptr ? myRegistered.*(row->registered) : 1;
            if (!row->shared) {
                createKind(kind, registered, anyChannel);
                continue;
            }
            auto earlier = std::find_if(taken.begin(), taken.end(),
                                        [row](auto const& entry) { return entry.first == row->registered; });
            if (earlier == taken.end()) earlier = taken.insert(taken.end(), {row->registered, 0});
            registered = static_cast<unsigned short>(registered - earlier->second);
            const unsigned short firstChannel = row->numberedAcross ? earlier->second : anyChannel;
            earlier->second =
                static_cast<unsigned short>(earlier->second + createKind(kind, registered, firstChannel));
        }
        resetMixerState();
        myResourcesEnabled = true;
    }
    activateResources();
    reconnectResources();
}

unsigned short CrDspDataC::createKind(CrDspResourceEnumC const& type, unsigned short registered,
                                      unsigned short firstChannel)
{
    CrDspCreationRowS const* row = crDspCreationRow(type);
    if (myWanted[type] > row->most) {
        crDspReport(MaSysSevEnuC::Warning, 20341, row->capTag, row->most, myWanted[type]);
        myWanted[type] = row->most;
    }
    const unsigned short wanted = myWanted[type];
    const unsigned short count = registered < wanted ? registered : wanted;
    for (unsigned short i = 0; i < count; ++i)
        addResource(row->create(this),
                    firstChannel == anyChannel ? anyChannel : static_cast<unsigned short>(firstChannel + i));
    return count;
}

void CrDspDataC::resetMixerState()
{
    // Mixers connected before a new registration never gave their channels
    // and slots back: the DSP starts again from its fresh state.
    myConferenceChannels.clear();
    myConferenceCount = 0;
    for (unsigned short i = 0; i < myRegistered.partyMixers; ++i) addConferenceChannel();
    myVirtualSlots.assign(virtualSlots, false);
    myVirtualSlotCount = virtualSlots;
    myVirtualSlots[0] = myVirtualSlots[1] = true;
}

void CrDspDataC::establishResourceMinimum() const
{
    for (unsigned short kind = 0; kind < CrDspResourceEnumC::count; ++kind)
        if (myPools[kind].total < myWanted[kind])
            crDspReport(MaSysSevEnuC::Warning, 20332, kind, myPools[kind].total, myWanted[kind]);
}

void CrDspDataC::addResource(CrDspResourceC* resource, unsigned short channel)
{
    CrDspResourcePoolC& pool = myPools[resource->getType()];
    resource->setDspId(myDspId);
    resource->setChannel(channel == anyChannel ? pool.total : channel);
    for (CrDspResourcePoolC* counted : {&myAllPool, &pool}) {
        counted->resources.push_back(resource);
        ++counted->total;
        ++counted->active;
    }
    resource->setActive(true);
}

bool CrDspDataC::activate(unsigned opcode, unsigned function, unsigned channels)
{
    if (channels == 0) return false;
    DspCommandRec* command = newCommand(myDspId);
    if (command == nullptr) return false;
    command->wordCount = 1;
    command->header = crDspHeader(opcode, 63, 1);
    command->words[0] = static_cast<unsigned short>(function << 6 | channels);
    auto* sig = reinterpret_cast<SigRec*>(command);
    sendDspSignal(sig);
    return true;
}

void CrDspDataC::activateResources()
{
    auto total = [this](K::Values type) { return static_cast<unsigned>(myPools[type].total); };
    activate(opcodeActivate, 3, myRegistered.partyMixers);
    activate(opcodeActivate, 4, total(K::Conference));
    activate(opcodeActivate, 5, total(K::ToneDetector));
    activate(opcodeActivate, 10, total(K::RobustToneDetector));
    if (activate(opcodeActivate, 9, total(K::DialToneDetector))) {
        if (DspCommandRec* command = newCommand(myDspId)) {
            command->wordCount = 3;
            command->header = crDspHeader(opcodeDialToneParams, 63, 3);
            crDspGetDialToneDetParams(command);
            auto* sig = reinterpret_cast<SigRec*>(command);
            sendDspSignal(sig);
        }
    }
    activate(opcodeActivate, 6, total(K::ToneGenerator));
    activate(opcodeActivate, 1, total(K::DectProcessing));
    activate(opcodeActivate, 11, total(K::RtpG711) + total(K::RtpG711Srtp) + total(K::RtpG729) + total(K::RtpG729Srtp));
    if (myResourceMinType != 4)
        activate(opcodeActivate, 12, total(K::WaveG729G711) + total(K::WaveG711) + total(K::WaveG729));
    activate(opcodeActivate, 0, myRegistered.function0Activations);
    activate(opcodeActivate, 0, total(K::SimpleConnect));
    activate(opcodeActivate, 0, total(K::QIRT7SimpleConnect));
    activate(opcodeActivate, 13, total(K::FskReceiver));
    activate(opcodeActivate, 14, total(K::FskSender));
    if (activate(opcodeActivate, 16, total(K::CongToneDetector))) {
        if (DspCommandRec* command = newCommand(myDspId)) {
            // Sixteen words do not fit the low field, which stays 0.
            command->wordCount = 16;
            command->header = crDspHeader(opcodeCongToneParams, 63, 0);
            crDspGetCongestionToneDetParams(command);
            auto* sig = reinterpret_cast<SigRec*>(command);
            sendDspSignal(sig);
        }
    }
    activate(opcodeActivate, 15, total(K::DualToneDetector));
    activate(opcodeActivate, 17, total(K::T38Processing));
    activate(opcodeActivate, 18, total(K::AnalogModem));
    activate(opcodeActivate, 20, total(K::MFToneGenerator));
    activate(opcodeActivate, 19, total(K::MFToneDetector));
    activate(opcodeActivateSecond, 1, myRegistered.secondGroup[1]);
    activate(opcodeActivateSecond, 0, myRegistered.secondGroup[0]);
    activate(opcodeActivateSecond, 3, myRegistered.secondGroup[3]);
    activate(opcodeActivateSecond, 2, myRegistered.secondGroup[2]);
}

void CrDspDataC::reconnectResources()
{
    bool failed = false;
    for (CrDspResourcePoolC& pool : myPools)
        for (CrDspResourceC* resource : pool.resources)
            if (resource->getInUse() && !resource->reconnect()) failed = true;
    if (failed) crDspReport(MaSysSevEnuC::Error, 16484);
}

void CrDspDataC::enableResource(CrDspResourceC* resource)
{
    if (resource->getActive()) return;
    ++myAllPool.active;
    ++myPools[resource->getType()].active;
    resource->setActive(true);
}

void CrDspDataC::disableResource(CrDspResourceC* resource)
{
    if (!resource->getActive()) return;
    --myAllPool.active;
    --myPools[resource->getType()].active;
    resource->setActive(false);
}

void CrDspDataC::removeResources()
{
    // A partner's holder lies in the resource it serves: every holder is
    // told before any object goes.
    for (CrDspResourceC* resource : myAllPool.resources) resource->invalidateResourceId();
    // The DSP monitor holds addresses of the objects of its last resource
    // list: they stay readable, as free and inactive, one registration
    // longer.
    for (CrDspResourceC* resource : myRetired) delete resource;
    myRetired = myAllPool.resources;
    for (CrDspResourceC* resource : myRetired) {
        resource->setInUse(false);
        resource->setActive(false);
    }
    for (CrDspResourcePoolC& pool : myPools) pool.clear();
    myAllPool.clear();
    // Without objects nothing is enabled: the next registration builds them
    // again, also when no reset came before it.
    myResourcesEnabled = false;
}

CrDspResourceC* CrDspDataC::allocateResource(CrDspResourceEnumC const& type)
{
    CrDspResourcePoolC& pool = myPools[type];
    if (pool.inUse >= pool.active) return nullptr;
    for (CrDspResourceC* resource : pool.resources) {
        if (resource->getInUse() || !resource->getActive()) continue;
        resource->setInUse(true);
        ++pool.inUse;
        ++myAllPool.inUse;
        return resource;
    }
    return nullptr;
}

bool CrDspDataC::deallocateResource(CrDspResourceC* resource)
{
    if (!resource->getInUse() || !resource->disconnect()) return false;
    resource->setInUse(false);
    --myPools[resource->getType()].inUse;
    --myAllPool.inUse;
    return true;
}

void CrDspDataC::displayResources() const
{
    for (CrDspResourceC const* resource : myAllPool.resources)
        if (resource->getInUse()) resource->display();
}

CrDspResourceC* CrDspDataC::getResource(unsigned short index) const
{
    return index < myAllPool.resources.size() ? myAllPool.resources[index] : nullptr;
}

void CrDspDataC::addConferenceChannel()
{
    myConferenceChannels.push_back(false);
    ++myConferenceCount;
}

namespace {

bool takeLowest(std::vector<bool>& taken, unsigned char count, unsigned char& number, unsigned short code)
{
    for (unsigned char i = 0; i < count && i < taken.size(); ++i) {
        if (taken[i]) continue;
        taken[i] = true;
        number = i;
        return true;
    }
    crDspReport(MaSysSevEnuC::Warning, code);
    return false;
}

void give(std::vector<bool>& taken, unsigned char count, unsigned char number)
{
    if (number < count && number < taken.size()) taken[number] = false;
}

}  // namespace

bool CrDspDataC::allocateConferenceChannel(unsigned char& channel)
{
    return takeLowest(myConferenceChannels, myConferenceCount, channel, 16480);
}

void CrDspDataC::deallocateConferenceChannel(unsigned char channel)
{
    give(myConferenceChannels, myConferenceCount, channel);
}

bool CrDspDataC::allocateVirtualTs(unsigned char& slot)
{
    return takeLowest(myVirtualSlots, myVirtualSlotCount, slot, 20326);
}

void CrDspDataC::deallocateVirtualTs(unsigned char slot) { give(myVirtualSlots, myVirtualSlotCount, slot); }
