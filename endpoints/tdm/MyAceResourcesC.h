#pragma once
// The DSP functions an endpoint runs for itself, each a resource held by
// handle: a connect allocates it first when it is not held, a disconnect
// releases it. Every call blocks the switching process's thread until the
// DSP manager answers; every failure is an endpoint trace line.

#include "CrConTimeSlotC.h"
#include "CrDspResourceIdC.h"
#include "CrDspToneEnums.h"
#include "SmPortReferenceC.h"

#include <cstdint>
#include <functional>

class CrConConnPathC;
struct SwitchFskModulatorRec;

class MyAceResourcesC {
public:
    MyAceResourcesC(SmPortReferenceC const& port, unsigned int bChannel, unsigned short aceId);
    MyAceResourcesC(MyAceResourcesC const&) = delete;
    MyAceResourcesC& operator=(MyAceResourcesC const&) = delete;

    unsigned short id() const { return myAceId; }

    bool connectDialToneDetector(CrConTimeSlotC const& ts, unsigned short param, unsigned int ownerProcess);
    void disconnectDialToneDetector();

    bool allocDtmfTransmitter();
    void deallocDtmfTransmitter();
    bool txDtmfSign(CrConTimeSlotC const& ts, crDspToneEnum tone, crDspAttenuationEnum attenuation);
    void disconnectDtmfTransmitter();

    bool allocateDtmfReceiver(bool robust);
    // Port reference 0 reports on the own port and channel.
    bool connectDtmfReceiver(CrConTimeSlotC const& ts, bool robust, bool detectionFlag,
                             SmPortReferenceC const& originPort, unsigned int originChannel);
    void disconnectDtmfReceiver();
    void deallocateDtmfReceiver();

    bool connectDualToneAlertSigGen(CrConTimeSlotC const& ts);
    void disconnectDualToneAlertSigGen();
    bool connectCongestionToneDetector(CrConTimeSlotC const& ts, bool busyTone, bool highLevel);
    void disconnectCongestionToneDetector();
    bool connectDualToneReceiver(CrConTimeSlotC const& ts, unsigned int ownerProcess);
    void disconnectDualToneReceiver();

    bool connectFskDemodulator(CrConTimeSlotC const& ts, unsigned int ownerProcess, CrDspFskHookStateEnum hookState);
    void disconnectFskDemodulator();
    // The request's text as it is, or as a caller-identification packet of
    // at most 250 data bytes; a longer one is refused before any DSP call.
    bool connectFskModulator(CrConTimeSlotC const& ts, SwitchFskModulatorRec const* request);
    void disconnectFskModulator();

    // Between the write slot and the read slot; refused while either is
    // undefined.
    bool connectAnalogModem(bool mode);
    bool disconnectAnalogModem();
    bool analogModemUpdateDisconnectV42();

    bool dtmfReceiverConnected() const { return myDtmfReceiverConnected; }
    // For an endpoint whose digits are detected outside the DSPs.
    void markDtmfReceiver(bool connected) { myDtmfReceiverConnected = connected; }

    // The endpoint's switching state, kept here for its connection
    // operations.
    CrConTimeSlotC myReadTs;
    CrConTimeSlotC myWriteTs;
    // Slots the endpoint took from the H8M administrator itself: its port's
    // voice, and what its own generators play toward the port.
    CrConTimeSlotC myOwnWriteTs;
    CrConTimeSlotC myOwnReadTs;
    // 0: the port is on no switching device.
    std::uint64_t mySwitchingDevice = 0;
    unsigned int myReadAccessId = 0;
    unsigned int myWriteAccessId = 0;
    CrConConnPathC* myReadPath = nullptr;
    CrConConnPathC* myWritePath = nullptr;
    // An own generator feeds the port, or writes into the write slot; while
    // set, that access does not connect.
    bool myRxSideTaken = false;
    bool myTxSideTaken = false;
    bool myToneConnected = false;
    CrDspResourceIdC myToneSimpleConnect;

    CrDspResourceIdC myDtmfReceiver;
    CrDspResourceIdC myDtmfTransmitter;
    CrDspResourceIdC myDialToneDetector;
    CrDspResourceIdC myDualToneAlertSigGen;
    CrDspResourceIdC myCongestionToneDetector;
    CrDspResourceIdC myDualToneReceiver;
    CrDspResourceIdC myFskDemodulator;
    CrDspResourceIdC myFskModulator;
    CrDspResourceIdC myAnalogModem;

    // The trace texts of one function: allocation, connect, disconnect,
    // deallocation.
    struct TextsS {
        char const* alloc;
        char const* connect;
        char const* disconnect;
        char const* dealloc;
    };

private:
    using AllocT = std::function<bool(CrDspResourceIdC&)>;
    using UseT = std::function<bool(CrDspResourceIdC const&)>;
    // Not held: allocated, then connected; a failed connect releases it.
    bool connect(CrDspResourceIdC& handle, AllocT const& allocate, UseT const& connectIt, TextsS const& texts);
    bool allocate(CrDspResourceIdC& handle, AllocT const& allocate, char const* text);
    // Held: disconnected, then released even when the disconnect failed.
    void disconnect(CrDspResourceIdC& handle, UseT const& disconnectIt, TextsS const& texts);
    void release(CrDspResourceIdC& handle, char const* text);
    void note(char const* text) const;
    void error(char const* text) const;

    bool myDtmfReceiverConnected = false;
    SmPortReferenceC myPortRef;
    unsigned int myBChannel;
    unsigned short myAceId;
};
