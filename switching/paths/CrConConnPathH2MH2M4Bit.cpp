#include "CrConConnPathH2MH2M4Bit.h"

#include "CrConErrorC.h"

namespace {

const unsigned pathRecord4Bit = 5;

}  // namespace

CrConConnPathH2MH2M4Bit::CrConConnPathH2MH2M4Bit(unsigned connId, CrAceC* ace1, CrAceC* ace2)
    : CrConConnPathH2MH2M8Bit(connId, ace1, ace2)
{
}

bool CrConConnPathH2MH2M4Bit::allocate(CrConErrorC& result)
{
    if (takeSimpleConnects(pathRecord4Bit, false)) return true;
    result.setError(CrConErrorC::InternalError);
    result.setConnId(myConnectionId);
    return false;
}

bool CrConConnPathH2MH2M4Bit::connectSend(CrConErrorC& result, CrConConnectionC* connection, unsigned connId)
{
    return connectOneWay(result, connection, connId, true, true);
}

bool CrConConnPathH2MH2M4Bit::connectReceive(CrConErrorC& result, CrConConnectionC* connection, unsigned connId)
{
    return connectOneWay(result, connection, connId, false, true);
}
