#pragma once
// Mixers and mixer paths as in the mixer tests, but with brol's DSP manager
// "crDspManProc" as a thread of this process (its requests carry pointers
// into the caller) and the board's DSP side played by the driver peer and
// the hardware main process "hdCmpMainProc". The manager is started as at
// boot; each test begins once the tone bank is set up.

#include "support/pathTestSupport.h"

#include "dspdriverpeer.h"

class RealDspMixerTest : public PathTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The commands the DSP got since the last look, "<opcode> <channel>:
    // <words>" each in hex (the tone bank's set-ups are seen already);
    // waits until the manager has no more.
    std::vector<std::string> commands();
    // A slot as the DSP's set-ups name it.
    static std::string word(CrConTimeSlotC const& slot);

    std::unique_ptr<DspDriverPeerC> dsps_;

private:
    std::unique_ptr<TestPeerScriptC> hardware_;
    std::unique_ptr<OselRecordingPeerC> database_;
    std::unique_ptr<OselRecordingPeerC> watchdog_;
    size_t seen_ = 0;
};
