// Digits the endpoint hears, from its DTMF receiver or as telephone
// events, reported to call control one at a time (0x039B, 0x039C).

#include "CrAceC.h"

#include "CrAcsTrace.h"
#include "SwitchDtmfRecords.h"

#include "DspEventRecords.h"
#include "DspIpMediaEventRecords.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "OsLnhDeviceSynchFacadeC.h"

#include <cstdio>
#include <cstring>

namespace {

enum : unsigned { toCallControl = 0, toReplyProcess = 1 };

// A Q.931 INFORMATION with one Called party number element of one digit.
const unsigned char informationHead[] = {0x00, 0x00, 0x7F, 0x00, 0x08, 0x00, 0x7B, 0x70, 0x02, 0x80};
const unsigned short informationLength = sizeof informationHead + 1;

char characterOfTone(unsigned char code)
{
    if (code >= 1 && code <= 9) return char('0' + code);
    switch (code) {
    case 11: return '*';
    case 12: return '#';
    case 13: return 'a';
    case 14: return 'b';
    case 15: return 'c';
    case 0: return 'd';
    default: return '0';
    }
}

char characterOfEvent(unsigned code)
{
    static char const convert[] = "0123456789abcd*#";
    return code <= 15 ? convert[code] : 'x';
}

}  // namespace

void CrAceC::treatDecodedDtmfSign(DspToneDecodedRec* event)
{
    const char sign = characterOfTone(event->toneCode);
    aceRecord(54, static_cast<unsigned char>(sign));
    noteDigitOrigin();
    if (!myTelephoneEventsSupported) sendAsciiSignToCaller('D', static_cast<unsigned char>(sign));
}

void CrAceC::treatDetectedRFC4733Event(DspRFC4733EventRec* event)
{
    const unsigned word = event->event;
    const unsigned code = word & 0x7F;
    const char sign = characterOfEvent(code);
    if (!myTelephoneEventsSupported) {
        aceRecord(55, static_cast<unsigned char>(sign));
        return;
    }
    if ((word & 0x100) == 0 || code > 15) return;
    aceRecord(55, static_cast<unsigned char>(sign));
    noteDigitOrigin();
    sendAsciiSignToCaller('T', static_cast<unsigned char>(sign));
}

void CrAceC::treatYagDetectedRFC4733Event(SwitchYagRFC4733DetectionRec const* detection)
{
    const unsigned value = detection->event;
    aceRecord(55, value);
    if (myTelephoneEventsSupported) sendAsciiSignToCaller('T', static_cast<unsigned char>(value & 0xFF));
}

void CrAceC::noteDigitOrigin() const
{
    char line[64];
    snprintf(line, sizeof line, " Origin pref,chan: %d,%d", int(static_cast<unsigned short>(myDtmfReceiverRequest.replyPortRef)),
             int(myDtmfReceiverRequest.replyChannel));
    aceNote(line);
}

void CrAceC::sendAsciiSignToCaller(char kind, unsigned char sign)
{
    auto* report = static_cast<DtmfDigitReportRec*>(OsLibDeviceSynchFacadeC::allocSigClear(
        sizeof(DtmfDigitReportRec), kind == 'D' ? DtmfDigitDecodedSig : DtmfDigitFromEventSig));
    if (report == nullptr) return;
    report->channel = static_cast<unsigned short>(myDtmfReceiverRequest.replyChannel);
    report->reserved18 = 0xFFFF;
    report->messageLength = informationLength;
    report->portRef = static_cast<unsigned short>(myDtmfReceiverRequest.replyPortRef);
    memcpy(report->message, informationHead, sizeof informationHead);
    report->message[sizeof informationHead] = sign;
    const unsigned replyProcess = myDtmfReceiverRequest.replyProcess;
    if (replyProcess == toCallControl) {
        auto* sig = reinterpret_cast<SigRec*>(report);
        OsLnhDeviceSynchFacadeC::osLnhSend(&sig, static_cast<unsigned short>(0), OsLnh_xaNcpProc, true);
        return;
    }
    // Process id 0 is nobody: such a digit is as undelivered as one without
    // a receiver request.
    if (replyProcess == toReplyProcess && myDtmfReceiverRequest.replyProcessId != 0) {
        OsLibDeviceSynchFacadeC::send(&report, myDtmfReceiverRequest.replyProcessId);
        if (report != nullptr) OsLibDeviceSynchFacadeC::freeBuf(&report);
        return;
    }
    ++myUndeliveredDigits;
    const unsigned every = myDerivedClass == CrAceIpMsp ? 1000 : 10;
    if (myUndeliveredDigits % every == 0)
        cracs__report('W', 20266, static_cast<unsigned short>(myPortRef), myDerivedClass, myUndeliveredDigits);
    OsLibDeviceSynchFacadeC::freeBuf(&report);
}
