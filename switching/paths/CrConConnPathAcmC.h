#pragma once
// What the paths between an endpoint and one party position of a mixer
// over an H8M channel share. The channel's right end is both the
// endpoint's and the mixer's: the endpoint transmits on its write slot and
// listens on its read slot. "Send" runs from the mixer to the endpoint
// (the endpoint's receive side, its read access), "receive" from the
// endpoint to the mixer.

#include "CrConConnPathAcmLinkC.h"

class CrConChannelC;

class CrConConnPathAcmC : public CrConConnPathAcmLinkC {
public:
    ~CrConConnPathAcmC() override;

    bool setRxTs(CrAceC* ace, CrConTimeSlotC& slot) override;
    bool removeAceWriteAccess(CrAceC* ace) override;
    bool removeAceReadAccess(CrAceC* ace) override;
    bool restoreAceReadAccess(CrAceC* ace) override;
    bool restoreAceWriteAccess(CrAceC* ace) override;
    bool startDtmfSign(CrConErrorC& result, CrConDtmfEnum& done, crDspToneEnum sign, CrAceC* sender) override;
    bool stopDtmfSign(CrConErrorC& result, CrConDtmfEnum& done, CrAceC* sender) override;

    // The endpoint's own transmit slot becomes the right end's write slot
    // while its transmit direction is in use (else that slot is taken when
    // missing), and goes back to it.
    bool handOverH8mTxTimeslotFromRightEndToPath();
    void handOverH8mTxTimeslotFromPathToRightEnd();

    CrConChannelC* channel() const { return myChannelP; }

protected:
    // The registry label names the class for the mixer; the note name
    // the path in the notes.
    CrConConnPathAcmC(char const* name, char const* label, char const* noteName, unsigned connId, unsigned char party,
                      CrAcmC* acm, CrAceC* ace);

    // Whether a removed or restored transmit side hands the endpoint's own
    // slot over; the end a restored receive side listens on.
    virtual bool handsOverOnRestore() const { return true; }
    virtual CrConChannelEndC restoredReadEnd() const { return rightEnd(); }
    bool txInUse() const;
    bool channelDefined() const;
    CrConChannelEndC rightEnd() const;
    // Steps 2 to 5 of an allocation: a channel of two new slots, or of a
    // new slot and the endpoint's own transmit slot.
    bool allocateChannel(CrConErrorC& result);
    void deleteChannel();

    CrConChannelC* myChannelP = nullptr;
    bool myOwnChannel = true;
};
