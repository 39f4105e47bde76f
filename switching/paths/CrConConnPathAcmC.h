#pragma once
// What the paths between an endpoint and one party position of a mixer
// share. The channel's right end is both the endpoint's and the mixer's:
// the endpoint transmits on its write slot and listens on its read slot.
// "Send" runs from the mixer to the endpoint (the endpoint's receive side,
// its read access), "receive" from the endpoint to the mixer. The mixer
// pointer is registered with the mixer, which nulls it when it goes first;
// the endpoint is kept unregistered and used only while it still lives.

#include "CrAceRefC.h"
#include "CrConConnPathC.h"

#include <string>

class CrAcmC;
class CrConChannelC;

class CrConConnPathAcmC : public CrConConnPathC {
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

    CrAcmC* mixer() const { return myAcmP; }
    CrConChannelC* channel() const { return myChannelP; }
    unsigned char party() const { return myParty; }

protected:
    // The registry label names the class for the mixer; the note name
    // the path in the notes.
    CrConConnPathAcmC(char const* name, char const* label, char const* noteName, unsigned connId, unsigned char party,
                      CrAcmC* acm, CrAceC* ace);

    // Whether a removed or restored transmit side hands the endpoint's own
    // slot over; the end a restored receive side listens on.
    virtual bool handsOverOnRestore() const { return true; }
    virtual CrConChannelEndC restoredReadEnd() const { return rightEnd(); }
    // The mixer's side of a leaving party: removeParty, then resetAccess;
    // without a mixer the report of place (none for 0) and a note.
    void leaveMixer(CrConErrorC& result, char const* operation, unsigned place);

    // Null once the endpoint is gone.
    CrAceC* ace() const { return myAceP.get(); }
    bool txInUse() const;
    bool channelDefined() const;
    CrConChannelEndC rightEnd() const;
    void setPartnerType(CrAcsTypeEnum type) const;
    // "Path <label> <operation> failed, <step>" as a connection error note.
    void noteFailed(char const* operation, char const* step) const;
    // A missing mixer: 'E' 20000 (3, place, 0) unless place is 0, and the
    // note "Path <label> <operation> <n> myAcmP == NULL".
    void noMixer(char const* operation, unsigned place, int n = 1) const;
    // Steps 2 to 5 of an allocation: a channel of two new slots, or of a
    // new slot and the endpoint's own transmit slot.
    bool allocateChannel(CrConErrorC& result);
    void deleteChannel();
    // An endpoint step with a path-local record; its failure noted and
    // copied into the caller's record.
    // A gone endpoint writes the ramlog line of caller and place.
    void endpointStep(CrConErrorC& result, bool (CrAceC::*call)(CrConErrorC&), char const* caller, int place,
                      char const* operation, char const* step) const;

    CrAcmC* myAcmP;
    CrAceRefC myAceP;
    unsigned char myParty;
    CrConChannelC* myChannelP = nullptr;
    bool myOwnChannel = true;

private:
    char const* myLabel;
    std::string myNoteName;
};
