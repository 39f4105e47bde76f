#pragma once
// What the call-waiting and intrusion mixers share: a fixed number of
// parties on one DSP party mixer, taken when the last party is connected
// and given up as a whole when the first party leaves, a tone, and the
// peer (position 1) that receives position 0 directly.

#include "CrAcmC.h"
#include "CrAcmPartiesC.h"
#include "CrDspResourceIdC.h"

class CrAcmPartyMixerC : public CrAcmC {
public:
    ~CrAcmPartyMixerC() override;

    bool connectTone(CrConErrorC& result, CrConTimeSlotC const& slot, crDspAttenuationEnum attenuation) override;
    bool changeTone(CrConErrorC& result, CrConTimeSlotC const& slot, crDspAttenuationEnum attenuation) override;
    bool disconnectTone(CrConErrorC& result) override;
    bool setAccess(CrConErrorC& result, unsigned char party, unsigned connId, CrConChannelEndC const& end,
                   CrAceC* ace) override;
    // The first party that leaves ends the whole mixer.
    bool resetAccess(CrConErrorC& result, unsigned char party, unsigned connId) override;
    bool resetAccess(CrConErrorC& result, unsigned connId) override;
    bool connect(CrConErrorC& result, unsigned char party) override;
    bool removeParty(CrConErrorC& result, unsigned char party) override;

    bool disconnect(CrConErrorC& result);
    unsigned char numOfParties() const { return myParties.count(); }

protected:
    // The kind's constants: its name in the notes ("CallWaiting"), the
    // same in lower case, the notes' leading text, the parties, the
    // connected state, the trace kind of connect, the tone, the error of a
    // failed allocation and the reports of a failed connect, disconnect,
    // release and tone request.
    struct KindS {
        char const* name;
        char const* lower;
        char const* lead;
        unsigned char parties;
        unsigned state;
        TraceKindEnum traceKind;
        CrToneEnum tone;
        CrConErrorC::SwitchingError allocError;
        unsigned short connectReport;
        unsigned short disconnectReport;
        unsigned short releaseReport;
        unsigned short toneReport;
    };
    explicit CrAcmPartyMixerC(KindS const& kind);

    virtual bool allocMixer() = 0;
    virtual bool connectMixer() = 0;
    virtual bool mixerTone(CrConTimeSlotC const& slot) = 0;
    virtual bool mixerToneOff() = 0;
    virtual bool disconnectMixer() = 0;
    // A silent intrusion plays no tone and feeds no peer.
    virtual bool silent() const { return false; }

    // The tone stopped as the mixer goes: from the kind's own destructor,
    // while its DSP operations still exist.
    void endTone();
    std::string text(char const* operation, std::string const& what) const;

    const KindS myKind;
    CrAcmPartiesC myParties;
    CrDspResourceIdC myResId;

private:
    bool toneRequest(CrConErrorC& result, CrConTimeSlotC const& slot, char const* operation);
};
