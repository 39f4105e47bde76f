#include "CrConConnPathH2MH8M8Bit.h"

CrConConnPathH2MH8M8Bit::CrConConnPathH2MH8M8Bit(unsigned connId, CrAceC* ace1, CrAceC* ace2)
    : CrConConnPathH2MH8MMixedC("H2MH8M8Bit", {true, 1, false, false}, connId, ace1, ace2)
{
}

CrConConnPathH2MH8M8Bit::~CrConConnPathH2MH8M8Bit() = default;
