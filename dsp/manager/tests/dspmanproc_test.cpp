// The DSP manager's process object in the test's own thread against a
// private kernel and the board's DSP side: software loads and the settings
// they leave for later connects.

#include "CrDspManProcC.h"

#include "OsLibDeviceSynchFacadeC.h"
#include "dspdriverpeer.h"
#include "exchangesim.h"
#include "support/oselLayerProcess.h"

#include <arpa/inet.h>

TEST_F(OselLayerProcessTest, DspLoadsKeepOrReplaceTheVoipMode)
{
    DspDriverPeerC driver({dsppeer__baseplateDsp(0x7000)});
    ExchangeSimC exchange;
    exchange.addRules("hdCmpMainProc", driver.hardwareRules());
    ASSERT_TRUE(exchange.start());
    CrDspManProcC manager;
    struct {
        unsigned char voipMode;
        unsigned char rtpOption;
        unsigned char kept;
    } const loads[] = {{3, 2, 3}, {255, 1, 3}, {0, 0, 0}, {255, 3, 0}, {4, 0, 4}};
    for (const auto& row : loads) {
        auto* load = static_cast<DspReloadCodeRec*>(
            OsLibDeviceSynchFacadeC::allocSigClear(sizeof(DspReloadCodeRec), DspReloadCodeSig));
        ASSERT_NE(nullptr, load);
        load->voipMode = row.voipMode;
        load->rtpOption = row.rtpOption;
        manager.dspReloadCode(load);
        OsLibDeviceSynchFacadeC::freeBuf(&load);
        EXPECT_EQ(row.kept, static_cast<unsigned char>(manager.getVoIPMode())) << int(row.voipMode);
        EXPECT_EQ(row.rtpOption, manager.getRtpOption());
    }
    ASSERT_TRUE(driver.waitFor([&] { return driver.eventsOf("load").size() == 5; }))
        << "each load goes on to the hardware side";
    EXPECT_EQ(0x7000u, dsppeer__get<uint64_t>(driver.eventsOf("load")[0].bytes, 16)) << "found by slot and number";
    EXPECT_EQ(255, driver.eventsOf("load")[1].bytes[69]) << "passed on as received";
}
