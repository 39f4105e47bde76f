#include "support/realDspMixerTest.h"

#include "support/mixerSteps.h"

#include "CrDspInterfaceC.h"
#include "CrDspManProcC.h"
#include "OsLibDeviceSynchFacadeC.h"

#include <arpa/inet.h>
#include <cstdio>

namespace {

const uint32_t startUpSig = 897;
const uint32_t startUpDoneSig = 898;
const uint16_t setUpOpcode = 0x3F;
const size_t toneBankSetUps = 19;
const uint32_t superviseSig = 0x1C03;
const uint32_t supervisedSig = 0x1C04;

}  // namespace

void RealDspMixerTest::SetUp()
{
    PathTest::SetUp();
    if (HasFatalFailure()) return;
    database_ = mixersteps__warnToneDatabase();
    ASSERT_TRUE(database_->start());
    // A process started as at boot waits for the watchdog's supervision
    // before its prelude, where the manager asks for its DSPs.
    watchdog_ = std::make_unique<OselRecordingPeerC>(
        "smUtiWdogProc", std::vector<std::pair<uint32_t, OselRecordingPeerC::AnswerFn>>{
                             {superviseSig, [](const OselBytes&) { return testpeers__bytes(supervisedSig, {0, 0, 0, 0, 1, 0, 0, 0}); }}});
    ASSERT_TRUE(watchdog_->start());
    dsps_ = std::make_unique<DspDriverPeerC>(std::vector<DspPeerDspS>{dsppeer__baseplateDsp(0x7000)});
    hardware_ = std::make_unique<TestPeerScriptC>("hdCmpMainProc", dsps_->hardwareRules());
    ASSERT_TRUE(hardware_->start());
    ASSERT_TRUE(dsps_->start());
    crDspCreateManagerThread();
    crDspManProc_ = OsLibDeviceSynchFacadeC::huntWithTmo("crDspManProc", 5000);
    ASSERT_NE(crDspManProc_, 0u);
    // As at boot: the start-up of type 2 (network order).
    SigRec* startUp = static_cast<SigRec*>(OsLibDeviceSynchFacadeC::allocSigClear(12, startUpSig));
    reinterpret_cast<uint32_t*>(startUp)[2] = htonl(2);
    OsLibDeviceSynchFacadeC::send(&startUp, crDspManProc_);
    static const unsigned done[] = {1, startUpDoneSig};
    SigRec* answer = OsLibDeviceSynchFacadeC::receiveTmo(5000, done);
    ASSERT_NE(answer, nullptr) << "the manager's start-up";
    OsLibDeviceSynchFacadeC::freeBuf(&answer);
    const bool bank = dsps_->waitFor([this] {
        size_t setUps = 0;
        for (const DspPeerCommandS& command : dsps_->commandsOf(0)) setUps += command.opcode() == setUpOpcode;
        return setUps >= toneBankSetUps;
    });
    ASSERT_TRUE(bank) << "the tone bank";
    commands();
    mixersteps__trace(true);
}

void RealDspMixerTest::TearDown()
{
    mixersteps__trace(false);
    PathTest::TearDown();
    if (dsps_) dsps_->stop();
    hardware_.reset();
    watchdog_.reset();
    database_.reset();
}

std::vector<std::string> RealDspMixerTest::commands()
{
    // A quiet spell proves nothing on a loaded machine, where the queue's
    // next command may come late: the manager itself says it has none left.
    EXPECT_TRUE(dsps_->awaitQuiet()) << "the manager's commands come to rest";
    const std::vector<DspPeerCommandS> all = dsps_->commandsOf(0);
    std::vector<std::string> out;
    for (size_t i = seen_; i < all.size(); ++i) {
        char head[16];
        snprintf(head, sizeof head, "%02x %u:", unsigned(all[i].opcode()), unsigned(all[i].channel()));
        std::string line = head;
        for (uint16_t w : all[i].words) {
            char text[8];
            snprintf(text, sizeof text, " %04x", unsigned(w));
            line += text;
        }
        out.push_back(line);
    }
    seen_ = all.size();
    return out;
}

std::string RealDspMixerTest::word(CrConTimeSlotC const& slot)
{
    char text[8];
    snprintf(text, sizeof text, "%04x", 0x2000u | (slot.highway() * 128u + slot.slot()));
    return text;
}
