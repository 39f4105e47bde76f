// The path between two endpoints, chosen from their kinds.

#include "CrAceIpPhoneC.h"
#include "CrConConnPathC.h"
#include "CrConConnPathH8MH8M4Bit.h"
#include "CrConConnPathIpDirect.h"
#include "CrConConnPathMediaProxy.h"

namespace {

enum class RtpEnum { none, mediaProxy, other };

RtpEnum rtpOf(CrAceC* ace)
{
    auto* phone = dynamic_cast<CrAceIpPhoneC*>(ace);
    if (phone == nullptr || !phone->hasRtpAce()) return RtpEnum::none;
    CrAceC* rtp = phone->getRtpAce();
    return rtp != nullptr && rtp->getAcsType() == CrAcsTypeIPMediaProxy ? RtpEnum::mediaProxy : RtpEnum::other;
}

CrAcsTypeEnum kindOf(CrAceC* ace) { return ace != nullptr ? ace->getAcsType() : CrAcsTypeNone; }

}  // namespace

bool CrConConnPathC::evaluatePath(unsigned connId, CrAceC* ace1, CrAceC* ace2, CrConConnPathC*& path)
{
    const CrAcsTypeEnum kind1 = kindOf(ace1);
    const CrAcsTypeEnum kind2 = kindOf(ace2);
    if (kind1 == CrAcsTypeDect && kind2 == CrAcsTypeDect) {
        path = new CrConConnPathH8MH8M4Bit(connId, ace1, ace2);
        return true;
    }
    if (kind1 == CrAcsTypeIpPhone && kind2 == CrAcsTypeIpPhone) {
        // Party 1 decides; party 2's RTP endpoint counts only without one.
        RtpEnum rtp = rtpOf(ace1);
        if (rtp == RtpEnum::none) rtp = rtpOf(ace2);
        if (rtp == RtpEnum::none)
            path = new CrConConnPathIpDirect(connId, ace1, ace2);
        else if (rtp == RtpEnum::mediaProxy)
            path = new CrConConnPathMediaProxy(connId, ace1, ace2);
        else
            path = new CrConConnPathH8MH8M8Bit(connId, ace1, ace2);
        return true;
    }
    path = new CrConConnPathH8MH8M8Bit(connId, ace1, ace2);
    return true;
}
