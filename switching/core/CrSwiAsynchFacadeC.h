#pragma once
// The switching process's request interface for other processes: each
// operation fills one request record and sends it to "crSwiContProc" of the
// caller's own node; true when it was sent. Nothing waits for an answer: a
// failure answer 0x6C25 reaches the caller later as an ordinary signal.

#include "ArMedAuxiliary.h"
#include "ArMedCodecType.h"
#include "ArMedDirectionEnu.h"
#include "ArMedT38ParameterS.h"
#include "ArNodeIdC.h"
#include "ArSigSwitchProcessIdEnu.h"
#include "AudioPlayerRecords.h"
#include "CrAceEnums.h"
#include "CrConCodecListEnum.h"
#include "CrConTimeSlotC.h"
#include "CrMusicSourceC.h"
#include "CrMusicVolumeC.h"
#include "CrSwiAsynchProxyC.h"
#include "CrToneEnum.h"
#include "SmCountryEnum.h"
#include "SmPortInterfaceTypeC.h"
#include "SmPortReferenceC.h"
#include "SmSlotIdC.h"
#include "String.h"
#include "SwitchServiceRecords.h"

class CrSwiAsynchFacadeC {
public:
    // Switch objects.
    static bool sendAllocateSwitchObject(SmPortReferenceC const& portRef, unsigned channel,
                                         SmPortInterfaceTypeC const& type, SmCountryEnum country, char const* name);
    static bool sendAllocateDectSwitchObject(SmPortReferenceC const& portRef, unsigned channel,
                                             SmPortInterfaceTypeC const& type, SmCountryEnum country,
                                             unsigned short handsetId, CrBChanInfoEnum info,
                                             SmPortReferenceC const& portRef2, unsigned channel2, char const* name);
    static bool sendShareSwitchObject(SmPortReferenceC const& portRef, unsigned channel);
    static bool sendFreeSwitchObject(SmPortReferenceC const& portRef, unsigned channel);
    static bool sendSwiObjSetBChannelInfo(unsigned short handsetId, CrBChanInfoEnum info, SmPortReferenceC const& portRef,
                                          unsigned channel, SmPortReferenceC const& portRef2, unsigned channel2);
    static bool sendStartDectSync(SmPortReferenceC const& portRef, bool second);
    static bool sendStopDectSync(SmPortReferenceC const& portRef);

    // Connections.
    static bool sendCreateOneWayConnection(unsigned connId, SmPortReferenceC const& portRefA, unsigned channelA,
                                           SmPortReferenceC const& portRefB, unsigned channelB,
                                           unsigned short route1, unsigned short route2);
    static bool sendStartTwoWay(unsigned connId, SmPortReferenceC const& portRefA, unsigned channelA,
                                SmPortReferenceC const& portRefB, unsigned channelB, unsigned short route1,
                                unsigned short route2);
    static bool sendStartOneWay(unsigned connId, SmPortReferenceC const& portRefA, unsigned channelA,
                                SmPortReferenceC const& portRefB, unsigned channelB, unsigned short route1,
                                unsigned short route2);
    static bool sendCreateTwoWayConnection(unsigned connId, SmPortReferenceC const& portRefA, unsigned channelA,
                                           SmPortReferenceC const& portRefB, unsigned channelB,
                                           unsigned short route1, unsigned short route2);
    static bool sendCreateConference(unsigned connId, SmPortReferenceC const& portRefA, unsigned channelA,
                                     SmPortReferenceC const& portRefB, unsigned channelB, unsigned short route1,
                                     unsigned short route2);
    static bool sendCreateAnnouncement(unsigned connId, SmPortReferenceC const& portRefA, unsigned channelA,
                                       SmPortReferenceC const& portRefB, unsigned channelB, unsigned short route1,
                                       unsigned short route2);
    static bool sendAddToConnection(unsigned connId, SmPortReferenceC const& portRefA, unsigned channelA,
                                    unsigned short route1, unsigned short route2);
    static bool sendRemoveFromConnection(unsigned connId, SmPortReferenceC const& portRefA, unsigned channelA);
    static bool sendDeleteConnection(unsigned connId);
    static bool sendStartCallWaiting(unsigned connId, SmPortReferenceC const& portRefA, unsigned channelA,
                                     unsigned short value);
    static bool sendStopCallWaiting(unsigned connId);
    static bool sendStartIntrusion(unsigned connId, SmPortReferenceC const& portRefA, unsigned channelA,
                                   SmPortReferenceC const& portRefB, unsigned channelB, unsigned short route1,
                                   bool silent);
    static bool sendStopIntrusion(unsigned connId);
    static bool sendSetHold(unsigned connId, SmPortReferenceC const& portRefA, unsigned channelA);
    static bool sendSetExternalHold(unsigned connId, SmPortReferenceC const& portRefA, unsigned channelA);
    static bool sendRetrieveFromHold(unsigned connId, unsigned short route1, unsigned short route2);
    static bool sendRetrieveFromExternalHold(unsigned connId, SmPortReferenceC const& portRefA, unsigned channelA,
                                             unsigned short route1, unsigned short route2);
    static bool sendStartTone(SmPortReferenceC const& portRefA, unsigned channelA, CrToneEnum tone,
                              unsigned short route1);
    static bool sendStopTone(SmPortReferenceC const& portRefA, unsigned channelA);
    static bool sendActivateConnection(unsigned connId, unsigned short route1, unsigned short route2);
    static bool sendDeactivateConnection(unsigned connId);

    // Port commands.
    static bool sendStartHandsfree(SmPortReferenceC const& portRef, unsigned channel);
    static bool sendStopHandsfree(SmPortReferenceC const& portRef, unsigned channel);
    static bool sendStartMute(SmPortReferenceC const& portRef, unsigned channel);
    static bool sendStopMute(SmPortReferenceC const& portRef, unsigned channel);
    static bool sendStopDtmfReceiver(SmPortReferenceC const& portRef, unsigned channel);

    // Endpoint services.
    static bool sendSwitchCmdAnalog(SmPortReferenceC const& portRef, CrAnalogInfoEnum info, bool flag);
    static bool sendAllocDtmfRec(SmPortReferenceC const& portRef, bool allocate, unsigned value);
    static bool sendAllocDialToneDet(SmPortReferenceC const& portRef, bool allocate, unsigned short value16,
                                     unsigned value);
    static bool sendAllocDtmfTrans(SmPortReferenceC const& portRef, bool allocate);
    static bool sendAnalogTransmitDtmfDigit(SmPortReferenceC const& portRef, bool flag, unsigned char digit);
    static bool sendStartDtmfReceiver(SmPortReferenceC const& portRef, unsigned channel,
                                      ArSigSwitchProcessIdEnu process, bool flag1, bool flag2);
    // Each text is cut to 139 characters in its 140-byte field.
    static bool sendUpdatePeerIPDetails(SmPortReferenceC const& portRef, unsigned channel, unsigned value,
                                        unsigned short localUdpPort, SmPortReferenceC const& peerPortRef,
                                        unsigned peerChannel, unsigned peerIpAddress, unsigned short peerUdpPort,
                                        ArMedCodecType codec, ArMedFrameLength frameLength,
                                        ArMedAuxiliary::Raw const& auxiliary, unsigned value2,
                                        ArMedT38ParameterS const& t38Parameters, char const* localCryptoText,
                                        char const* peerCryptoText, ArMedDirectionEnu direction, bool flag);
    static bool sendSetMusicSettings(ArNodeIdC const& node, CrMusicSourceC source, CrMusicVolumeC volume);
    static bool sendMusicOnHoldFileName(char const* name, ArNodeIdC const& node);
    static bool sendSetMusicOnHoldForIPPhones(ArNodeIdC const& node, bool on);
    static bool sendAllocFskDemodulator(SmPortReferenceC const& portRef, unsigned channel, bool allocate,
                                        bool container, unsigned value, CrDspFskHookStateEnum hookState);
    // A text of 256 characters or more is refused: its length travels in
    // one byte.
    static bool sendSendFSK(SmPortReferenceC const& portRef, unsigned channel, bool allocate, bool container,
                            unsigned origin, CrDspFskHookStateEnum hookState, bool flag, char const* text);
    static bool sendStartDTAS(SmPortReferenceC const& portRef, unsigned channel);
    static bool sendAllocDualToneReceiver(SmPortReferenceC const& portRef, unsigned channel, bool allocate,
                                          unsigned value);
    // Refused without bytes or with a length of 3 or less.
    static bool sendAnalogTerminalFskPacketStart(SmPortReferenceC const& portRef, unsigned channel, bool autonomous,
                                                 bool flag, unsigned char length, unsigned char const* bytes);
    static bool sendAnalogTerminalFskPacketStop(SmPortReferenceC const& portRef, unsigned channel, bool autonomous);
    static bool sendAllocCongestionToneDet(SmPortReferenceC const& portRef, unsigned channel, bool allocate,
                                           unsigned value, bool flag, unsigned congestionToneLevel);
    static bool sendConnectQIRT7Port(SmPortReferenceC const& portRef, SmSlotIdC slotId, CrConTimeSlotC const& slotA,
                                     CrConTimeSlotC const& slotB);
    static bool sendDisconnectQIRT7Port(SmPortReferenceC const& portRef);
    static bool sendConnectMusicPort(CrConTimeSlotC const& slotA, CrConTimeSlotC const& slotB);
    static bool sendAnalogModemUpdateDisconnectV42(SmPortReferenceC const& portRef);
    static bool sendStartCallRecording(SmPortReferenceC const& portRef, unsigned channel, char const* baseName,
                                       ArMedCodecType codec, unsigned char minutesPerFile, bool flag1, bool flag2,
                                       unsigned short value);
    static bool sendStopCallRecording(SmPortReferenceC const& portRef, unsigned channel);
    static bool sendStartMfTone(SmPortReferenceC const& portRef, unsigned short channel, unsigned short value,
                                bool flag);
    static bool sendStopMfTone(SmPortReferenceC const& portRef, unsigned short channel);
    static bool sendStartMfReceiver(SmPortReferenceC const& portRef, unsigned short channel, bool flag);
    static bool sendStopMfReceiver(SmPortReferenceC const& portRef, unsigned short channel);
    // A text of 255 characters or more is refused.
    static bool sendAddToneRhythms(unsigned short node, ArVntCountryEnu country, char const* text);
    static bool sendRemoveToneRhythms(unsigned short node, ArVntCountryEnu country, char const* text);

    // DTMF digit jobs and audio player.
    static bool sendDtmfDigits(SmPortReferenceC const& portRef, unsigned channel, String const& digits, bool confirm);
    static bool sendStopDtmfDigits(SmPortReferenceC const& portRef, unsigned channel);
    static bool sendAudioPlayerPlayFileReq(SmPortReferenceC const& portRef, unsigned channel, ArPlayModeEnu mode,
                                           unsigned short value, unsigned short length, char const* name,
                                           CrConCodecListEnum codecList);
    static bool sendAudioPlayerStopPlay(SmPortReferenceC const& portRef, unsigned channel);
    static bool sendAudioPlayerRecordFileReq(SmPortReferenceC const& portRef, unsigned channel, ArMedCodecType codec,
                                             unsigned short length, char const* name, CrConCodecListEnum codecList,
                                             ArRecordModeEnu mode);
    static bool sendAudioPlayerStopRecord(SmPortReferenceC const& portRef, unsigned channel);
};
