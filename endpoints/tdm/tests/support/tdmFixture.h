#pragma once
// Connectable objects in the test's own thread, a process of the layer
// against a private kernel server, among the exchange's processes played by
// peers: the system manager and database (with the warn-tone setting the
// test chooses), the error process, the switch monitor, and a collector
// standing for the switching process "crSwiContProc". The test's thread
// takes its own tone timers and hands them to the switch manager.

#include "support/oselLayerProcess.h"

#include "CrAcsC.h"
#include "exchangesim.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A connectable object that logs what its tone does: "connect 0/9",
// "change 0/3", "disconnect"; " att" follows a slot given with an attenuation.
class ToneProbeC : public CrAcsC {
public:
    struct StepS {
        std::string what;
    };
    explicit ToneProbeC(std::vector<StepS>* log) : myLog(log) {}
    CrAcsTypeEnum getAcsType() const override { return CrAcsTypeMixerBase; }
    bool connectTone(CrConErrorC& result, CrConTimeSlotC const& slot, crDspAttenuationEnum attenuation) override;
    bool changeTone(CrConErrorC& result, CrConTimeSlotC const& slot, crDspAttenuationEnum attenuation) override;
    bool disconnectTone(CrConErrorC& result) override;

    bool failing = false;

private:
    bool step(CrConErrorC& result, std::string const& what);
    std::vector<StepS>* myLog;
};

class TdmTest : public OselLayerProcessTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The country's localisation file below the test's root.
    void writeLocalisation(std::string const& country, std::string const& content);
    // The simulated country's file with the value of one key of the tone
    // rhythms replaced (an empty value drops the key).
    static std::string localisationWith(std::string const& key, std::string const& value);

    // Takes the test thread's signals for that long, and on until the log
    // holds that many steps (a loaded machine fires timers late); tone
    // timers go to the switch manager.
    void pump(long ms, size_t steps = 0);
    // Runs start, which arms a tone's first timer, then takes the test
    // thread's signals until the steps of these timer figures (ms) came.
    // Each step's timer is framed by two of the test's own in the same
    // timer service, its figure less 1 ms armed just before it and its
    // figure plus 1 ms just after; the service ends timers in the order of
    // their ends however late it runs, so "<|>" per step proves each figure
    // on a loaded machine. The order seen.
    std::string cadence(std::function<void()> const& start, std::vector<long> const& figures);
    std::vector<ExchangeSimC::ReportS> reportsSince(size_t from) const;
    long now() const;

    std::vector<std::string> steps() const;
    std::unique_ptr<ToneProbeC> probe() { return std::make_unique<ToneProbeC>(&log_); }

    // The warn-tone setting the database answers; -1: no answer.
    static int warnTone;

    // The exchange a test sets up, given before SetUp.
    ExchangeSimConfigS exchangeConfig_;
    std::vector<std::pair<std::string, std::vector<TestPeerRuleS>>> exchangeRules_;
    std::unique_ptr<ExchangeSimC> exchange_;
    std::unique_ptr<OselRecordingPeerC> switching_;
    std::vector<ToneProbeC::StepS> log_;
};
