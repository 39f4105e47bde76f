#pragma once
// The DSP manager's record of one DSP: identity and versions, the channels
// its firmware registered per function, the resource pools, and its command
// queue (one command in flight, each guarded by 4096 ms). Only the thread
// of crDspManProc touches it.

#include "CrDspResourcePoolC.h"
#include "CrDspValues.h"
#include "DspSignals.h"

#include "HdDriverEnums.h"
#include "OsLnhProcEnu.h"
#include "oseltimeout.h"

#include <deque>
#include <vector>

struct SigRec;
struct DspToneDecodedRec;
class CrDspOwnedDetectorC;
class CrDspResourceC;

class CrDspDataC {
public:
    static const unsigned myResponseTmo = 4096;
    static const unsigned char virtualSlots = 32;

    explicit CrDspDataC(unsigned long long dspHandle);
    // DSPs end only with the program: the resource objects go with their
    // DSP, the retired ones too, without telling their holders, which
    // keep nothing but the addresses.
    ~CrDspDataC();
    CrDspDataC(CrDspDataC const&) = delete;
    CrDspDataC& operator=(CrDspDataC const&) = delete;

    // Registration and identity.
    void addRegistration(DspRegisterRec const* registration);
    CrDspCompileCodeEnumC getCompileCode(unsigned short firmwareWord) const;
    void systemInitialisation() { myInitialised = true; }
    void getRegistration(DspMonDspInfoRec* info) const;
    void updateDspMonitor() const;
    void updateDspProcId() { myDspProcId = OsLnh_hdIntPrioMediumMsgProc; }

    unsigned char getDspId() const { return myDspId; }
    unsigned char getDspLocalId() const { return myLocalId; }
    unsigned long long getDspPtr() const { return myDspHandle; }
    OsLnhProcEnu getDspProcId() const { return myDspProcId; }
    CrDspLocationEnumC getDspLocation() const { return myLocation; }
    HdAllModuleTypeEnum getDspModType() const { return myModuleType; }
    CrDspTypeEnumC getDspType() const { return myDspType; }
    unsigned char getDspBuildId() const { return mySoftwareBuild; }
    unsigned getResourceMinType() const { return myResourceMinType; }
    bool getInitialised() const { return myInitialised; }
    bool getHwReset() const { return myHwReset; }
    bool getResourcesEnabled() const { return myResourcesEnabled; }
    void setInService(bool inService) { myInService = inService; }

    // A reply or event of the DSP; the buffer stays with the caller.
    void receiveDspSignal(DspReplyRec*& reply);
    unsigned short getChannelFromReplyCode(unsigned short code) const;
    // Writes the tone code and sends the digit to owner (frees it for 0).
    void sendToneDecodedSig(DspReplyRec const* const& reply, DspToneDecodedRec* event, unsigned owner) const;

    // The command queue.
    bool sendDspSignal(SigRec*& sig);
    // A class-0 reply: the next command goes when the token is the one in
    // flight; any other token leaves the queue as it is.
    void acknowledge(unsigned long long token);
    bool commandOutstanding() const { return myOutstanding != 0; }
    std::size_t pendingCommands() const { return myPending.size(); }
    // Stops the timer, forgets the command in flight and frees those
    // waiting behind it; how many there were, the one in flight included.
    std::size_t dropCommands();
    void startTimer();
    void stopTimer();
    void reallocTimer();
    void enableDsp();
    void disableDsp();
    void toneInitialisation();
    // The DECT processing resources in use send their control word again
    // (the homologation mask changed), or the tuning word.
    void dectHomologation();
    void dectHomologation2();
    // A cleared 128-byte command to this DSP with a fresh token; null
    // without a kernel connection.
    DspCommandRec* newCommand(unsigned char dspId) const;

    // Resource tables and pools.
    unsigned getResourceMinType(HdAllModuleTypeEnum const& moduleType) const;
    void updateResourceMinType();
    void setDspResources();
    void updateDspResources(DspReloadCodeRec const* request);
    void getResourceCount(SignalT<unsigned short> (&out)[CrDspResourceEnumC::count]) const;
    void createResources();
    void establishResourceMinimum() const;
    void addResource(CrDspResourceC* resource, unsigned short channel);
    void activateResources();
    void reconnectResources();
    void enableResource(CrDspResourceC* resource);
    void disableResource(CrDspResourceC* resource);
    // The objects go to the retired list, where the DSP monitor may still
    // read them, and those retired before are deleted.
    void removeResources();
    CrDspResourceC* allocateResource(CrDspResourceEnumC const& type);
    bool deallocateResource(CrDspResourceC* resource);
    void displayResources() const;
    void addConferenceChannel();
    bool allocateConferenceChannel(unsigned char& channel);
    void deallocateConferenceChannel(unsigned char channel);
    bool allocateVirtualTs(unsigned char& slot);
    void deallocateVirtualTs(unsigned char slot);
    unsigned short getTotalResources() const { return myAllPool.total; }
    CrDspResourceC* getResource(unsigned short index) const;
    CrDspResourcePoolC const& getPool(CrDspResourceEnumC const& type) const { return myPools[type]; }
    unsigned short getWanted(CrDspResourceEnumC const& type) const { return myWanted[type]; }
    // A wanted count the tables give no DSP (kind 11 has no entry).
    void setWanted(CrDspResourceEnumC const& type, unsigned short count) { myWanted[type] = count; }
    unsigned char conferenceChannels() const { return myConferenceCount; }
    DspRegisterRec const& getRegistered() const { return myRegistered; }

private:
    void digitEvent(DspReplyRec const& reply, CrDspOwnedDetectorC const* detector) const;
    void stateEvent(unsigned sigNo, CrDspOwnedDetectorC const& detector, bool on) const;
    void mfToneEvent(DspReplyRec const& reply, unsigned short channel) const;
    // RFC 4733 events of the RTP channels, T.38 events (CrDspIpMediaEvents.cpp).
    void ipMediaEvent(DspReplyRec const& reply, unsigned short channel) const;
    void sendOut(SigRec*& sig);
    // Creates min(registered, wanted) objects of a kind, numbered from
    // firstChannel unless it is 0xFFFF; their number.
    unsigned short createKind(CrDspResourceEnumC const& type, unsigned short registered, unsigned short firstChannel);
    void resetMixerState();
    bool activate(unsigned opcode, unsigned function, unsigned channels);
    void dectUpdateAll(bool tuningWord);
    SigRec* newTimeoutSignal() const;

    bool myInitialised = false;
    bool myHwReset = false;
    bool myResourcesEnabled = false;
    bool myInService = false;
    unsigned char myDspId = 0;
    unsigned char myLocalId = 0;
    CrDspTypeEnumC myDspType;
    CrDspLocationEnumC myLocation;
    HdAllModuleTypeEnum myModuleType = HdAllModuleTypeEnum(53);
    unsigned long long myDspHandle;
    unsigned char mySoftwareMajor = 0;
    unsigned char mySoftwareMinor = 0;
    CrDspVersionEnumC myChipVersion;
    CrDspCompileCodeEnumC myCompileCode;
    unsigned char myDfcpMajor = 0;
    unsigned char myDfcpMinor = 0;
    OsLnhProcEnu myDspProcId = OsLnh_hdIntPrioMediumMsgProc;
    unsigned myResourceMinType = 2;
    DspRegisterRec myRegistered{};
    // The token of the command in flight, 0 when none.
    unsigned long long myOutstanding = 0;
    std::deque<SigRec*> myPending;
    OseTmoCancelInfo myTmoInfo{0, 0};
    SigRec* myTmoSignal = nullptr;
    std::vector<bool> myConferenceChannels;
    unsigned char myConferenceCount = 0;
    std::vector<bool> myVirtualSlots;
    unsigned char myVirtualSlotCount = 0;
    CrDspResourcePoolC myPools[CrDspResourceEnumC::count];
    CrDspResourcePoolC myAllPool;
    std::vector<CrDspResourceC*> myRetired;
    unsigned char myReloadFunctionCounts[DspReloadCodeRec::functionCount] = {};
    SignalT<unsigned short> myWanted[CrDspResourceEnumC::count];
    SmDspBuildC mySoftwareBuild;
    SmSVMModeC mySvmMode;
};
