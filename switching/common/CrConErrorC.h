#pragma once
// The result of a switching operation: what failed, for which request, and
// the objects, ports, tone, slot and node concerned. CrConErrorS is the
// 76-byte form that answers and notifications carry.

#include "ArNodeIdC.h"
#include "ConnectionEnum.h"
#include "CrConTimeSlotC.h"
#include "CrToneEnum.h"
#include "HdPrtPortNrC.h"
#include "HeapStr.h"
#include "SignalT.h"
#include "SmPortInterfaceTypeC.h"
#include "SmPortReferenceC.h"

enum CrConnExecStateEnum : unsigned {
    CrConnExecStateAnswered = 1,
    CrConnExecStateInitial = 3,
};

struct CrConErrorS {
    SignalT<unsigned> error;
    SignalT<unsigned> request;
    SignalT<bool> rollback;
    unsigned char padding9[3];
    SignalT<unsigned> connType;
    SignalT<unsigned> termType;
    SignalT<unsigned> connId;
    SignalT<unsigned short> objId1;
    SignalT<unsigned short> objId2;
    SignalT<unsigned short> portRef1;
    unsigned char padding30[2];
    SignalT<unsigned> channel1;
    SignalT<unsigned short> portRef2;
    unsigned char padding38[2];
    SignalT<unsigned> channel2;
    SignalT<unsigned> tone;
    unsigned char auxOctet1;
    unsigned char portType;
    SignalT<unsigned short> portNr;
    SignalT<unsigned> auxWord;
    unsigned char auxOctet2;
    unsigned char padding57[3];
    CrConTimeSlotC::BaseType timeslot;
    SignalT<unsigned short> nodeId;
    unsigned char padding70[2];
    SignalT<unsigned> cmdState;
};
static_assert(sizeof(CrConErrorS) == 76, "the wire form of the result");

class CrConErrorC {
public:
    enum SwitchingError : unsigned {
        InvalidConnId = 0,
        ConnIdNotFound = 1,
        InvalidObjId = 3,
        ObjNotFound = 5,
        ObjInUse = 6,
        InvalidPortType = 11,
        TooManyLinks = 18,
        NoLinkToUnlink = 19,
        NoConnTableEntries = 20,
        NoConferenceResources = 21,
        NoToneGenerator = 22,
        NoToneDetector = 23,
        NoCallWaitingResources = 25,
        NoIntrusionResources = 26,
        NoPcmTimeslots = 33,
        NotAllowedForConnType = 36,
        NoRoute = 37,
        NoRouteInfo = 38,
        WrongState = 41,
        ResponseTimeout = 42,
        LinkHandlerFailure = 43,
        InternalError = 44,
        UnknownSignalMinor = 45,
        // Also a conference that has no room for another party.
        UnknownError = 46,
        // IP media: codec or frame length missing; DSP resource refused.
        NoCodecOrFrameLength = 49,
        NoIpMediaResource = 50,
        // The port type tells which feature.
        FeatureStartFailed = 52,
        FeatureStopFailed = 53,
        FeatureDisconnectFailed = 54,
        NoError = 70,
    };
    enum SwitchingRequest : unsigned {
        ObjectAlloc = 0,
        ObjectShare = 1,
        ObjectFree = 2,
        ObjectSetBChannelInfo = 3,
        ObjectConfigureIP = 4,
        CreateOneWay = 5,
        StartTwoWay = 6,
        StartOneWay = 7,
        CreateTwoWay = 8,
        CreateConference = 9,
        CreateAnnouncement = 10,
        AddToConnection = 11,
        RemoveFromConnection = 12,
        DeleteConnection = 13,
        StartCallWaiting = 14,
        StopCallWaiting = 15,
        StartIntrusion = 16,
        StopIntrusion = 17,
        StartHold = 18,
        StartExternalHold = 19,
        RetrieveFromHold = 20,
        RetrieveFromExternalHold = 21,
        StartHandsfree = 22,
        StopHandsfree = 23,
        StartTone = 24,
        StopTone = 25,
        Activate = 26,
        Deactivate = 27,
        StartMute = 33,
        StopMute = 34,
        StartDtmfReceiver = 41,
        StopDtmfReceiver = 42,
        ChangeReceiveTs = 43,
        AudioPlayerPlayFile = 46,
        AudioPlayerRecordFile = 47,
        CallRecorder = 54,
        StartMfTone = 55,
        StopMfTone = 56,
        StartMfToneReceiver = 57,
        StopMfToneReceiver = 58,
        UndefinedRequest = 59,
    };
    enum TerminalTypeEnum : unsigned { TerminalAudioPlayer = 12, TerminalIpMedia = 14, TerminalUndef = 17 };

    CrConErrorC() = default;
    CrConErrorC& operator=(CrConErrorC const&) = default;
    CrConErrorC& operator=(CrConErrorS const& in);

    SwitchingError getError() const { return myError; }
    SwitchingRequest getRequest() const { return myRequest; }
    unsigned getConnId() const { return myConnId; }
    unsigned getChannel1() const { return myChannel1; }
    unsigned getChannel2() const { return myChannel2; }
    SmPortReferenceC getPortRef1() const { return myPortRef1; }
    SmPortReferenceC getPortRef2() const { return myPortRef2; }
    ArNodeIdC getNodeId() const { return myNodeId; }
    SmPortInterfaceTypeC getPortType() const { return myPortType; }
    TerminalTypeEnum getTermType() const { return myTermType; }
    bool getRollback() const { return myRollback; }
    unsigned short getObjId1() const { return myObjId1; }

    void setError(SwitchingError error) { myError = error; }
    void setRequest(SwitchingRequest request) { myRequest = request; }
    void setConnId(unsigned id) { myConnId = id; }
    void setConnType(ConnectionEnum type) { myConnType = type; }
    void setTermType(TerminalTypeEnum type) { myTermType = type; }
    void setRollback(bool rollback) { myRollback = rollback; }
    void setObjId1(unsigned short id) { myObjId1 = id; }
    void setObjId2(unsigned short id) { myObjId2 = id; }
    void setTone(CrToneEnum tone) { myTone = tone; }
    void setPortType(SmPortInterfaceTypeC const& type) { myPortType = type; }
    void setTimeslot(CrConTimeSlotC const& slot) { myTimeslot = slot; }
    void setNodeId(ArNodeIdC const& node) { myNodeId = node; }
    void setCmdState(CrConnExecStateEnum state) { myCmdState = state; }
    void setPortRefChannel1(SmPortReferenceC const& port, unsigned channel)
    {
        myPortRef1 = port;
        myChannel1 = channel;
    }
    void setPortRefChannel2(SmPortReferenceC const& port, unsigned channel)
    {
        myPortRef2 = port;
        myChannel2 = channel;
    }

    static void setConErrorReply(CrConErrorS& out, CrConErrorC const& in);
    HeapStr& toStr(HeapStr& str) const;

private:
    SwitchingError myError = NoError;
    SwitchingRequest myRequest = UndefinedRequest;
    bool myRollback = true;
    ConnectionEnum myConnType = ConnectionUndef;
    TerminalTypeEnum myTermType = TerminalUndef;
    unsigned myConnId = 0;
    unsigned short myObjId1 = 0;
    unsigned short myObjId2 = 0;
    SmPortReferenceC myPortRef1;
    unsigned myChannel1 = 0xFFFFFFFF;
    SmPortReferenceC myPortRef2;
    unsigned myChannel2 = 0xFFFFFFFF;
    CrToneEnum myTone = CrToneNone;
    unsigned char myAuxOctet1 = 255;
    SmPortInterfaceTypeC myPortType;
    HdPrtPortNrC myPortNr;
    unsigned myAuxWord = 0;
    unsigned char myAuxOctet2 = 255;
    CrConTimeSlotC myTimeslot;
    ArNodeIdC myNodeId;
    CrConnExecStateEnum myCmdState = CrConnExecStateInitial;
};
