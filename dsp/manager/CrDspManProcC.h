#pragma once
// The DSP manager "crDspManProc": owns every DSP of the node. It adds and
// registers the DSPs the hardware side announces, builds their resources,
// keeps the permanent tone bank on H8M highway 0, resets a DSP whose
// command timed out, forwards software loads, keeps the settings of later
// connects and the allocation statistics, and writes the DSP trace.

#include "CrDspDataC.h"
#include "CrDspResourceIdC.h"
#include "DspMonRecords.h"
#include "SwitchLogDspResourceStatisticsS.h"

#include "ArPrcWatchDogC.h"
#include "CrMonSwiMonAsynchObserverC.h"

#include <cstdint>
#include <vector>

class CrDspResourceConInfoC;

class CrDspManProcC : public ArPrcWatchDogC, public CrMonSwiMonAsynchObserverC {
public:
    static const unsigned char toneBankSize = 19;
    static const unsigned char anyDsp = 255;

    CrDspManProcC();
    ~CrDspManProcC() override;

    void handleSig(SigRec*& sig) override;
    void init() override {}
    void prelude() override;
    void hdlTraceAck() override;

    CrDspDataC* addDsp(long long dspDevice);
    void resourceInitialisation(CrDspDataC* dsp);
    void placeTonesOnHighway();
    void dspReset(unsigned char dspIndex, bool resetFlag);
    bool dspModulReset(unsigned short slot);
    bool dspSetInService(unsigned short slot);
    void dspReloadCode(DspReloadCodeRec* request);
    void getStatistics(SwitchLogDspResourceStatisticsS& out) const;
    void resetStatistics();
    void provideStatistics(unsigned pid);
    unsigned getResourceMinType(unsigned short location, unsigned char localId) const;
    // The settings later connects take.
    SmVoIPModeC getVoIPMode() const { return myVoIPMode; }
    unsigned char getRtpOption() const { return myRtpOption; }
    SmRtpLecTailLengthC getLecTailLength() const { return myLecTailLength; }
    unsigned char getMfLowPowerSignal() const { return myMfLowPowerSignal; }
    unsigned char getMfSendDecisionValues() const { return myMfSendDecisionValues; }

    // The DSP monitor's and the hardware side's maintenance requests; the
    // buffers stay with the caller.
    void dspList(unsigned requester) const;
    void resourceList() const;
    void displayResources() const;
    void dspMemoryRead(DspMonRWDspRec const* request);
    void dspMemoryWrite(DspMonRWDspRec const* request);
    void dspMemoryReadDirect(SigRec* request);
    void dspDectHomologation(DspMonDectHomologationRec const* request) const;
    void dspGetResourceCount(DspResourceCountReqRec const* request, unsigned requester) const;

    // Serves one request 0x471B; the buffer stays with the caller.
    void handleInterfaceSignals(SigRec* sig);
    // The CPU-test command to the DSP at an index; false outside the list.
    bool dspCpuTest(unsigned char dspIndex);

    bool allocateResource(CrDspResourceEnumC const& type, CrDspResourceIdC& id, unsigned char dsp);
    // The index of a DSP in the list, anyDsp when it is not there.
    unsigned char dspIndexOf(CrDspDataC const* dsp) const;
    bool deallocateResource(CrDspResourceIdC& id);
    // Back to its DSP's pool, whoever held it; false when the DSP refuses.
    bool releaseResource(CrDspResourceC* resource);
    bool connectResource(CrDspResourceConInfoC* conInfo);
    bool disconnectResource(CrDspResourceIdC const& id);
    // The recorder stop: the client's 0x4711, then the manager's own
    // time-out 0x4712 a second later; the buffers stay with the caller.
    void handleStopWaveRecorder(SigRec* sig);
    void handleStopWaveRecorderTmo(SigRec* sig);

private:
    // The DSP at an index a signal names; null (and a trace line) outside
    // the list.
    CrDspDataC* dspAt(unsigned index, unsigned sigNo);
    // The signal, when it holds size bytes; null (and a trace line) else.
    template <typename T>
    T* record(SigRec* sig, unsigned size = sizeof(T))
    {
        return fits(sig, size) ? reinterpret_cast<T*>(sig) : nullptr;
    }
    bool fits(SigRec* sig, unsigned size);
    void registration(SigRec* sig);
    void registerDsp(DspRegisterRec const* record);
    void dspReply(SigRec* sig);
    void responseTimeout(SigRec* sig);
    void monitorUpdates(bool on);
    void countAllocation(CrDspResourceEnumC const& type, bool found);
    // The DSP of a memory request with a device, null else.
    CrDspDataC* memoryDsp(unsigned index, unsigned sigNo);
    // One memory command straight to the DSP's driver: the words after the
    // header (operation, count, address); its token, 0 when not sent.
    unsigned long long sendMemoryCommand(unsigned char dspIndex, unsigned address, unsigned short const* data,
                                         unsigned short count, bool write);
    // Waits up to 5000 ms for the reply echoing token (token 0: the DSP's
    // class-18 reply with the word read); every other reply is served as
    // usual meanwhile. False when none came.
    bool awaitMemoryReply(unsigned char dspIndex, unsigned long long token, DspReplyRec& reply);
    // The words of one chunk of a read into answer; false on a failure.
    bool readChunk(unsigned char dspIndex, unsigned address, DspMonRWDspRec* answer);
    // A recorder stop waiting for its time-out: the token its 0x4712
    // carries, the recorder's DSP and resource id, the DSP's driver.
    struct WaveStopS {
        std::uint32_t token;
        CrDspDataC* dsp;
        unsigned short recorderId;
        OsLnhProcEnu driver;
    };

    unsigned char myDspMonUpdates = 0;
    std::vector<CrDspDataC*> myDspList;
    SwitchLogDspResourceStatisticsS myStatistics{};
    int myUsedResources[CrDspResourceEnumC::count] = {};
    CrDspResourceIdC myToneBankIds[toneBankSize];
    SmRtpLecTailLengthC myLecTailLength;
    SmVoIPModeC myVoIPMode;
    unsigned char myRtpOption = 0;
    unsigned char myMfLowPowerSignal = 0;
    unsigned char myMfSendDecisionValues = 0;
    std::vector<WaveStopS> myWaveStops;
    std::uint32_t myLastWaveStopToken = 0;
    // A shutdown signal came while a memory request waited: the request
    // ends and the main loop gets the signal again.
    bool myStopping = false;
};

// The thread body.
void crDspManProc();
// Creates the thread of brol's thread table.
void crDspCreateManagerThread();
