#include "CrConConnPathH8MH2M8Bit.h"

CrConConnPathH8MH2M8Bit::CrConConnPathH8MH2M8Bit(unsigned connId, CrAceC* ace1, CrAceC* ace2)
    : CrConConnPathH2MH8MMixedC("H8MH2M8Bit", {false, 2, true, true}, connId, ace1, ace2)
{
}

CrConConnPathH8MH2M8Bit::~CrConConnPathH8MH2M8Bit() = default;
