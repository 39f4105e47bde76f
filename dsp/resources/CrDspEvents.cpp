// A DSP's replies and events (0x4704): acknowledgements move the command
// queue, errors are traced and reported, detections go to the detector's
// owner.

#include "CrDspDataC.h"

#include "CrDspEventHelpers.h"
#include "CrDspReport.h"
#include "CrDspSensorGpioC.h"
#include "CrDspToneResources.h"
#include "CrDspTrace.h"
#include "DspEventRecords.h"

#include "CasaMfrAsynchFacadeC.h"
#include "OsLibDeviceSynchFacadeC.h"

namespace {

enum ReplyClassEnu : unsigned {
    acknowledgement = 0,
    commandError = 1,
    dtmfDigit = 2,
    unexpected3 = 3,
    dialTone = 8,
    tdmError = 9,
    ipMedia = 12,
    dualTone = 16,
    temperature = 17,
    congestionTone = 19,
    robustDtmfDigit = 20,
    mfTone = 23,
};

struct DigitS {
    unsigned char toneCode;
    char sign;
};

// The DSP numbers the keys 0-9, a-d, *, #; the tone code 1-9, 0 as 10, * 11,
// # 12, a-c 13-15, d 0.
const DigitS digits[16] = {{10, '0'}, {1, '1'},  {2, '2'},  {3, '3'},  {4, '4'},  {5, '5'},  {6, '6'},  {7, '7'},
                           {8, '8'},  {9, '9'},  {13, 'a'}, {14, 'b'}, {15, 'c'}, {0, 'd'},  {11, '*'}, {12, '#'}};

void sendTo(void* event, unsigned owner)
{
    if (event == nullptr) return;
    if (owner == 0)
        OsLibDeviceSynchFacadeC::freeBuf(&event);
    else
        OsLibDeviceSynchFacadeC::send(&event, owner);
}

void commandErrorEvent(DspReplyRec const& reply)
{
    static char const* const kinds[] = {nullptr,
                                        " (Invalid command)",
                                        " (Invalid parameter)",
                                        " (Invalid channel number)",
                                        " (Resource conflict)",
                                        " (Not enough cycles left)",
                                        " (Channel reconnect)",
                                        " (Invalid descriptor)",
                                        " (Channel not ready)"};
    const unsigned kind = reply.data >> 11;
    if (kind == 0) {
        if (crDspTracing())
            DISPLAYERROR("DspId %2d, Error: %04x, Tx buffer overflow, Skipped replies, 0x%04x, 0x%04x", reply.dspId,
                         reply.replyCode, reply.data, reply.data2);
        crDspReport(MaSysSevEnuC::Error, 20366, reply.dspId, reply.data, reply.data2);
        return;
    }
    if (crDspTracing())
        DISPLAYERROR("DspId %2d, Error: %04x, %04x%s", reply.dspId, reply.replyCode, reply.data,
                     kind < 9 ? kinds[kind] : "");
    crDspReport(MaSysSevEnuC::Warning, kind == 8 ? 20340 : 16448, reply.dspId, reply.replyCode, reply.data);
}

void toneStateTrace(unsigned data, char const* const (&lines)[6], unsigned char dsp, unsigned short channel)
{
    if (!crDspTracing()) return;
    char const* line = lines[data < 5 ? data : 5];
    if (data == 0 || data == 1)
        DISPLAY(line, dsp, channel);
    else
        DISPLAYERROR(line, dsp);
}

}  // namespace

unsigned short CrDspDataC::getChannelFromReplyCode(unsigned short code) const { return (code >> 4) & 0x3F; }

void CrDspDataC::receiveDspSignal(DspReplyRec*& reply)
{
    const unsigned short channel = getChannelFromReplyCode(reply->replyCode);
    switch (reply->replyCode >> 10) {
    case acknowledgement: acknowledge(reply->token); return;
    case commandError: commandErrorEvent(*reply); return;
    case dtmfDigit:
        digitEvent(*reply, crDspOnChannel<CrDspToneDetectorC>(myPools[CrDspResourceEnumC::ToneDetector], channel));
        return;
    case robustDtmfDigit:
        digitEvent(*reply,
                   crDspOnChannel<CrDspRobustToneDetectorC>(myPools[CrDspResourceEnumC::RobustToneDetector], channel));
        return;
    case unexpected3: crDspReport(MaSysSevEnuC::Warning, 16449); return;
    case dialTone: {
        static char const* const lines[6] = {"DSP %2d, Dial tone inactive on channel %d",
                                             "DSP %2d, Dial tone active on channel %d",
                                             "DSP %2d, Dial tone detector: Overflow in arctangens function",
                                             "DSP %2d, Dial tone detector: Overflow in complex resonator",
                                             "DSP %2d, Dial tone detector: Unknown country",
                                             "DSP %2d, Dial tone detector: Unknown event"};
        auto* detector = crDspOnChannel<CrDspDialToneDetectorC>(myPools[CrDspResourceEnumC::DialToneDetector], channel);
        if (detector == nullptr) return;
        toneStateTrace(reply->data, lines, reply->dspId, channel);
        stateEvent(DspDialToneDecodedSig, *detector, reply->data == 1);
        return;
    }
    case congestionTone: {
        static char const* const lines[6] = {"DSP %2d, Congestion tone detector: Not used event",
                                             "DSP %2d, Congestion tone active on channel %d",
                                             "DSP %2d, Congestion tone detector: Overflow in arctangens function",
                                             "DSP %2d, Congestion tone detector: Overflow in complex resonator",
                                             "DSP %2d, Congestion tone detetctor: Unknown country",
                                             "DSP %2d, Congestion tone detector: Unknown event"};
        auto* detector = crDspOnChannel<CrDspCongToneDetectorC>(myPools[CrDspResourceEnumC::CongToneDetector], channel);
        if (detector == nullptr) return;
        toneStateTrace(reply->data, lines, reply->dspId, channel);
        stateEvent(DspCongestionToneDecodedSig, *detector, reply->data == 1);
        return;
    }
    case dualTone: {
        auto* detector = crDspOnChannel<CrDspDualToneDetectorC>(myPools[CrDspResourceEnumC::DualToneDetector], channel);
        if (detector == nullptr) return;
        const bool on = (reply->data & 1) != 0;
        if (crDspTracing())
            DISPLAY(on ? "DSP %2d, Dual tone OFF to On on channel %d" : "DSP %2d, Dial tone ON to OFF on channel %d",
                    reply->dspId, channel);
        stateEvent(DspDualToneDecodedSig, *detector, on);
        return;
    }
    case tdmError: {
        const unsigned id = reply->data & 0xF;
        if (crDspTracing()) DISPLAYERROR("DspId %2d, TDM Error: Highway %d, ID %d", reply->dspId, channel, id);
        crDspReport(MaSysSevEnuC::Warning, 20325, reply->dspId, channel, id);
        return;
    }
    case mfTone: mfToneEvent(*reply, channel); return;
    case temperature: crDspTemperatureEvent(myPools[CrDspResourceEnumC::TempSensor], *reply); return;
    case ipMedia: ipMediaEvent(*reply, channel); return;
    default: return;
    }
}

void CrDspDataC::digitEvent(DspReplyRec const& reply, CrDspOwnedDetectorC const* detector) const
{
    if (detector == nullptr) return;
    auto* event = crDspNewEvent<DspToneDecodedRec>(DspToneDecodedSig);
    if (event == nullptr) return;
    event->resourceId = detector->getId();
    event->signalId1 = detector->getSigId1();
    event->signalId2 = detector->getSigId2();
    DspReplyRec const* replyPtr = &reply;
    sendToneDecodedSig(replyPtr, event, detector->getProcId());
}

void CrDspDataC::sendToneDecodedSig(DspReplyRec const* const& reply, DspToneDecodedRec* event, unsigned owner) const
{
    const unsigned short data = reply->data;
    const unsigned short channel = getChannelFromReplyCode(reply->replyCode);
    event->toneCode = data < 16 ? digits[data].toneCode : static_cast<unsigned char>(data);
    if (crDspTracing()) {
        if (data < 16 && (data == 0 || data > 9))
            DISPLAY("DSP %2d, DTMF Tone \"%c\" was received on channel %d", reply->dspId, digits[data].sign, channel);
        else
            DISPLAY("DSP %2d, DTMF Tone \"%x\" was received on channel %d", reply->dspId, event->toneCode, channel);
    }
    sendTo(event, owner);
}

void CrDspDataC::stateEvent(unsigned sigNo, CrDspOwnedDetectorC const& detector, bool on) const
{
    auto* event = crDspNewEvent<DspToneStateRec>(sigNo);
    if (event == nullptr) return;
    event->resourceId = detector.getId();
    event->signalId1 = detector.getSigId1();
    event->signalId2 = detector.getSigId2();
    event->state = on ? 1 : 0;
    sendTo(event, detector.getProcId());
}

void CrDspDataC::mfToneEvent(DspReplyRec const& reply, unsigned short channel) const
{
    const unsigned event = reply.data & 0xFF;
    if (event != 1 && event != 2) {
        if (crDspTracing()) DISPLAY("DspId %2d, Unknown MF tone detector event 0x%04x", reply.dspId, event);
        return;
    }
    const unsigned short tone = event == 1 ? reply.data >> 8 : 0;
    auto* detector = crDspOnChannel<CrDspMFToneDetectorC>(myPools[CrDspResourceEnumC::MFToneDetector], channel);
    if (detector == nullptr) return;
    if (crDspTracing())
        DISPLAY("DspId %2d, MF tone %d detected for pref,ch: %d,%d", reply.dspId, tone,
                static_cast<unsigned short>(detector->getPortRef()), detector->getChannel());
    CasaMfrAsynchFacadeC::sendMfToneChanged(detector->getPortRef(), detector->getBChannel(), tone);
}
