// An endpoint that transmits on an H8M slot of its own hands it to a
// channel end while a path uses that end, and gets it back.

#include "CrConConnPathC.h"

#include "CrConChannelC.h"
#include "CrConErrorC.h"

namespace {

struct EndOpsS {
    bool (CrConChannelC::*adopt)(unsigned const&, CrConTimeSlotC const&);
    void (CrConChannelC::*release)(unsigned);
    void (CrConChannelC::*forget)(unsigned);
    bool (CrConChannelC::*allocate)(CrConErrorC&, unsigned);
    CrConChannelEndC (CrConChannelC::*end)() const;
    char const* freeNote;
    char const* failedText;
};

const EndOpsS leftEnd = {&CrConChannelC::setLeftChannelEnd,
                         &CrConChannelC::freeLeftChannelEnd,
                         &CrConChannelC::setUndefLeftChannelEnd,
                         &CrConChannelC::allocateLeftChannelEnd,
                         &CrConChannelC::leftChannelEnd,
                         "Free left channel end for handover",
                         "Handover left channel end failed"};
const EndOpsS rightEnd = {&CrConChannelC::setRightChannelEnd,
                          &CrConChannelC::freeRightChannelEnd,
                          &CrConChannelC::setUndefRightChannelEnd,
                          &CrConChannelC::allocateRightChannelEnd,
                          &CrConChannelC::rightChannelEnd,
                          "Free right channel end for handover",
                          "Handover right channel end failed"};

EndOpsS const& opsOf(bool left) { return left ? leftEnd : rightEnd; }

}  // namespace

bool CrConConnPathC::ownSlotToChannel(CrAceC* party, CrConChannelC* channel, bool left)
{
    EndOpsS const& ops = opsOf(left);
    if (!party->isTxDirectionInUse()) {
        if (channel == nullptr) return false;
        if ((channel->*ops.end)().writeTimeSlot().isDefined()) return true;
        CrConErrorC scratch;
        return (channel->*ops.allocate)(scratch, myConnectionId);
    }
    CrConTimeSlotC own;
    if (!party->handOverOwnWriteTimeslot(own)) return false;
    if (party->getAcsType() == CrAcsTypeAnalogTrunk) {
        traceSwitchingNote(ops.freeNote);
        if (channel != nullptr) (channel->*ops.release)(myConnectionId);
    }
    if (channel == nullptr || !(channel->*ops.adopt)(myConnectionId, own)) {
        traceConError(ops.failedText);
        // Neither the channel nor the endpoint would own the slot otherwise.
        party->setOwnWriteTimeslot(own);
        return false;
    }
    return true;
}

void CrConConnPathC::channelSlotToOwner(CrAceC* party, CrConChannelC* channel, bool left)
{
    EndOpsS const& ops = opsOf(left);
    if (!party->isTxDirectionInUse() || channel == nullptr) return;
    const CrConTimeSlotC slot = (channel->*ops.end)().writeTimeSlot();
    if (!slot.isDefined()) return;
    if (party->setOwnWriteTimeslot(slot)) (channel->*ops.forget)(myConnectionId);
}
