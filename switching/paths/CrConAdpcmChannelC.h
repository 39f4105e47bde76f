#pragma once
// The DECT-to-DECT channel: both directions in the two 4-bit halves of one
// H8M slot (right to left in the low half, left to right in the high half).

#include "CrConChannelC.h"

class CrConAdpcmChannelC : public CrConChannelC {
public:
    CrConAdpcmChannelC() = default;
    explicit CrConAdpcmChannelC(unsigned connId);
    ~CrConAdpcmChannelC() override;

    bool allocate(CrConErrorC& result, unsigned connId) override;
    void free(unsigned connId) override;
    // One slot in two halves cannot be split between channels.
    void move(unsigned connId, CrConChannelC& target) override;
};
