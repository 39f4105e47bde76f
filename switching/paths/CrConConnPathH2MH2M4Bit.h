#pragma once
// The H2M-to-H2M path between endpoints that own a 4-bit half of an H2M
// slot each: the simple connects copy one half into the other.

#include "CrConConnPathH2MH2M8Bit.h"

class CrConConnPathH2MH2M4Bit : public CrConConnPathH2MH2M8Bit {
public:
    CrConConnPathH2MH2M4Bit(unsigned connId, CrAceC* ace1, CrAceC* ace2);

    bool connectSend(CrConErrorC& result, CrConConnectionC* connection, unsigned connId) override;
    bool connectReceive(CrConErrorC& result, CrConConnectionC* connection, unsigned connId) override;
    bool allocate(CrConErrorC& result) override;
};
