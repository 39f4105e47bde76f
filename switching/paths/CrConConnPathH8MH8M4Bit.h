#pragma once
// The DECT-to-DECT path: the 8-bit path's steps over one ADPCM slot. DECT
// handsets send no DTMF over it.

#include "CrConConnPathH8MH8M8Bit.h"

class CrConConnPathH8MH8M4Bit : public CrConConnPathH8MH8M8Bit {
public:
    CrConConnPathH8MH8M4Bit(unsigned connId, CrAceC* ace1, CrAceC* ace2);

    bool allocate(CrConErrorC& result) override;
    bool startDtmfSign(CrConErrorC& result, CrConDtmfEnum& done, crDspToneEnum sign, CrAceC* sender) override;
    bool stopDtmfSign(CrConErrorC& result, CrConDtmfEnum& done, CrAceC* sender) override;
};
