#pragma once
// The tone path of the conference and of the call-waiting and intrusion
// mixers: a simple connect copies the tone slot (silence by default) into a
// virtual slot of the DSP that every mix reads; either the mixer's own
// command on the channel of the virtual slot or a partner simple connect
// that a caller recorded carries it.

#include "CrDspResourceC.h"

class CrDspToneMixerC : public CrDspResourceC {
public:
    // The lines that tell the kinds apart: headlines of the tone change and
    // of the return to silence, and the release of the own tone path.
    struct TextsS {
        char const* change;
        char const* toSilence;
        char const* ownRelease;
    };

    // Feeds the tone from a slot, or silence again.
    bool tone(CrConTimeSlotC const& slot);
    bool disconnectTone();

    CrDspResourceIdC* hiddenPartner() override { return &myTonePartner; }
    CrDspResourceIdC& getConfToneSimpleConnectResId() { return myTonePartner; }
    void resetConfToneSimpleConnectResId() { myTonePartner.setInvalid(); }
    CrConTimeSlotC const& getToneSlot() const { return myToneSlot; }
    CrConTimeSlotC const& getVirtualSlot() const { return myVirtualSlot; }

protected:

    CrDspToneMixerC(CrDspResourceEnumC const& type, CrDspDataC* owner, TextsS const& texts);

    // Silence as tone and a virtual slot held; false when none is free.
    bool prepareTonePath();
    // Sets the tone path up unless it counts as set up; true when it is.
    bool setUpTonePath();
    // Releases a held tone path and gives the virtual slot back; forgets
    // the tone.
    bool releaseTonePath();

private:
    bool sendTonePath(bool setUp);
    bool switchTone(CrConTimeSlotC const& slot, bool toSilence);
    // The id the lines of the path name: the partner's, else the mixer's.
    unsigned pathId() const;
    long pathChannel() const;

    TextsS const& myTexts;
    CrConTimeSlotC myToneSlot;
    CrConTimeSlotC myVirtualSlot;
    CrDspResourceIdC myTonePartner;
    bool myTonePathFlag = false;
};
