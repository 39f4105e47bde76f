// The IP-media events of a DSP (class 12): an RFC 4733 telephone event goes
// to the owner of the RTP channel, a T.38 event to the network manager or
// to the switching core.

#include "CrDspDataC.h"

#include "CrDspEventHelpers.h"
#include "CrDspRtpProcessingC.h"
#include "CrDspT38ProcessingC.h"
#include "DspIpMediaEventRecords.h"

#include "OsLnhDeviceSynchFacadeC.h"

namespace {

enum IpMediaEventEnu : unsigned {
    rfc4733Event = 4,
    t38Event = 8,
    t38ForcedDisconnect = 9,
};

const unsigned short nodeZero = 0;

void sendToNodeZero(void* event, OsLnhProcEnu process)
{
    if (event == nullptr) return;
    auto* sig = static_cast<SigRec*>(event);
    OsLnhDeviceSynchFacadeC::osLnhSend(&sig, nodeZero, process, true);
}

}  // namespace

void CrDspDataC::ipMediaEvent(DspReplyRec const& reply, unsigned short channel) const
{
    const unsigned event = reply.data & 0xFF;
    if (event == rfc4733Event) {
        using K = CrDspResourceEnumC;
        for (K::Values type : {K::RtpG711, K::RtpG711Srtp, K::RtpG729, K::RtpG729Srtp}) {
            for (CrDspResourceC* resource : myPools[type].resources) {
                auto* rtp = dynamic_cast<CrDspRtpProcessingC*>(resource);
                if (rtp == nullptr || rtp->getChannel() != channel || rtp->getProcessId() == 0 || !rtp->getActive() ||
                    !rtp->getInUse())
                    continue;
                auto* record = crDspNewEvent<DspRFC4733EventRec>(DspRFC4733EventSig);
                if (record == nullptr) return;
                record->resourceId = rtp->getId();
                record->signalId1 = rtp->getSignalId1();
                record->signalId2 = rtp->getSignalId2();
                record->event = ((reply.data >> 8) & 0xF) | ((reply.data & 0x8000) != 0 ? 0x200u : 0x100u);
                OsLibDeviceSynchFacadeC::send(&record, rtp->getProcessId());
                return;
            }
        }
        return;
    }
    if (event != t38Event && event != t38ForcedDisconnect) return;
    auto* t38 = crDspOnChannel<CrDspT38ProcessingC>(myPools[CrDspResourceEnumC::T38Processing], channel);
    if (t38 == nullptr) return;
    const unsigned short portRef = t38->getPortRef();
    if (event == t38Event) {
        auto* record = crDspNewEvent<MrT38EventRec>(MrT38EventSig);
        if (record == nullptr) return;
        record->portReference = portRef;
        record->bChannel = t38->getBChannel();
        sendToNodeZero(record, OsLnh_mrNwkManProc);
        return;
    }
    auto* record = crDspNewEvent<SwitchT38ForcedDisconnetS>(SwitchT38ForcedDisconnectSig);
    if (record == nullptr) return;
    record->first = false;
    record->portReference = portRef;
    record->bChannel = t38->getBChannel();
    record->second = true;
    sendToNodeZero(record, OsLnh_crSwiContProc);
}
