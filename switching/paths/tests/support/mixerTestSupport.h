#pragma once
// Mixers and mixer paths among logging fake endpoints, in the test's own
// thread as the switching process, with the path tests' peers and the
// real H8M administrator. "crDspManProc" is a stand-in in this process
// (the requests carry pointers into the caller): it logs each request's
// action with its slots and the silent flag, takes and frees resource ids
// and answers each action as the test sets, or never. "smSysServerProc"
// answers the warn-tone setting with the full cadence. Switch-object and
// connection tracing are on.

#include "support/pathTestSupport.h"

#include "CrConTimeSlotC.h"

#include <map>
#include <mutex>

class MixerTest : public PathTest {
protected:
    enum DspAnswerEnu { dspOk, dspFails, dspSilent };

    void SetUp() override;
    void TearDown() override;

    void dspAnswer(unsigned action, DspAnswerEnu answer);
    // The requests since the last look, "<action> <h>/<s> ..." each (the
    // slots in request order, "-" for an undefined one, ":low" or ":high"
    // after a 4-bit half, then "silent=<n>" for an intrusion's connect).
    std::vector<std::string> dsp();
    // The slot the tone bank plays as the tone's first phase.
    static CrConTimeSlotC toneSlot(CrToneEnum tone);
    static std::string text(CrConTimeSlotC const& slot);

private:
    OselBytes serve(OselBytes const& request);

    std::unique_ptr<OselRecordingPeerC> dspPeer_;
    std::unique_ptr<OselRecordingPeerC> database_;
    unsigned caller_ = 0;
    std::mutex mutex_;
    std::map<unsigned, DspAnswerEnu> answers_;
    std::vector<std::string> lines_;
    char resources_[16] = {};
};
