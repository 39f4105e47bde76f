#include "CrConConnPathH8MH8M4Bit.h"

#include "CrConAdpcmChannelC.h"
#include "CrConErrorC.h"

namespace {

const unsigned h8mPathRecord4Bit = 4;

}  // namespace

CrConConnPathH8MH8M4Bit::CrConConnPathH8MH8M4Bit(unsigned connId, CrAceC* ace1, CrAceC* ace2)
    : CrConConnPathH8MH8M8Bit(connId, ace1, ace2, "H8MH8M8Bit")
{
}

bool CrConConnPathH8MH8M4Bit::allocate(CrConErrorC& result)
{
    traceConnPath(h8mPathRecord4Bit);
    if (myConnChannel == nullptr) myConnChannel = new CrConAdpcmChannelC(myConnectionId);
    if (!myConnChannel->isDefined() && !myConnChannel->allocate(result, myConnectionId)) {
        traceConError("Failed to allocate path resources, could not allocate a channel");
        result.setConnId(myConnectionId);
        return false;
    }
    return true;
}

bool CrConConnPathH8MH8M4Bit::startDtmfSign(CrConErrorC&, CrConDtmfEnum& done, crDspToneEnum, CrAceC*)
{
    done = CrConDtmfDone;
    return true;
}

bool CrConConnPathH8MH8M4Bit::stopDtmfSign(CrConErrorC&, CrConDtmfEnum& done, CrAceC*)
{
    done = CrConDtmfDone;
    return true;
}
