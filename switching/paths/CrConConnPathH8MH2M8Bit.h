#pragma once
// Party 1 on H8M, party 2 on an H2M slot: party 1 uses the channel's left
// end.

#include "CrConConnPathH2MH8MMixedC.h"

class CrConConnPathH8MH2M8Bit : public CrConConnPathH2MH8MMixedC {
public:
    CrConConnPathH8MH2M8Bit(unsigned connId, CrAceC* ace1, CrAceC* ace2);
    ~CrConConnPathH8MH2M8Bit() override;

    bool handOverH8mTxTimeslotFromLeftEndToPath() { return h8mSlotToPath(); }
    void handOverH8mTxTimeslotFromPathToLeftEnd() { h8mSlotToEnd(); }
};
