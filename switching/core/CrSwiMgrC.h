#pragma once
// The switch manager of the node: connection identifiers, switch objects
// and the switching operations, all on the switching process's thread.

#include "CrAceEnums.h"
#include "CrConErrorC.h"
#include "CrT38DirectionEnu.h"
#include "CrToneEnum.h"
#include "SmCountryEnum.h"
#include "SmPortInterfaceTypeC.h"
#include "SmPortReferenceC.h"

#include <atomic>
#include <cstdint>
#include <map>

class CrAceC;
class CrAceAnalogC;
class CrConMgrC;
class CrSwiSwiObjC;
class CrIPInformationC;
struct GetRouteRespRec;
struct SwitchObjectIPRec;
struct UpdatePeerIPDetailsNotifRec;
struct SigRec;
struct AudioPlayerPlayFileReqRec;
struct AudioPlayerRecordFileReqRec;
struct AudioPlayerStopPlayRec;
struct AudioPlayerStopRecordRec;
struct AudioPlayerStartMusicOnHoldRec;
struct WavePlayerCodecTypeRec;
struct WavePlayerPlayedRec;
struct WavePlayerRecordedRec;
struct SwitchAceDectTmoRec;
struct SwitchAcsTmoRec;
struct SwitchDtmfRec;
struct SwitchStartDtmfReceiverRec;
struct SwitchDtmfTmoRec;
struct DspToneDecodedRec;
struct DspRFC4733EventRec;
struct SwitchPortParamUnion;
struct SwitchObjectAnalogRec;
struct SwitchDialToneDetS;
struct SwitchFskDemodulatorRec;
struct SwitchFskModulatorRec;
struct SwitchDualToneAlertSigRec;
struct SwitchDualToneAlertSigTmoRec;
struct SwitchDualToneReceiverRec;
struct SwitchCongestionToneDetRec;
struct SwitchAnalogTerminalFskPacketRec;
struct SwitchTerminalFskPacketTmoRec;
struct SwitchCmdAnalogModemRec;
struct SwitchDelayStartAnalogModemTmoRec;
struct SwitchYagRFC4733DetectionRec;
struct SwitchMonChangeReceiveTsRec;
struct SwitchT38ForcedDisconnetS;

class CrSwiMgrC {
public:
    using ConnectionMap = std::map<std::uint32_t, CrConMgrC*>;

    explicit CrSwiMgrC(unsigned unused);
    CrSwiMgrC(CrSwiMgrC const&) = delete;
    CrSwiMgrC& operator=(CrSwiMgrC const&) = delete;
    virtual ~CrSwiMgrC() = default;

    // Connection identifiers: the master hands them out in steps of 256, a
    // satellite takes the one it was sent.
    bool allocateConnectionId(CrConErrorC& result, std::uint32_t& id, ConnectionMap::iterator& entry);
    bool freeConnectionId(CrConErrorC& result, std::uint32_t id);
    bool freeConnectionId(CrConErrorC& result, ConnectionMap::iterator entry);
    void storeConnId(std::uint32_t id, std::uint32_t clientId);
    bool getClientConnId(std::uint32_t id, std::uint32_t& clientId) const;
    bool getBrolConnId(std::uint32_t clientId, std::uint32_t& id) const;
    void removeClientConnId(std::uint32_t clientId);

    // The media proxy reported itself up (true) or down.
    static void mediaProxyUseOn(bool on);

    bool allocateSwitchObject(CrConErrorC& result, SmPortReferenceC const& portRef, unsigned channel,
                              SmPortInterfaceTypeC const& portType, SmCountryEnum const& country,
                              SwitchPortParamUnion const& param, char const* text, bool flag);
    bool shareSwitchObject(CrConErrorC& result, SmPortReferenceC const& portRef, unsigned channel) const;
    bool freeSwitchObject(CrConErrorC& result, SmPortReferenceC const& portRef, unsigned channel);
    void removeSwitchObject(SmPortReferenceC const& portRef, unsigned channel);
    bool findAce(CrConErrorC& result, CrAceC*& ace, SmPortReferenceC const& portRef, unsigned channel) const;
    // Hands the signal to the switching process of the node; error 43 when
    // it cannot be reached (the signal is freed then).
    bool sendSigToRemoteNode(CrConErrorC& result, SigRec*& sig, ArNodeIdC const& node) const;

    // A port and channel as a connection request names it.
    struct PortS {
        SmPortReferenceC portRef;
        unsigned channel;
    };

    // Connection requests; id is the requester's connection id.
    bool createOneWayConnection(CrConErrorC& result, std::uint32_t id, PortS const& a, PortS const& b,
                                unsigned short route1, unsigned short route2);
    bool createTwoWayConnection(CrConErrorC& result, std::uint32_t id, PortS const& a, PortS const& b,
                                unsigned short route1, unsigned short route2);
    bool createConferenceConnection(CrConErrorC& result, std::uint32_t id, PortS const& a, PortS const& b,
                                    unsigned short route1, unsigned short route2);
    bool createAnnouncementConnection(CrConErrorC& result, std::uint32_t id, PortS const& a, PortS const& b,
                                      unsigned short route1, unsigned short route2);
    bool startOneWay(CrConErrorC& result, std::uint32_t id, PortS const& a, PortS const& b, unsigned short route1,
                     unsigned short route2);
    bool startTwoWay(CrConErrorC& result, std::uint32_t id, PortS const& a, PortS const& b, unsigned short route1,
                     unsigned short route2);
    bool startConferenceTone(CrConErrorC& result, std::uint32_t id);
    bool addToConnection(CrConErrorC& result, std::uint32_t id, PortS const& port, unsigned short route1,
                         unsigned short route2);
    bool removeFromConnection(CrConErrorC& result, std::uint32_t id, PortS const& port);
    bool startCallWaiting(CrConErrorC& result, std::uint32_t id, PortS const& port);
    bool stopCallWaiting(CrConErrorC& result, std::uint32_t id);
    bool startIntrusion(CrConErrorC& result, std::uint32_t id, PortS const& a, PortS const& b, bool silent,
                        unsigned short route);
    bool stopSilentIntrusion(CrConErrorC& result, std::uint32_t id);
    // Port reference 0 holds the whole connection.
    bool hold(CrConErrorC& result, std::uint32_t id, PortS const& port);
    bool externalHold(CrConErrorC& result, std::uint32_t id, PortS const& port);
    bool retrieve(CrConErrorC& result, std::uint32_t id, unsigned short route1, unsigned short route2, bool activate);
    bool externalRetrieve(CrConErrorC& result, std::uint32_t id, PortS const& port, unsigned short route1,
                          unsigned short route2);
    bool activate(CrConErrorC& result, std::uint32_t id, unsigned short route1, unsigned short route2);
    bool deactivate(CrConErrorC& result, std::uint32_t id);
    bool deleteConnection(CrConErrorC& result, std::uint32_t id);
    bool startMute(CrConErrorC& result, PortS const& port);
    bool stopMute(CrConErrorC& result, PortS const& port);
    bool startHandsfree(CrConErrorC& result, PortS const& port);
    bool stopHandsfree(CrConErrorC& result, PortS const& port);

    void createInAnalogContainer(SmPortReferenceC const& portRef, CrAceAnalogC*& ace, SmCountryEnum country);
    bool findInAnalogContainer(SmPortReferenceC const& portRef, CrAceAnalogC*& ace) const;
    void removeFromAnalogContainer(SmPortReferenceC const& portRef);
    void getAceAnalog(SmPortReferenceC const& portRef, CrAceAnalogC*& ace, SmCountryEnum country);

    // Analog lines, their jobs and DSP events, and the analog modem
    // (CrSwiMgrAnalogServices.cpp); a request for another node's object
    // goes there as a copy.
    bool treatAnalogInfo(CrConErrorC& result, SwitchObjectAnalogRec* request);
    bool allocDtmfRec(CrConErrorC& result, SwitchObjectAnalogRec* request);
    bool allocDialToneRec(CrConErrorC& result, SwitchDialToneDetS* request);
    bool allocDtmfTrans(CrConErrorC& result, SwitchObjectAnalogRec* request);
    bool allocDualToneReceiver(CrConErrorC& result, SwitchDualToneReceiverRec* request);
    bool allocFskDemodulator(CrConErrorC& result, SwitchFskDemodulatorRec* request);
    bool allocFskModulator(CrConErrorC& result, SwitchFskModulatorRec* request);
    bool dualToneAlertSigStartJob(CrConErrorC& result, SwitchDualToneAlertSigRec* request);
    bool allocCongestionToneDetector(CrConErrorC& result, SwitchCongestionToneDetRec* request);
    void treatFskMsgSent(unsigned short portRef, unsigned short channel, bool sent);
    void dualToneAlertSigTmoExpired(SwitchDualToneAlertSigTmoRec* timer) const;
    bool terminalFskPacketStart(CrConErrorC& result, SwitchAnalogTerminalFskPacketRec* request);
    void terminalFskPacketStop(SwitchAnalogTerminalFskPacketRec const* request);
    void terminalFskPacketTmoExpired(SwitchTerminalFskPacketTmoRec* timer);
    void congestionToneDecoded(SigRec* event) const;
    bool analogModemUpdateDisconnect(CrConErrorC& result, SwitchCmdAnalogModemRec* request) const;
    void delayStartAnalogModemTmoExpired(SwitchDelayStartAnalogModemTmoRec* timer) const;
    // The modem of the first object answers, of the second calls.
    void ifAnalogModemConnectionCheckDirection(CrSwiSwiObjC const* first, CrSwiSwiObjC const* second) const;

    // DTMF jobs on endpoints of this node; a job request that is sent on is
    // no longer held.
    void dtmfStartJob(SwitchDtmfRec*& request);
    void dtmfKillJob(SwitchDtmfRec*& request);
    void dtmfTmoExpired(SwitchDtmfTmoRec* timer) const;
    void treatDecodedDtmfSign(DspToneDecodedRec* event);
    void treatDetectedRFC4733Event(DspRFC4733EventRec* event);
    virtual void treatYagDetectedRFC4733Event(SwitchYagRFC4733DetectionRec const* event);
    bool changeReceivingTS(CrConErrorC& result, SwitchMonChangeReceiveTsRec const* request) const;
    // Tones, DTMF receivers and MF tones and receivers on an endpoint of
    // this node.
    bool startTone(CrConErrorC& result, PortS const& port, CrToneEnum tone, unsigned short routeId);
    bool stopTone(CrConErrorC& result, PortS const& port);
    bool startDtmfReceiver(CrConErrorC& result, SwitchStartDtmfReceiverRec* request);
    bool stopDtmfReceiver(CrConErrorC& result, PortS const& port);
    bool startMfTone(CrConErrorC& result, SigRec* request);
    bool stopMfTone(CrConErrorC& result, SigRec* request);
    bool startMfToneReceiver(CrConErrorC& result, SigRec* request);
    bool stopMfToneReceiver(CrConErrorC& result, SigRec* request);
    // Call recording on an endpoint of this node; a start without origin
    // takes the sender as origin.
    bool aceStartRecording(CrConErrorC& result, SigRec* request);
    bool aceStopRecording(CrConErrorC& result, SigRec* request);
    // The wave player's reports of a call recording, for the process that
    // asked for it (on a satellite through the master).
    bool handleAceCallRecordingStateNotification(CrConErrorC& result, unsigned state, SmPortReferenceC const& portRef,
                                                 unsigned short channel, ArNodeIdC const& node,
                                                 unsigned short fileIndex, unsigned origin, char const* fileName);
    bool handleAceCallRecordingErrorNotification(CrConErrorC& result, unsigned error, SmPortReferenceC const& portRef,
                                                 unsigned short channel, unsigned origin);
    // The requester's connection id of the port's connection, 0 when none;
    // a satellite sends the record to the master (then no longer held).
    std::uint32_t handleT38ForcedDisconnect(SwitchT38ForcedDisconnetS*& request);

    // The audio player of a port and channel (CrSwiMgrAudioPlayer.cpp):
    // requests for another node's object are passed on to it.
    bool audioPlayerPlay(CrConErrorC& result, AudioPlayerPlayFileReqRec* request);
    bool audioPlayerRecord(CrConErrorC& result, AudioPlayerRecordFileReqRec* request);
    bool audioPlayerStopPlay(CrConErrorC& result, AudioPlayerStopPlayRec* request);
    bool audioPlayerStopRecord(CrConErrorC& result, AudioPlayerStopRecordRec* request);
    bool audioPlayerStartMusicOnHold(CrConErrorC& result, AudioPlayerStartMusicOnHoldRec* request);
    bool audioPlayerStopMusicOnHold(CrConErrorC& result, AudioPlayerStopPlayRec* request);
    bool wavePlayerSentCodecType(CrConErrorC& result, WavePlayerCodecTypeRec* report) const;
    bool wavePlayerPlayed(CrConErrorC& result, WavePlayerPlayedRec* report) const;
    bool wavePlayerRecorded(CrConErrorC& result, WavePlayerRecordedRec* report) const;

    // A tone timer, delivered only to the object that set it while it lives.
    void acsTimeout(SwitchAcsTmoRec* record) const;
    // The DECT mute timer, likewise delivered only to a live DECT endpoint.
    void dectMuteTmo(SwitchAceDectTmoRec const* record) const;

    // B channel of a DECT handset's switch object (port reference 4094,
    // channel objNumber), here or on the object's node.
    bool setBChannelInfo(CrConErrorC& result, unsigned short objNumber, CrBChanInfoEnum info,
                         SmPortReferenceC const& portRef, unsigned short channel);
    bool setBChannelInfoRemote(CrConErrorC& result, unsigned short objNumber, CrBChanInfoEnum info,
                               SmPortReferenceC const& portRef, unsigned short channel, ArNodeIdC const& node);

    // IP phones and trunks (CrSwiMgrIpPhones.cpp): none on a satellite.
    bool isIpPhone(SmPortReferenceC const& portRef) const;
    bool isIpTrunk(SmPortReferenceC const& portRef) const;
    // The route manager's answer (the caller frees it), null after the error
    // and the trace.
    GetRouteRespRec* getRouteInfo(CrConErrorC& result, unsigned short routeId, std::uint32_t connId) const;
    // True when the route concerned the object, whatever its set-up did.
    bool connectIpPhone(CrConErrorC& result, CrSwiSwiObjC& object, unsigned short routeId, std::uint32_t connId,
                        CrT38DirectionEnu direction);
    void setupIpPhone(CrConErrorC& result, CrSwiSwiObjC& object, GetRouteRespRec* route, CrT38DirectionEnu direction);
    bool bindIpEndpointToNode(CrConErrorC& result, unsigned short routeId, std::uint32_t connId);
    bool allocateRemoteSwitchObject(CrConErrorC& result, SmPortReferenceC const& portRef, unsigned channel,
                                    ArNodeIdC const& node);
    bool configureIpRemote(CrConErrorC& result, SmPortReferenceC const& portRef, unsigned channel,
                           CrIPInformationC const& info, ArNodeIdC const& node);
    // The IP details of an object here or on its node
    // (CrSwiMgrIpConfiguration.cpp); the peer details answer nobody.
    bool configureIP(CrConErrorC& result, SwitchObjectIPRec* request);
    bool updatePeerIPDetails(UpdatePeerIPDetailsNotifRec* request);
    // The object's remembered DTMF receiver started again where its media
    // now are.
    void restartDtmfReceiver(CrConErrorC& result, CrSwiSwiObjC const& object);

    void dumpConnection(std::uint32_t id) const;
    void dumpConnectionId() const;
    void dumpAnalogObject() const;
    void testConnection() const;

    static bool tracingEnabled() { return sTracingEnabled.load(); }
    static void setTracing(bool on) { sTracingEnabled = on; }

private:
    CrAceC* createAce(CrSwiSwiObjC& object, SmPortReferenceC const& portRef, unsigned channel,
                      SmPortInterfaceTypeC const& portType, SmCountryEnum const& country,
                      SwitchPortParamUnion const& param, bool flag, bool& knownType);
    CrAceC* createDectAce(CrSwiSwiObjC& object, unsigned channel, SmCountryEnum const& country,
                          SwitchPortParamUnion const& param);
    bool allocateRemote(CrConErrorC& result, CrSwiSwiObjC* object, SmCountryEnum const& country,
                        SwitchPortParamUnion const& param, char const* text, bool flag);
    bool sendFree(CrConErrorC& result, SmPortReferenceC const& portRef, unsigned channel, ArNodeIdC const& node);
    void dropObject(CrSwiSwiObjC* object);
    struct ManagerKindS;
    struct CreateKindS;
    struct StartKindS;
    struct LookupTextsS;
    bool createConnection(CrConErrorC& result, std::uint32_t id, PortS const& a, PortS const& b,
                          unsigned short route1, unsigned short route2, CreateKindS const& kind);
    bool restartConnection(CrConErrorC& result, std::uint32_t id, PortS const& a, PortS const& b,
                           unsigned short route1, unsigned short route2, StartKindS const& kind);
    // A connection's new manager, once the routes are offered, made and
    // set to its kind of connection.
    bool startManager(CrConErrorC& result, std::uint32_t nodeId, CrConMgrC*& manager, CrSwiSwiObjC* objectA,
                      CrSwiSwiObjC* objectB, unsigned short route1, unsigned short route2, ManagerKindS const& kind);
    // The node's id of the requester's id (the same on a satellite); error 1
    // with the text when there is none.
    bool resolveConnId(CrConErrorC& result, std::uint32_t clientId, std::uint32_t& id, char const* notFound) const;
    bool mute(CrConErrorC& result, PortS const& port, bool start);
    bool isIpEnd(SmPortReferenceC const& portRef) const;
    // Offers the request's routes to the ports (CrSwiMgrRouteOffers.cpp); a
    // port that takes one clears it.
    void offerRoutes(CrConErrorC& result, std::uint32_t nodeId, CrSwiSwiObjC* a, CrSwiSwiObjC* b,
                     unsigned short& route1, unsigned short& route2);
    void bindRoutes(CrConErrorC& result, std::uint32_t nodeId, unsigned short& route1, unsigned short& route2);
    bool aceRecording(CrConErrorC& result, SigRec* request, bool start);
    // A notification to its origin, or from a satellite to the master.
    bool sendRecordingNotification(CrConErrorC& result, SigRec*& sig, unsigned origin,
                                   SmPortReferenceC const& portRef, unsigned short channel) const;
    // The manager of the node's id; null after the texts and the requester's
    // id and ports into the result when there is no entry or no manager.
    CrConMgrC* findManager(CrConErrorC& result, std::uint32_t nodeId, std::uint32_t clientId,
                           LookupTextsS const& texts, PortS const* port1 = nullptr, PortS const* port2 = nullptr);

    ConnectionMap myConnections;
    std::map<unsigned short, CrAceAnalogC*> myAnalogContainer;
    bool mySatellite;
    std::map<std::uint32_t, std::uint32_t> myClientConnIds;

    static std::uint32_t ourConnectionIdCtr;
    static std::atomic<bool> sTracingEnabled;
    static std::atomic<bool> staMediaProxyUseOn;
};
