// A DSP's data and resources in the test's own thread (as in the DSP
// manager's), against a private kernel, the board's DSP side and the
// monitors: the command queue, the tone kinds' command words and monitor
// lines, and the DSP trace.

#include "CrDspConInfo.h"
#include "CrDspDataC.h"
#include "CrDspToneResources.h"
#include "CrDspTrace.h"

#include "support/dspDataTest.h"

#include <cstdarg>
#include <memory>
#include <string>


TEST_F(DspDataTest, OneCommandInFlightTheRestInOrder)
{
    SigRec* first = reinterpret_cast<SigRec*>(data_->newCommand(0));
    SigRec* second = reinterpret_cast<SigRec*>(data_->newCommand(0));
    const unsigned long long secondToken = reinterpret_cast<DspCommandRec*>(second)->token;
    SigRec* other = static_cast<SigRec*>(OsLibDeviceSynchFacadeC::allocSigClear(32, 0x4749));
    SigRec* third = reinterpret_cast<SigRec*>(data_->newCommand(0));
    EXPECT_TRUE(data_->sendDspSignal(first));
    EXPECT_EQ(nullptr, first);
    data_->sendDspSignal(second);
    data_->sendDspSignal(other);
    data_->sendDspSignal(third);
    ASSERT_TRUE(driver_.waitFor([&] { return driver_.commands().size() == 1; }));
    EXPECT_EQ(3u, data_->pendingCommands());

    data_->acknowledge(driver_.commands()[0].token + 100);
    EXPECT_EQ(3u, data_->pendingCommands()) << "another token moves nothing";
    data_->acknowledge(driver_.commands()[0].token);
    ASSERT_TRUE(driver_.waitFor([&] { return driver_.commands().size() == 2; }));
    EXPECT_EQ(secondToken, driver_.commands()[1].token);
    EXPECT_TRUE(driver_.eventsOf("signal").empty()) << "0x4749 waits its turn";

    // 0x4749 goes out in its turn and holds nothing up.
    data_->acknowledge(secondToken);
    ASSERT_TRUE(driver_.waitFor([&] { return driver_.commands().size() == 3; }));
    ASSERT_EQ(1u, driver_.eventsOf("signal").size());
    EXPECT_EQ(0x4749u, dsppeer__get<uint32_t>(driver_.eventsOf("signal")[0].bytes, 0));
    EXPECT_EQ(0u, data_->pendingCommands());
    data_->acknowledge(driver_.commands()[2].token);
    EXPECT_FALSE(data_->commandOutstanding());
}

TEST_F(DspDataTest, DisablingEmptiesTheQueue)
{
    for (int i = 0; i < 4; ++i) {
        SigRec* command = reinterpret_cast<SigRec*>(data_->newCommand(0));
        data_->sendDspSignal(command);
    }
    EXPECT_EQ(3u, data_->pendingCommands());
    data_->disableDsp();
    EXPECT_EQ(0u, data_->pendingCommands());
    EXPECT_FALSE(data_->commandOutstanding());
    SigRec* later = reinterpret_cast<SigRec*>(data_->newCommand(0));
    data_->sendDspSignal(later);
    ASSERT_TRUE(driver_.waitFor([&] { return driver_.commands().size() == 2; })) << "a later command goes at once";
    data_->acknowledge(driver_.commands()[1].token);
    // No time-out of the dropped commands comes.
    EXPECT_EQ(nullptr, OsLibDeviceSynchFacadeC::receiveSigTmo(4500, 0x4705));
}

namespace dspdata_test {

// A resource that counts the objects alive.
class CountedResourceC : public CrDspResourceC {
public:
    static int live;
    explicit CountedResourceC(CrDspDataC* owner) : CrDspResourceC(CrDspResourceEnumC::ToneGenerator, owner) { ++live; }
    ~CountedResourceC() override { --live; }
    bool disconnect() override { return true; }
    bool reconnect() override { return true; }
    void display() const override {}
};

int CountedResourceC::live = 0;


TEST_F(DspDataTest, TheEndOfADspDeletesItsResourcesTheRetiredOnesToo)
{
    struct {
        const char* what;
        int before, registrations, after;  // objects added before and after each registration
    } const cases[] = {
        {"in its pools", 3, 0, 0},
        {"retired by a registration", 2, 1, 0},
        {"retired twice, and in the pools again", 2, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto data = std::make_unique<CrDspDataC>(dspTestHandle);
        for (int i = 0; i < c.before; ++i) data->addResource(new CountedResourceC(data.get()), 0xFFFF);
        for (int r = 0; r < c.registrations; ++r) {
            data->removeResources();
            for (int i = 0; i < c.after; ++i) data->addResource(new CountedResourceC(data.get()), 0xFFFF);
        }
        EXPECT_GT(CountedResourceC::live, 0);
        data.reset();
        EXPECT_EQ(CountedResourceC::live, 0);
    }
}

TEST_F(DspDataTest, ToneKindsCommandWords)
{
    // Robust and MF kinds are wanted only after loads with functions 7, 10.
    DspReloadCodeRec load{};
    load.functionCounts[7] = 1;
    load.functionCounts[10] = 1;
    data_->updateDspResources(&load);
    registerWith({{62, 4}, {56, 1}, {58, 1}, {60, 1}, {86, 1}, {88, 1}, {92, 1}, {94, 1}});
    using K = CrDspResourceEnumC;
    for (int i = 0; i < 3; ++i) allocate<CrDspToneGeneratorC>(*data_, K::ToneGenerator);
    auto* generator = allocate<CrDspToneGeneratorC>(*data_, K::ToneGenerator);
    ASSERT_NE(nullptr, generator);
    EXPECT_TRUE(generator->disconnect()) << "never connected: nothing to release";
    EXPECT_FALSE(generator->reconnect());
    const size_t before = driver_.commands().size();
    CrDspToneGenConInfoC tone;
    tone.timeSlot = CrConTimeSlotC(2, 17);
    tone.tone = crDspToneEnum(5);
    tone.attenuation = crDspAttenuationEnum(12);
    ASSERT_TRUE(generator->connect(&tone));
    DspPeerCommandS command = lastCommand();
    EXPECT_EQ(before + 1, driver_.commands().size());
    EXPECT_EQ(0xFC33, command.header);
    EXPECT_EQ((std::vector<uint16_t>{0x0306, 0x2111, 5}), command.words);
    EXPECT_EQ(2, command.highway0);
    EXPECT_EQ(17, command.slot0);
    EXPECT_EQ(generator->getId(), command.resourceId);
    ASSERT_TRUE(generator->disconnect());
    command = lastCommand();
    EXPECT_EQ(0x3A << 10 | 3 << 4 | 1, command.header);
    EXPECT_EQ((std::vector<uint16_t>{6}), command.words);
    EXPECT_EQ(17, command.slot0) << "the generator names its slot in the release too";

    CrConTimeSlotC slot(1, 4);  // slot word 0x2084
    struct CaseS {
        K::Values kind;
        std::function<bool(CrDspResourceC*)> connect;
        std::vector<uint16_t> words;
    };
    const CaseS cases[] = {
        {K::ToneDetector,
         [&](CrDspResourceC* r) {
             CrDspToneDetConInfoC record;
             record.timeSlot = slot;
             record.owner = {7, 8, 9};
             record.detectionFlag = true;
             return r->connect(&record);
         },
         {5, 0x2084, 1}},
        {K::RobustToneDetector,
         [&](CrDspResourceC* r) {
             CrDspToneDetConInfoC record;
             record.timeSlot = slot;
             record.owner = {7, 8, 9};
             return r->connect(&record);
         },
         {10, 0x2084}},
        {K::DialToneDetector,
         [&](CrDspResourceC* r) {
             CrDspDialToneDetConInfoC record;
             record.timeSlot = slot;
             record.sensitivity = crDspAttenuationEnum(9);
             record.detectionParameter = 0x55;
             record.owner = {7, 8, 9};
             return r->connect(&record);
         },
         {9 | 9 << 6, 0x2084, 0, 0x55}},
        {K::CongToneDetector,
         [&](CrDspResourceC* r) {
             CrDspCongToneDetConInfoC record;
             record.timeSlot = slot;
             record.busyToneFlag = true;
             record.attenuation = crDspAttenuationEnum(3);
             record.owner = {7, 8, 9};
             return r->connect(&record);
         },
         {16 | 3 << 6, 0x2084, 0x8000}},
        {K::DualToneDetector,
         [&](CrDspResourceC* r) {
             CrDspDualToneDetConInfoC record;
             record.timeSlot = slot;
             record.owner = {7, 8, 9};
             record.firstFlag = true;
             record.secondFlag = false;
             return r->connect(&record);
         },
         {15, 0x2084, 0x1114}},
        {K::MFToneDetector,
         [&](CrDspResourceC* r) {
             CrDspMFToneDetConInfoC record;
             record.timeSlot = slot;
             record.forward = false;
             record.lowPower = 1;
             record.decisionValues = 1;
             return r->connect(&record);
         },
         {0x0713, 0x2084, 14}},
        {K::MFToneGenerator,
         [&](CrDspResourceC* r) {
             CrDspMFToneGenConInfoC record;
             record.timeSlot = slot;
             record.forward = true;
             record.tone = crDspToneEnum(0x1A);
             return r->connect(&record);
         },
         {0x0254, 0x2084, 0xA001}},
    };
    for (const CaseS& row : cases) {
        CrDspResourceC* resource = data_->allocateResource(row.kind);
        ASSERT_NE(nullptr, resource) << row.kind;
        CrDspToneGenConInfoC wrongKind;
        EXPECT_FALSE(resource->connect(&wrongKind)) << row.kind;
        ASSERT_TRUE(row.connect(resource)) << row.kind;
        command = lastCommand();
        EXPECT_EQ(0x3F << 10 | row.words.size(), command.header) << row.kind;
        EXPECT_EQ(row.words, command.words) << row.kind;
        const bool generator = row.kind == K::MFToneGenerator;
        EXPECT_EQ(generator ? 1 : 255, command.highway0) << row.kind;
        ASSERT_TRUE(resource->disconnect());
        command = lastCommand();
        EXPECT_EQ(0x3A << 10 | 1, command.header) << row.kind;
        EXPECT_EQ(row.words[0] & 63, command.words.at(0)) << row.kind;
    }
    auto* detector = dynamic_cast<CrDspToneDetectorC*>(data_->getPool(K::ToneDetector).resources[0]);
    EXPECT_EQ(0u, detector->getProcId()) << "the release forgets the owner";
    EXPECT_FALSE(detector->getTimeSlot().isDefined());
}

TEST_F(DspDataTest, MonitorLinesOfConnectedToneKinds)
{
    registerWith({{62, 1}, {60, 2}});
    using K = CrDspResourceEnumC;
    auto* generator = allocate<CrDspToneGeneratorC>(*data_, K::ToneGenerator);
    generator->display();  // not connected: no lines
    CrDspToneGenConInfoC tone;
    tone.timeSlot = CrConTimeSlotC(0, 7);
    tone.tone = crDspToneEnum(20);
    tone.attenuation = crDspAttenuationEnum(14);
    generator->connect(&tone);
    struct {
        unsigned sensitivity;
        const char* shown;
    } const levels[] = {{41, "H8M 2.009B Sensitivity -3.0dBm"}, {9, "H8M 2.009B Sensitivity 13.0dBm"}};
    std::vector<CrDspDialToneDetectorC*> detectors;
    for (const auto& level : levels) {
        auto* detector = allocate<CrDspDialToneDetectorC>(*data_, K::DialToneDetector);
        CrDspDialToneDetConInfoC record;
        record.timeSlot = CrConTimeSlotC(2, 9);
        record.sensitivity = crDspAttenuationEnum(level.sensitivity);
        detector->connect(&record);
        detectors.push_back(detector);
    }
    acknowledgeAll();
    data_->displayResources();
    ASSERT_TRUE(driver_.waitFor([&] { return monitorLines().size() == 9; }));
    const std::vector<std::string> lines = monitorLines();
    const std::vector<std::string> expected = {
        "-------------------------------Tone Generator-----------------------------------",
        "Tone Generator Resource 1, Resource Id " + std::to_string(generator->getId()) + ", DspId, 0 Dsp Channel 0",
        "H8M 0.007B Attenuation 7.0dBm Tone 20",
        "-----------------------------Dial Tone Detector---------------------------------",
        "Dial Tone Detector Resource 1, Res Id " + std::to_string(detectors[0]->getId()) + ", Dsp Channel 0",
        levels[0].shown,
        "-----------------------------Dial Tone Detector---------------------------------",
        "Dial Tone Detector Resource 1, Res Id " + std::to_string(detectors[1]->getId()) + ", Dsp Channel 1",
        levels[1].shown,
    };
    EXPECT_EQ(expected, lines);
}

void sendToMonitor(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    crDspSendMonitorLine(format, args);
    va_end(args);
}


TEST_F(DspDataTest, TraceLinesAreCutTo160AndGoWhereTheSwitchesSay)
{
    const std::string longText(300, 'x');
    DISPLAY("%s", longText.c_str());
    sendToMonitor("%s", std::string(200, 'y').c_str());
    ASSERT_TRUE(driver_.waitFor([&] { return monitorLines().size() == 1; }));
    const ExsimBytes line = exchange_.received("crDspMonProc", 0x472C).at(0);
    EXPECT_EQ(172u, line.size());
    EXPECT_EQ(std::string(160, 'y'), monitorLines()[0]) << "monitor lines go whatever the switches say";

    CrDspSetTracing(true);
    DISPLAY("%s", longText.c_str());
    CrDspSetTracing(false);
    CrDspSetCrTracing(true);
    DISPLAYERROR("%s", longText.c_str());
    ASSERT_TRUE(driver_.waitFor([&] { return exchange_.received("crMonSwitchProc", 0x6E0D).size() == 1; }));
    EXPECT_EQ((std::vector<std::string>{std::string(160, 'y'), std::string(160, 'x')}), monitorLines());
    const ExsimBytes info = exchange_.received("crMonSwitchProc", 0x6E0D).at(0);
    EXPECT_EQ(std::string(160, 'x'), std::string(reinterpret_cast<const char*>(info.data()) + 28));
}

}  // namespace
