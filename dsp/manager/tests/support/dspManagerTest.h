#pragma once
// The DSP manager's test program among the board's DSP side: three DSPs
// (the baseplate's DSP 0, DSP 1 of module type 10 in slot 1, loaded by the
// manager before it registers, DSP 2 of module type 17 in slot 3).

#include "dspboard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

const uint64_t dsp0 = 0x7000;
const uint64_t dsp1 = 0x7001;
const uint64_t dsp2 = 0x7002;

std::vector<DspPeerDspS> dspmantest__threeDsps();
uint32_t dspmantest__net32(const ExsimBytes& bytes, size_t offset);
// The set-up commands (opcode 0x3F) among commands.
std::vector<DspPeerCommandS> dspmantest__setUps(const std::vector<DspPeerCommandS>& commands);

class DspManagerTest : public ::testing::Test {
protected:
    void SetUp() override;
    // The board and program with other DSPs (SetUp starts the three).
    void start(std::vector<DspPeerDspS> dsps);
    // Start-up; then waits for the tone bank's nineteen set-ups on DSP 0.
    void boot();
    // The baseplate's DSP alone, with four DECT channels, booted and loaded
    // with function 0 so that the manager wants two of them.
    void startWithDect();
    ExsimBytes statistics();
    // A software load (0x470A) for DSP 0; waits for its registration and
    // its tone bank again, then for its commands to stop.
    void reload(const DspPeerBytes& request);
    // Waits until the manager has no more commands for its DSPs; the number
    // of commands DSP 0 got.
    size_t settle();
    // A call of the test program's DSP client thread (program/dspClientProtocol.h);
    // its answer line, empty when none came. The default wait is the patience
    // a sanitized run on a loaded machine needs for an answer that must come.
    std::string client(const std::string& line, uint32_t limitMs = 30000);
    // The first number after "key=" in an answer line; -1 without one.
    static long field(const std::string& answer, const std::string& key);
    std::vector<ExchangeSimC::ReportS> reports(uint16_t code) const;

    std::unique_ptr<DspBoardC> board_;
    uint32_t manager_ = 0;
};
