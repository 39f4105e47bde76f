#pragma once
// Party 1 on an H2M slot, party 2 on H8M: party 2 uses the channel's right
// end.

#include "CrConConnPathH2MH8MMixedC.h"

class CrConConnPathH2MH8M8Bit : public CrConConnPathH2MH8MMixedC {
public:
    CrConConnPathH2MH8M8Bit(unsigned connId, CrAceC* ace1, CrAceC* ace2);
    ~CrConConnPathH2MH8M8Bit() override;

    bool handOverH8mTxTimeslotFromRightEndToPath() { return h8mSlotToPath(); }
    void handOverH8mTxTimeslotFromPathToRightEnd() { h8mSlotToEnd(); }
};
