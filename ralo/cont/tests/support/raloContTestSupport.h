#pragma once
// The real ralo run as a child against the test's private kernel server,
// with peers playing the system manager "smSysServerProc" (it answers the
// subscription to 0xCE1A at once) and the switch monitor "crMonSwitchProc"
// (it keeps every record and acknowledges nothing by itself). The test's
// own process is opened under a name of its choice, "crSwiContProc" unless
// told otherwise. Run one test per process (as ctest does): the kernel
// library and the facade keep what they found.

#include "raloprogram.h"
#include "support/oselLayerProcess.h"
#include "testpeersprocess.h"
#include "testpeersserver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using RaloBytes = std::vector<uint8_t>;

// The defaults here are patience for what must come on a loaded machine.
bool ralotest__eventually(const std::function<bool()>& check, int limitMs = 30000);
uint32_t ralotest__net32(const RaloBytes& bytes, size_t offset);
uint32_t ralotest__host32(const RaloBytes& bytes, size_t offset);
RaloBytes ralotest__net32Bytes(uint32_t value);

class RaloContTest : public OselRootTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the peers and ralo, and opens the test's own raw process under
    // myName (none for null: the test then calls the layer's facades as the
    // program's main process, see oseltest__becomeLayerMain, so this waits
    // until ralo serves).
    void startAll(const char* myName = "crSwiContProc");
    // A request of size bytes to raloContProc: its number, then the payload
    // placed from byte 4.
    void send(uint32_t sigNo, uint32_t size, const RaloBytes& payload = {});
    // The next signal of this number for the test's process, empty when none came.
    RaloBytes wait(uint32_t sigNo, uint32_t limitMs = 30000);
    bool logged(const std::string& text, int limitMs = 30000) const;
    int count(const std::string& text) const;
    // The records of family 0x6E with this number the monitor peer got.
    std::vector<RaloBytes> records(uint32_t sigNo) const;
    // The text of a 0x6E0D record.
    static std::string recordText(const RaloBytes& record);
    bool recorded(const std::string& text, int limitMs = 30000) const;

    TestPeerServerC server_;
    RaloProgramC ralo_;
    RuvoLibEndpoint* me_ = nullptr;
    uint32_t raloPid_ = 0;
    std::unique_ptr<OselRecordingPeerC> systemManager_;
    std::unique_ptr<OselRecordingPeerC> monitor_;
};
