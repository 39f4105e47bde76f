#include "CrSwiAsynchFacadeC.h"

#include "SwitchCmdRecords.h"
#include "SwitchObjectRecords.h"
#include "SwitchRecords.h"

#include "ArBoundsChecked.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "OsLnhDeviceSynchFacadeC.h"

#include <cctype>
#include <cstring>

namespace {

const unsigned char dectSynchPortType = 24;
const CrToneEnum dectSyncTone = static_cast<CrToneEnum>(18);
const CrToneEnum dectSyncSecondTone = static_cast<CrToneEnum>(26);
const size_t maxToneRhythmsText = 254;
const size_t maxFskText = 255;
const size_t minFskPacket = 4;

template <typename Rec>
Rec* alloc(unsigned sigNo, size_t size = sizeof(Rec))
{
    return static_cast<Rec*>(OsLibDeviceSynchFacadeC::allocSigClear(static_cast<unsigned>(size), sigNo));
}

// To the switching process of this node; the record is freed when it
// cannot be sent.
template <typename Rec>
bool sendToSwitching(Rec* record)
{
    if (record == nullptr) return false;
    auto* sig = reinterpret_cast<SigRec*>(record);
    return OsLnhDeviceSynchFacadeC::osLnhSend(&sig, OsLnh_crSwiContProc, true);
}

// Most requests start with a flag byte and name a port; the record is
// zeroed, so a flag of false leaves the byte as it is.
template <typename Rec>
Rec* allocForPort(unsigned sigNo, bool flag, SmPortReferenceC const& portRef, size_t size = sizeof(Rec))
{
    auto* record = alloc<Rec>(sigNo, size);
    if (record == nullptr) return nullptr;
    record->flag = flag;
    record->portRef = smPortNumber(portRef);
    return record;
}

// The same with the port's channel.
template <typename Rec>
Rec* allocForChannel(unsigned sigNo, bool flag, SmPortReferenceC const& portRef, unsigned channel,
                     size_t size = sizeof(Rec))
{
    auto* record = allocForPort<Rec>(sigNo, flag, portRef, size);
    if (record != nullptr) record->channel = channel;
    return record;
}

SwitchCmdRec* allocCmd(unsigned sigNo, unsigned connId, SmPortReferenceC const& portRefA, unsigned channelA,
                       SmPortReferenceC const& portRefB, unsigned channelB)
{
    auto* record = alloc<SwitchCmdRec>(sigNo);
    if (record == nullptr) return nullptr;
    record->connIdCopy = connId;
    record->connId = connId;
    record->portRefA = smPortNumber(portRefA);
    record->channelA = channelA;
    record->portRefB = smPortNumber(portRefB);
    record->channelB = channelB;
    return record;
}

bool sendCmd(unsigned sigNo, unsigned connId, SmPortReferenceC const& portRefA, unsigned channelA,
             SmPortReferenceC const& portRefB, unsigned channelB, unsigned short route1, unsigned short route2,
             bool flag = false)
{
    auto* record = allocCmd(sigNo, connId, portRefA, channelA, portRefB, channelB);
    if (record == nullptr) return false;
    if (flag) record->flag = true;
    record->routeId1 = route1;
    record->routeId2 = route2;
    return sendToSwitching(record);
}

bool sendPortCmd(unsigned sigNo, SmPortReferenceC const& portRef, unsigned channel, bool flag)
{
    auto* record = allocForChannel<SwitchPortCmdRec>(sigNo, flag, portRef, channel);
    if (record == nullptr) return false;
    return sendToSwitching(record);
}

bool sendAlloc(SmPortReferenceC const& portRef, unsigned channel, unsigned char type, SmCountryEnum country,
               char const* name, SwitchPortParamUnion const* param, bool allocFlag = false)
{
    const size_t nameSize = name != nullptr ? strlen(name) + 1 : 0;
    const size_t size = sizeof(SwitchObjectAllocRec) + nameSize;
    auto* record = allocForChannel<SwitchObjectAllocRec>(SwitchObjectAllocSig, false, portRef, channel, size);
    if (record == nullptr) return false;
    record->portType = type;
    record->allocFlag = allocFlag;
    record->country = country;
    if (param != nullptr) record->param = *param;
    if (name != nullptr) memcpy(record->name, name, nameSize);
    return sendToSwitching(record);
}

bool sendAnalog(unsigned sigNo, SmPortReferenceC const& portRef, unsigned info, bool flagByte, bool allocate,
                unsigned value = 0, unsigned char digit = 0)
{
    auto* record = allocForPort<SwitchObjectAnalogRec>(sigNo, flagByte, portRef);
    if (record == nullptr) return false;
    record->info = static_cast<CrAnalogInfoEnum>(info);
    record->allocate = allocate;
    record->value = value;
    record->digit = digit;
    return sendToSwitching(record);
}

bool sendToneRhythms(unsigned sigNo, unsigned short node, ArVntCountryEnu country, char const* text)
{
    if (text == nullptr) return false;
    const size_t length = strlen(text);
    if (length > maxToneRhythmsText) return false;
    auto* record = alloc<SwitchHandleToneRhythmsRec>(sigNo, offsetof(SwitchHandleToneRhythmsRec, text) + 4 + length + 1);
    if (record == nullptr) return false;
    record->node = node;
    record->country = country;
    if (strcpy_s(record->text, length + 1, text) != 0) {
        OsLibDeviceSynchFacadeC::freeBuf(reinterpret_cast<SigRec**>(&record));
        return false;
    }
    return sendToSwitching(record);
}

bool sendMfStop(unsigned sigNo, SmPortReferenceC const& portRef, unsigned short channel)
{
    auto* record = alloc<SwitchStartMfToneReceiverRec>(sigNo, switchStopMfSize);
    if (record == nullptr) return false;
    record->portRef = smPortNumber(portRef);
    record->channel = channel;
    return sendToSwitching(record);
}

bool sendStopAudio(unsigned sigNo, SmPortReferenceC const& portRef, unsigned channel)
{
    auto* record = allocForChannel<AudioPlayerStopPlayRec>(sigNo, false, portRef, channel);
    if (record == nullptr) return false;
    return sendToSwitching(record);
}

// Cut to the field, NUL included.
void copyText(char* field, size_t size, char const* text)
{
    if (text == nullptr) return;
    const size_t length = strnlen(text, size - 1);
    memcpy(field, text, length);
    field[length] = '\0';
}

}  // namespace

bool CrSwiAsynchFacadeC::sendAllocateSwitchObject(SmPortReferenceC const& portRef, unsigned channel,
                                                  SmPortInterfaceTypeC const& type, SmCountryEnum country,
                                                  char const* name)
{
    return sendAlloc(portRef, channel, type, country, name, nullptr);
}

bool CrSwiAsynchFacadeC::sendAllocateDectSwitchObject(SmPortReferenceC const& portRef, unsigned channel,
                                                      SmPortInterfaceTypeC const& type, SmCountryEnum country,
                                                      unsigned short handsetId, CrBChanInfoEnum info,
                                                      SmPortReferenceC const& portRef2, unsigned channel2,
                                                      char const* name)
{
    SwitchPortParamUnion param;
    memset(&param, 0, sizeof param);
    param.handsetId = handsetId;
    param.bChannelInfo = info;
    param.portRef = smPortNumber(portRef2);
    param.channel = channel2;
    return sendAlloc(portRef, channel, type, country, name, &param);
}

bool CrSwiAsynchFacadeC::sendShareSwitchObject(SmPortReferenceC const& portRef, unsigned channel)
{
    auto* record = allocForChannel<SwitchObjectCmdRec>(SwitchObjectShareSig, false, portRef, channel);
    if (record == nullptr) return false;
    record->portRef2 = smPortNumber(portRef);
    record->channel2 = channel;
    return sendToSwitching(record);
}

bool CrSwiAsynchFacadeC::sendFreeSwitchObject(SmPortReferenceC const& portRef, unsigned channel)
{
    auto* record = allocForChannel<SwitchObjectCmdRec>(SwitchObjectFreeSig, false, portRef, channel);
    if (record == nullptr) return false;
    return sendToSwitching(record);
}

bool CrSwiAsynchFacadeC::sendSwiObjSetBChannelInfo(unsigned short handsetId, CrBChanInfoEnum info,
                                                   SmPortReferenceC const& portRef, unsigned channel,
                                                   SmPortReferenceC const& portRef2, unsigned channel2)
{
    auto* record = allocForChannel<SwitchObjectDestRec>(SwitchObjectSetBChannelInfoSig, true, portRef, channel);
    if (record == nullptr) return false;
    record->handsetId = handsetId;
    record->bChannelInfo = info;
    record->portRef2 = smPortNumber(portRef2);
    record->channel2 = channel2;
    return sendToSwitching(record);
}

bool CrSwiAsynchFacadeC::sendStartDectSync(SmPortReferenceC const& portRef, bool second)
{
    if (!sendAlloc(portRef, 0, dectSynchPortType, SmCountryEnum(), nullptr, nullptr, second)) return false;
    auto* record = alloc<SwitchCmdRec>(0x6C1A);
    if (record == nullptr) return false;
    record->portRefA = smPortNumber(portRef);
    record->tone = second ? dectSyncSecondTone : dectSyncTone;
    return sendToSwitching(record);
}

bool CrSwiAsynchFacadeC::sendStopDectSync(SmPortReferenceC const& portRef)
{
    return sendFreeSwitchObject(portRef, 0);
}

bool CrSwiAsynchFacadeC::sendCreateOneWayConnection(unsigned connId, SmPortReferenceC const& portRefA,
                                                    unsigned channelA, SmPortReferenceC const& portRefB,
                                                    unsigned channelB, unsigned short route1, unsigned short route2)
{
    return sendCmd(0x6C06, connId, portRefA, channelA, portRefB, channelB, route1, route2);
}

bool CrSwiAsynchFacadeC::sendStartTwoWay(unsigned connId, SmPortReferenceC const& portRefA, unsigned channelA,
                                         SmPortReferenceC const& portRefB, unsigned channelB, unsigned short route1,
                                         unsigned short route2)
{
    return sendCmd(0x6C07, connId, portRefA, channelA, portRefB, channelB, route1, route2);
}

bool CrSwiAsynchFacadeC::sendStartOneWay(unsigned connId, SmPortReferenceC const& portRefA, unsigned channelA,
                                         SmPortReferenceC const& portRefB, unsigned channelB, unsigned short route1,
                                         unsigned short route2)
{
    return sendCmd(0x6C08, connId, portRefA, channelA, portRefB, channelB, route1, route2);
}

bool CrSwiAsynchFacadeC::sendCreateTwoWayConnection(unsigned connId, SmPortReferenceC const& portRefA,
                                                    unsigned channelA, SmPortReferenceC const& portRefB,
                                                    unsigned channelB, unsigned short route1, unsigned short route2)
{
    return sendCmd(0x6C09, connId, portRefA, channelA, portRefB, channelB, route1, route2);
}

bool CrSwiAsynchFacadeC::sendCreateConference(unsigned connId, SmPortReferenceC const& portRefA, unsigned channelA,
                                              SmPortReferenceC const& portRefB, unsigned channelB,
                                              unsigned short route1, unsigned short route2)
{
    return sendCmd(0x6C0A, connId, portRefA, channelA, portRefB, channelB, route1, route2);
}

bool CrSwiAsynchFacadeC::sendCreateAnnouncement(unsigned connId, SmPortReferenceC const& portRefA, unsigned channelA,
                                                SmPortReferenceC const& portRefB, unsigned channelB,
                                                unsigned short route1, unsigned short route2)
{
    return sendCmd(0x6C0C, connId, portRefA, channelA, portRefB, channelB, route1, route2);
}

bool CrSwiAsynchFacadeC::sendAddToConnection(unsigned connId, SmPortReferenceC const& portRefA, unsigned channelA,
                                             unsigned short route1, unsigned short route2)
{
    return sendCmd(0x6C0D, connId, portRefA, channelA, SmPortReferenceC(), 0, route1, route2);
}

bool CrSwiAsynchFacadeC::sendRemoveFromConnection(unsigned connId, SmPortReferenceC const& portRefA, unsigned channelA)
{
    return sendCmd(0x6C0E, connId, portRefA, channelA, SmPortReferenceC(), 0, 0, 0, true);
}

bool CrSwiAsynchFacadeC::sendDeleteConnection(unsigned connId)
{
    return sendCmd(0x6C0F, connId, SmPortReferenceC(), 0, SmPortReferenceC(), 0, 0, 0);
}

bool CrSwiAsynchFacadeC::sendStartCallWaiting(unsigned connId, SmPortReferenceC const& portRefA, unsigned channelA,
                                              unsigned short value)
{
    return sendCmd(0x6C10, connId, portRefA, channelA, SmPortReferenceC(), 0, value, 0);
}

bool CrSwiAsynchFacadeC::sendStopCallWaiting(unsigned connId)
{
    return sendCmd(0x6C11, connId, SmPortReferenceC(), 0, SmPortReferenceC(), 0, 0, 0);
}

bool CrSwiAsynchFacadeC::sendStartIntrusion(unsigned connId, SmPortReferenceC const& portRefA, unsigned channelA,
                                            SmPortReferenceC const& portRefB, unsigned channelB, unsigned short route1,
                                            bool silent)
{
    auto* record = allocCmd(0x6C12, connId, portRefA, channelA, portRefB, channelB);
    if (record == nullptr) return false;
    record->silent = silent;
    record->routeId1 = route1;
    return sendToSwitching(record);
}

bool CrSwiAsynchFacadeC::sendStopIntrusion(unsigned connId)
{
    return sendCmd(0x6C13, connId, SmPortReferenceC(), 0, SmPortReferenceC(), 0, 0, 0);
}

bool CrSwiAsynchFacadeC::sendSetHold(unsigned connId, SmPortReferenceC const& portRefA, unsigned channelA)
{
    return sendCmd(0x6C14, connId, portRefA, channelA, SmPortReferenceC(), 0, 0, 0);
}

bool CrSwiAsynchFacadeC::sendSetExternalHold(unsigned connId, SmPortReferenceC const& portRefA, unsigned channelA)
{
    return sendCmd(0x6C15, connId, portRefA, channelA, SmPortReferenceC(), 0, 0, 0);
}

bool CrSwiAsynchFacadeC::sendRetrieveFromHold(unsigned connId, unsigned short route1, unsigned short route2)
{
    return sendCmd(0x6C16, connId, SmPortReferenceC(), 0, SmPortReferenceC(), 0, route1, route2);
}

bool CrSwiAsynchFacadeC::sendRetrieveFromExternalHold(unsigned connId, SmPortReferenceC const& portRefA,
                                                      unsigned channelA, unsigned short route1, unsigned short route2)
{
    return sendCmd(0x6C17, connId, portRefA, channelA, SmPortReferenceC(), 0, route1, route2);
}

bool CrSwiAsynchFacadeC::sendStartTone(SmPortReferenceC const& portRefA, unsigned channelA, CrToneEnum tone,
                                       unsigned short route1)
{
    auto* record = alloc<SwitchCmdRec>(0x6C1A);
    if (record == nullptr) return false;
    record->portRefA = smPortNumber(portRefA);
    record->channelA = channelA;
    record->tone = tone;
    record->routeId1 = route1;
    return sendToSwitching(record);
}

bool CrSwiAsynchFacadeC::sendStopTone(SmPortReferenceC const& portRefA, unsigned channelA)
{
    auto* record = alloc<SwitchCmdRec>(0x6C1B);
    if (record == nullptr) return false;
    record->portRefA = smPortNumber(portRefA);
    record->channelA = channelA;
    return sendToSwitching(record);
}

bool CrSwiAsynchFacadeC::sendActivateConnection(unsigned connId, unsigned short route1, unsigned short route2)
{
    return sendCmd(0x6C1C, connId, SmPortReferenceC(), 0, SmPortReferenceC(), 0, route1, route2);
}

bool CrSwiAsynchFacadeC::sendDeactivateConnection(unsigned connId)
{
    return sendCmd(0x6C1D, connId, SmPortReferenceC(), 0, SmPortReferenceC(), 0, 0, 0);
}

bool CrSwiAsynchFacadeC::sendStartHandsfree(SmPortReferenceC const& portRef, unsigned channel)
{
    return sendPortCmd(0x6C18, portRef, channel, false);
}

bool CrSwiAsynchFacadeC::sendStopHandsfree(SmPortReferenceC const& portRef, unsigned channel)
{
    return sendPortCmd(0x6C19, portRef, channel, false);
}

bool CrSwiAsynchFacadeC::sendStartMute(SmPortReferenceC const& portRef, unsigned channel)
{
    return sendPortCmd(0x6C23, portRef, channel, true);
}

bool CrSwiAsynchFacadeC::sendStopMute(SmPortReferenceC const& portRef, unsigned channel)
{
    return sendPortCmd(0x6C24, portRef, channel, true);
}

bool CrSwiAsynchFacadeC::sendStopDtmfReceiver(SmPortReferenceC const& portRef, unsigned channel)
{
    return sendPortCmd(0x6C29, portRef, channel, false);
}

bool CrSwiAsynchFacadeC::sendSwitchCmdAnalog(SmPortReferenceC const& portRef, CrAnalogInfoEnum info, bool flag)
{
    return sendAnalog(0x6C1E, portRef, info, false, flag);
}

bool CrSwiAsynchFacadeC::sendAllocDtmfRec(SmPortReferenceC const& portRef, bool allocate, unsigned value)
{
    return sendAnalog(0x6C1F, portRef, 2, true, allocate, value);
}

bool CrSwiAsynchFacadeC::sendAllocDialToneDet(SmPortReferenceC const& portRef, bool allocate, unsigned short value16,
                                              unsigned value)
{
    auto* record = allocForPort<SwitchDialToneDetS>(0x6C20, true, portRef);
    if (record == nullptr) return false;
    record->allocate = allocate;
    record->value16 = value16;
    record->value = value;
    return sendToSwitching(record);
}

bool CrSwiAsynchFacadeC::sendAllocDtmfTrans(SmPortReferenceC const& portRef, bool allocate)
{
    return sendAnalog(0x6C21, portRef, 3, true, allocate);
}

bool CrSwiAsynchFacadeC::sendAnalogTransmitDtmfDigit(SmPortReferenceC const& portRef, bool flag, unsigned char digit)
{
    return sendAnalog(0x6C22, portRef, 4, false, flag, 0, digit);
}

bool CrSwiAsynchFacadeC::sendStartDtmfReceiver(SmPortReferenceC const& portRef, unsigned channel,
                                               ArSigSwitchProcessIdEnu process, bool flag1, bool flag2)
{
    auto* record = allocForChannel<SwitchStartDtmfReceiverRec>(0x6C28, false, portRef, channel);
    if (record == nullptr) return false;
    record->process = process;
    record->flag1 = flag1;
    record->flag2 = flag2;
    return sendToSwitching(record);
}

bool CrSwiAsynchFacadeC::sendUpdatePeerIPDetails(
    SmPortReferenceC const& portRef, unsigned channel, unsigned value, unsigned short localUdpPort,
    SmPortReferenceC const& peerPortRef, unsigned peerChannel, unsigned peerIpAddress, unsigned short peerUdpPort,
    ArMedCodecType codec, ArMedFrameLength frameLength, ArMedAuxiliary::Raw const& auxiliary, unsigned value2,
    ArMedT38ParameterS const& t38Parameters, char const* localCryptoText, char const* peerCryptoText,
    ArMedDirectionEnu direction, bool flag)
{
    auto* record = allocForChannel<UpdatePeerIPDetailsNotifRec>(0x6C2A, false, portRef, channel);
    if (record == nullptr) return false;
    record->value = value;
    record->localUdpPort = localUdpPort;
    record->peerPortRef = smPortNumber(peerPortRef);
    record->peerChannel = peerChannel;
    record->peerIpAddress = peerIpAddress;
    record->peerUdpPort = peerUdpPort;
    record->codec = static_cast<unsigned char>(codec);
    record->frameLength = static_cast<unsigned char>(frameLength);
    memcpy(record->auxiliary, &auxiliary, sizeof record->auxiliary);
    record->value2 = value2;
    memcpy(record->t38Parameters, &t38Parameters, sizeof record->t38Parameters);
    copyText(record->localCryptoText, sizeof record->localCryptoText, localCryptoText);
    copyText(record->peerCryptoText, sizeof record->peerCryptoText, peerCryptoText);
    record->direction = direction;
    record->flag2 = flag;
    return sendToSwitching(record);
}

bool CrSwiAsynchFacadeC::sendSetMusicSettings(ArNodeIdC const& node, CrMusicSourceC source, CrMusicVolumeC volume)
{
    auto* record = alloc<SwitchMusicSettingsRec>(0x6C2B);
    if (record == nullptr) return false;
    record->flag = false;
    record->node = static_cast<unsigned short>(node);
    record->source = static_cast<unsigned char>(source);
    record->volume = static_cast<unsigned char>(volume);
    return sendToSwitching(record);
}

bool CrSwiAsynchFacadeC::sendMusicOnHoldFileName(char const* name, ArNodeIdC const& node)
{
    if (name == nullptr) return false;
    const size_t length = strlen(name);
    auto* record = alloc<SwitchMusicOnHoldFileNameRec>(0x6C2C, sizeof(SwitchMusicOnHoldFileNameRec) + length + 1);
    if (record == nullptr) return false;
    record->flag = false;
    record->node = static_cast<unsigned short>(node);
    memcpy(record->name, name, length + 1);
    return sendToSwitching(record);
}

bool CrSwiAsynchFacadeC::sendSetMusicOnHoldForIPPhones(ArNodeIdC const& node, bool on)
{
    auto* record = alloc<SwitchMusicOnHoldForIPPhonesRec>(0x6C2D);
    if (record == nullptr) return false;
    record->flag = false;
    record->node = static_cast<unsigned short>(node);
    record->on = on;
    return sendToSwitching(record);
}

bool CrSwiAsynchFacadeC::sendAllocFskDemodulator(SmPortReferenceC const& portRef, unsigned channel, bool allocate,
                                                 bool container, unsigned value, CrDspFskHookStateEnum hookState)
{
    auto* record = allocForChannel<SwitchFskDemodulatorRec>(0x6C2F, true, portRef, channel);
    if (record == nullptr) return false;
    record->allocate = allocate;
    record->container = container;
    record->value = value;
    record->hookState = hookState;
    return sendToSwitching(record);
}

bool CrSwiAsynchFacadeC::sendSendFSK(SmPortReferenceC const& portRef, unsigned channel, bool allocate, bool container,
                                     unsigned origin, CrDspFskHookStateEnum hookState, bool flag, char const* text)
{
    const size_t length = text != nullptr ? strlen(text) : 0;
    if (length > maxFskText) return false;
    const size_t size = sizeof(SwitchFskModulatorRec) + length + 1;
    auto* record = allocForChannel<SwitchFskModulatorRec>(0x6C30, true, portRef, channel, size);
    if (record == nullptr) return false;
    record->allocate = allocate;
    record->container = container;
    record->origin = origin;
    record->hookState = hookState;
    record->flag2 = flag;
    record->textLength = static_cast<unsigned char>(length);
    if (length > 0) memcpy(record->text, text, length + 1);
    return sendToSwitching(record);
}

bool CrSwiAsynchFacadeC::sendStartDTAS(SmPortReferenceC const& portRef, unsigned channel)
{
    auto* record = allocForChannel<SwitchDualToneAlertSigRec>(0x6C32, true, portRef, channel);
    if (record == nullptr) return false;
    record->hookState = CrDspFskOffHook;
    return sendToSwitching(record);
}

bool CrSwiAsynchFacadeC::sendAllocDualToneReceiver(SmPortReferenceC const& portRef, unsigned channel, bool allocate,
                                                   unsigned value)
{
    auto* record = allocForChannel<SwitchDualToneReceiverRec>(0x6C35, true, portRef, channel);
    if (record == nullptr) return false;
    record->allocate = allocate;
    record->value = value;
    return sendToSwitching(record);
}

bool CrSwiAsynchFacadeC::sendAnalogTerminalFskPacketStart(SmPortReferenceC const& portRef, unsigned channel,
                                                          bool autonomous, bool flag, unsigned char length,
                                                          unsigned char const* bytes)
{
    if (bytes == nullptr || length < minFskPacket) return false;
    auto* record = alloc<SwitchAnalogTerminalFskPacketRec>(0x6C36, 20u + length);
    if (record == nullptr) return false;
    record->portRef = smPortNumber(portRef);
    record->channel = channel;
    record->autonomous = autonomous;
    record->flag = flag;
    record->length = length;
    memcpy(record->packet, bytes, length);
    return sendToSwitching(record);
}

bool CrSwiAsynchFacadeC::sendAnalogTerminalFskPacketStop(SmPortReferenceC const& portRef, unsigned channel,
                                                         bool autonomous)
{
    auto* record = alloc<SwitchAnalogTerminalFskPacketRec>(0x6C37);
    if (record == nullptr) return false;
    record->portRef = smPortNumber(portRef);
    record->channel = channel;
    record->autonomous = autonomous;
    return sendToSwitching(record);
}

bool CrSwiAsynchFacadeC::sendAllocCongestionToneDet(SmPortReferenceC const& portRef, unsigned channel, bool allocate,
                                                    unsigned value, bool flag, unsigned congestionToneLevel)
{
    auto* record = allocForChannel<SwitchCongestionToneDetRec>(0x6C3A, true, portRef, channel);
    if (record == nullptr) return false;
    record->allocate = allocate;
    record->value = value;
    record->flag2 = flag;
    record->levelTwo = congestionToneLevel == 2;
    return sendToSwitching(record);
}

bool CrSwiAsynchFacadeC::sendConnectQIRT7Port(SmPortReferenceC const& portRef, SmSlotIdC slotId,
                                              CrConTimeSlotC const& slotA, CrConTimeSlotC const& slotB)
{
    auto* record = allocForPort<SwitchCmdAnalogPortRec>(SwitchConnectAnalogPortSig, false, portRef);
    if (record == nullptr) return false;
    record->slotId = static_cast<unsigned char>(slotId);
    slotA.toBaseType(record->slotA);
    slotB.toBaseType(record->slotB);
    return sendToSwitching(record);
}

bool CrSwiAsynchFacadeC::sendDisconnectQIRT7Port(SmPortReferenceC const& portRef)
{
    auto* record = allocForPort<SwitchCmdAnalogPortRec>(SwitchDisconnectAnalogPortSig, false, portRef);
    if (record == nullptr) return false;
    return sendToSwitching(record);
}

bool CrSwiAsynchFacadeC::sendConnectMusicPort(CrConTimeSlotC const& slotA, CrConTimeSlotC const& slotB)
{
    auto* record = alloc<SwitchCmdAnalogPortRec>(SwitchConnectMusicPortSig);
    if (record == nullptr) return false;
    record->flag = false;
    slotA.toBaseType(record->slotA);
    slotB.toBaseType(record->slotB);
    return sendToSwitching(record);
}

bool CrSwiAsynchFacadeC::sendAnalogModemUpdateDisconnectV42(SmPortReferenceC const& portRef)
{
    auto* record = allocForPort<SwitchCmdAnalogModemRec>(0x6C45, true, portRef);
    if (record == nullptr) return false;
    return sendToSwitching(record);
}

bool CrSwiAsynchFacadeC::sendStartCallRecording(SmPortReferenceC const& portRef, unsigned channel,
                                                char const* baseName, ArMedCodecType codec,
                                                unsigned char minutesPerFile, bool flag1, bool flag2,
                                                unsigned short value)
{
    if (baseName == nullptr) return false;
    const size_t length = strlen(baseName);
    const size_t size = sizeof(SwitchCallRecordingRec) + length + 1;
    auto* record = allocForChannel<SwitchCallRecordingRec>(0x6C46, false, portRef, channel, size);
    if (record == nullptr) return false;
    record->origin = 0;
    record->codec = static_cast<unsigned char>(codec);
    record->minutesPerFile = minutesPerFile;
    record->flag1 = flag1;
    record->flag2 = flag2;
    record->value = value;
    if (strcpy_s(record->name, length + 1, baseName) != 0) {
        OsLibDeviceSynchFacadeC::freeBuf(reinterpret_cast<SigRec**>(&record));
        return false;
    }
    return sendToSwitching(record);
}

bool CrSwiAsynchFacadeC::sendStopCallRecording(SmPortReferenceC const& portRef, unsigned channel)
{
    auto* record =
        allocForChannel<SwitchCallRecordingRec>(0x6C47, false, portRef, channel, switchStopCallRecordingSize);
    if (record == nullptr) return false;
    return sendToSwitching(record);
}

bool CrSwiAsynchFacadeC::sendStartMfTone(SmPortReferenceC const& portRef, unsigned short channel, unsigned short value,
                                         bool flag)
{
    auto* record = alloc<SwitchStartMfToneRec>(0x6C49);
    if (record == nullptr) return false;
    record->portRef = smPortNumber(portRef);
    record->channel = channel;
    record->value = value;
    record->flag = flag;
    return sendToSwitching(record);
}

bool CrSwiAsynchFacadeC::sendStopMfTone(SmPortReferenceC const& portRef, unsigned short channel)
{
    return sendMfStop(0x6C4A, portRef, channel);
}

bool CrSwiAsynchFacadeC::sendStartMfReceiver(SmPortReferenceC const& portRef, unsigned short channel, bool flag)
{
    auto* record = alloc<SwitchStartMfToneReceiverRec>(0x6C4B);
    if (record == nullptr) return false;
    record->portRef = smPortNumber(portRef);
    record->channel = channel;
    record->flag = flag;
    return sendToSwitching(record);
}

bool CrSwiAsynchFacadeC::sendStopMfReceiver(SmPortReferenceC const& portRef, unsigned short channel)
{
    return sendMfStop(0x6C4C, portRef, channel);
}

bool CrSwiAsynchFacadeC::sendAddToneRhythms(unsigned short node, ArVntCountryEnu country, char const* text)
{
    return sendToneRhythms(0x6C4D, node, country, text);
}

bool CrSwiAsynchFacadeC::sendRemoveToneRhythms(unsigned short node, ArVntCountryEnu country, char const* text)
{
    return sendToneRhythms(0x6C4E, node, country, text);
}

bool CrSwiAsynchFacadeC::sendDtmfDigits(SmPortReferenceC const& portRef, unsigned channel, String const& digits,
                                        bool confirm)
{
    const size_t length = digits.currLen();
    if (length == 0) return true;
    auto* record = allocForChannel<SwitchDtmfRec>(0x2B01, false, portRef, channel, sizeof(SwitchDtmfRec) + length + 1);
    if (record == nullptr) return false;
    record->confirm = confirm;
    char const* text = digits.cstr();
    for (size_t i = 0; i < length; ++i)
        record->digits[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    return sendToSwitching(record);
}

bool CrSwiAsynchFacadeC::sendStopDtmfDigits(SmPortReferenceC const& portRef, unsigned channel)
{
    auto* record = allocForChannel<SwitchDtmfRec>(0x2B02, false, portRef, channel);
    if (record == nullptr) return false;
    return sendToSwitching(record);
}

bool CrSwiAsynchFacadeC::sendAudioPlayerPlayFileReq(SmPortReferenceC const& portRef, unsigned channel,
                                                    ArPlayModeEnu mode, unsigned short value, unsigned short length,
                                                    char const* name, CrConCodecListEnum codecList)
{
    auto* record =
        allocForChannel<AudioPlayerPlayFileReqRec>(AudioPlayerPlayFileSig, true, portRef, channel, 36u + length);
    if (record == nullptr) return false;
    record->origin = 0;
    record->playMode = mode;
    record->numberOfFiles = value;
    record->nameLength = length;
    record->codecList = codecList;
    if (name != nullptr) memcpy(record->name, name, length);
    return sendToSwitching(record);
}

bool CrSwiAsynchFacadeC::sendAudioPlayerStopPlay(SmPortReferenceC const& portRef, unsigned channel)
{
    return sendStopAudio(AudioPlayerStopPlaySig, portRef, channel);
}

bool CrSwiAsynchFacadeC::sendAudioPlayerRecordFileReq(SmPortReferenceC const& portRef, unsigned channel,
                                                      ArMedCodecType codec, unsigned short length, char const* name,
                                                      CrConCodecListEnum codecList, ArRecordModeEnu mode)
{
    auto* record =
        allocForChannel<AudioPlayerRecordFileReqRec>(AudioPlayerRecordFileSig, true, portRef, channel, 48u + length);
    if (record == nullptr) return false;
    record->origin = 0;
    record->recordMode = mode;
    record->codec = static_cast<unsigned char>(codec);
    CrConTimeSlotC().toBaseType(record->slot);
    record->nameLength = length;
    record->codecList = codecList;
    if (name != nullptr) memcpy(record->name, name, length);
    return sendToSwitching(record);
}

bool CrSwiAsynchFacadeC::sendAudioPlayerStopRecord(SmPortReferenceC const& portRef, unsigned channel)
{
    return sendStopAudio(AudioPlayerStopRecordSig, portRef, channel);
}
