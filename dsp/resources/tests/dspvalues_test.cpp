// The DSP manager's tables and value types without a kernel: display texts,
// resource handles and ids, firmware images, what the manager wants of a
// DSP, its pools and the allocators of its mixers.

#include "CrDspDataC.h"
#include "CrDspResourceC.h"
#include "CrDspToneResources.h"
#include "CrDspValues.h"

#include "HeapStr.h"

#include <gtest/gtest.h>

#include <string>

namespace dspvalues_test {

std::string text(CrDspResourceEnumC kind, bool* known)
{
    HeapStr out;
    const bool ok = kind.toStr(out);
    if (known != nullptr) *known = ok;
    return out.cstr();
}

// A DSP's data without a kernel: the hardware side answers nothing, so it
// is DSP 0 of module type 0 on the baseplate (minimum row 0).
struct DspS {
    CrDspDataC data{0x1234};

    void registerWith(std::initializer_list<std::pair<unsigned short DspRegisterRec::*, unsigned short>> counts)
    {
        DspRegisterRec registration{};
        registration.sigNo = DspRegisterSig;
        for (auto const& count : counts) registration.*(count.first) = count.second;
        data.addRegistration(&registration);
        data.systemInitialisation();
        data.createResources();
    }
    ~DspS() { data.removeResources(); }
};

TEST(DspValues, DisplayTexts)
{
    struct {
        unsigned short kind;
        const char* text;
        bool known;
    } const kinds[] = {
        {0, "n-pty Conference ", true},  {3, "Tone Generator", true},        {15, "Simple DECT Connect ", true},
        {22, "Congestion Tone Det.", true}, {29, "MF Tone Detector", true}, {30, "<illegal>", false},
        {0xFFFF, "<illegal>", false},
    };
    for (auto const& row : kinds) {
        bool known = false;
        EXPECT_EQ(row.text, text(row.kind, &known)) << row.kind;
        EXPECT_EQ(row.known, known) << row.kind;
    }
    HeapStr out;
    EXPECT_FALSE(CrDspLocationEnumC(static_cast<unsigned short>(8)).toStr(out));
    EXPECT_STREQ("<illegal>", out.cstr());
    EXPECT_TRUE(CrDspLocationEnumC(static_cast<unsigned short>(3)).toStr(out));
    EXPECT_STREQ("Slot3", out.cstr());
    EXPECT_TRUE(CrDspLocationEnumC(CrDspLocationEnumC::Baseplate).toStr(out));
    EXPECT_STREQ("Baseplate", out.cstr());
    EXPECT_FALSE(CrDspVersionEnumC(static_cast<unsigned char>(5)).toStr(out));
    EXPECT_STREQ("<illegal>", out.cstr());
    EXPECT_TRUE(CrDspVersionEnumC(CrDspVersionEnumC::Fpga).toStr(out));
    EXPECT_STREQ("FPGA        ", out.cstr());
    EXPECT_STREQ("Unknown", CrDspCompileCodeEnumC(static_cast<unsigned char>(255)).toStr(out).cstr());
    EXPECT_STREQ("QIRT7", CrDspCompileCodeEnumC(CrDspCompileCodeEnumC::QIRT7).toStr(out).cstr());
}

TEST(DspValues, DefaultsAndHandles)
{
    CrDspResourceEnumC none;
    for (unsigned short kind = 0; kind < CrDspResourceEnumC::count; ++kind) EXPECT_FALSE(none == CrDspResourceEnumC(kind));
    EXPECT_TRUE(none == CrDspResourceEnumC::Undef);
    EXPECT_FALSE(none != CrDspResourceEnumC::Undef);
    EXPECT_EQ(1, static_cast<unsigned char>(SmRtpLecTailLengthC()));
    EXPECT_EQ(0, static_cast<unsigned char>(SmVoIPModeC()));

    CrDspResourceIdC id;
    EXPECT_FALSE(id.isValid());
    int somewhere = 0;
    id.setValue(&somewhere);
    EXPECT_TRUE(id.isValid());
    EXPECT_EQ(static_cast<void*>(&somewhere), static_cast<void*>(id.getValue()));
    id.setInvalid();
    EXPECT_FALSE(id.isValid());
}

TEST(DspValues, ResourceIdsWrapAfter65536)
{
    DspS dsp;
    const unsigned short first = CrDspResourceC::getNextId();
    CrDspToneGeneratorC generator(&dsp.data);
    EXPECT_EQ(static_cast<unsigned short>(first + 1), generator.getId());
    EXPECT_EQ(63, generator.getChannel());
    EXPECT_EQ(255, generator.getDspId());
    for (unsigned i = 2; i < 65536; ++i) CrDspResourceC::getNextId();
    EXPECT_EQ(first, CrDspResourceC::getNextId()) << "65536 ids later the same id again";
}

TEST(DspValues, CompileCodes)
{
    DspS dsp;
    struct {
        unsigned short word;
        unsigned char code;
    } const words[] = {
        {0x0000, 16}, {0x0400, 20}, {0x0500, 255}, {0x2000, 21}, {0x2100, 255}, {0x4000, 0},  {0x4800, 8},
        {0x4900, 255}, {0x4B05, 9}, {0x4C00, 10},  {0x6000, 11}, {0x6100, 255}, {0x6500, 15}, {0x6F00, 22},
        {0x8000, 255}, {0xE000, 255},
    };
    for (auto const& row : words)
        EXPECT_EQ(row.code, static_cast<unsigned char>(dsp.data.getCompileCode(row.word))) << std::hex << row.word;
}

TEST(DspValues, MinimumRowsByModuleType)
{
    DspS dsp;  // DSP 0
    struct {
        unsigned char moduleType;
        unsigned row;
    } const types[] = {{0, 0}, {1, 0}, {10, 1}, {17, 3}, {40, 5}, {41, 5}, {2, 2}, {53, 2}};
    for (auto const& row : types)
        EXPECT_EQ(row.row, dsp.data.getResourceMinType(HdAllModuleTypeEnum(row.moduleType))) << int(row.moduleType);
    EXPECT_EQ(0u, dsp.data.getResourceMinType());
    EXPECT_EQ(63, dsp.data.getWanted(CrDspResourceEnumC::SimpleConnect));
    EXPECT_EQ(21, dsp.data.getWanted(CrDspResourceEnumC::ToneGenerator));
    EXPECT_EQ(0, dsp.data.getWanted(CrDspResourceEnumC::QIRT7SimpleConnect));
}

TEST(DspValues, SoftwareLoadsAddToWhatIsWanted)
{
    // Row 0: function 6 makes two wave channels and takes two tone
    // detectors, function 0 five simple connects per unit, function 10 sets
    // the MF kinds to 7; function 9 adds 2 dial tone and 5 congestion tone
    // detectors per unit; a second load adds again.
    DspS dsp;
    DspReloadCodeRec load{};
    load.functionCounts[9] = 2;
    load.functionCounts[6] = 1;
    load.functionCounts[0] = 3;
    load.functionCounts[10] = 1;
    load.functionCounts[1] = 4;
    dsp.data.updateDspResources(&load);
    using K = CrDspResourceEnumC;
    struct {
        K::Values kind;
        unsigned short wanted;
    } const first[] = {{K::DialToneDetector, 8}, {K::CongToneDetector, 14}, {K::WaveG711, 2}, {K::ToneDetector, 5},
                       {K::DectProcessing, 3},   {K::SimpleConnect, 48},    {K::MFToneGenerator, 7},
                       {K::MFToneDetector, 7},   {K::RtpG711, 4}};
    for (auto const& row : first) EXPECT_EQ(row.wanted, dsp.data.getWanted(row.kind)) << row.kind;
    DspReloadCodeRec again{};
    again.functionCounts[9] = 1;
    dsp.data.updateDspResources(&again);
    EXPECT_EQ(10, dsp.data.getWanted(K::DialToneDetector));
    EXPECT_EQ(19, dsp.data.getWanted(K::CongToneDetector));
}

TEST(DspValues, TheToneBanksGeneratorsAreNotOffered)
{
    DspS dsp;  // central, local DSP 0
    SignalT<unsigned short> counts[CrDspResourceEnumC::count];
    dsp.data.getResourceCount(counts);
    EXPECT_EQ(2, counts[CrDspResourceEnumC::ToneGenerator]) << "21 wanted, 19 kept for the tone bank";
    EXPECT_EQ(63, counts[CrDspResourceEnumC::SimpleConnect]);
    DspRegisterRec onModule{};
    onModule.dspType = 1;
    dsp.data.addRegistration(&onModule);
    dsp.data.getResourceCount(counts);
    EXPECT_EQ(21, counts[CrDspResourceEnumC::ToneGenerator]) << "a DSP on a module keeps none back";
}

TEST(DspValues, ObjectsFollowTheSmallerOfRegisteredAndWanted)
{
    DspS dsp;
    dsp.registerWith({{&DspRegisterRec::toneGenerators, 25}, {&DspRegisterRec::toneDetectors, 3},
                      {&DspRegisterRec::mfToneDetectors, 9}, {&DspRegisterRec::partyMixers, 5}});
    using K = CrDspResourceEnumC;
    EXPECT_EQ(21, dsp.data.getPool(K::ToneGenerator).total);
    EXPECT_EQ(3, dsp.data.getPool(K::ToneDetector).total);
    EXPECT_EQ(0, dsp.data.getPool(K::MFToneDetector).total) << "none wanted";
    EXPECT_EQ(2, dsp.data.getPool(K::CallWaiting).total) << "the party mixers shared";
    EXPECT_EQ(3, dsp.data.getPool(K::Intrusion).total);
    EXPECT_EQ(0, dsp.data.getPool(K::AudioMixer).total);
    EXPECT_EQ(1, dsp.data.getPool(K::TempSensor).total) << "one sensor, whatever was registered";
    EXPECT_EQ(1, dsp.data.getPool(K::Gpio).total);
    EXPECT_EQ(31, dsp.data.getTotalResources());
    EXPECT_EQ(5, dsp.data.conferenceChannels());
    for (unsigned short i = 0; i < 3; ++i) EXPECT_EQ(i, dsp.data.getPool(K::ToneDetector).resources[i]->getChannel());
}

TEST(DspValues, AllocationStopsWhereActiveResourcesEnd)
{
    DspS dsp;
    dsp.registerWith({{&DspRegisterRec::toneDetectors, 2}});
    using K = CrDspResourceEnumC;
    CrDspResourceC* first = dsp.data.allocateResource(K::ToneDetector);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(0, first->getChannel());
    CrDspResourceC* second = dsp.data.allocateResource(K::ToneDetector);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(nullptr, dsp.data.allocateResource(K::ToneDetector));
    EXPECT_TRUE(dsp.data.deallocateResource(second));
    EXPECT_FALSE(dsp.data.deallocateResource(second)) << "not in use any more";
    dsp.data.disableResource(first);
    EXPECT_EQ(nullptr, dsp.data.allocateResource(K::ToneDetector))
        << "one in use, one active: the free one counts only when active";
    dsp.data.enableResource(first);
    EXPECT_EQ(second, dsp.data.allocateResource(K::ToneDetector));
    EXPECT_EQ(nullptr, dsp.data.allocateResource(K::DualToneDetector)) << "a kind without objects";
}

TEST(DspValues, VirtualSlotsAndConferenceChannelsStartFreshOnEveryBuild)
{
    DspS dsp;
    unsigned char number = 0;
    ASSERT_TRUE(dsp.data.allocateVirtualTs(number));
    EXPECT_EQ(2, number) << "slots 0 and 1 are taken when the data is built";
    for (unsigned char expected = 3; expected < 32; ++expected) {
        ASSERT_TRUE(dsp.data.allocateVirtualTs(number));
        EXPECT_EQ(expected, number);
    }
    EXPECT_FALSE(dsp.data.allocateVirtualTs(number));
    dsp.data.deallocateVirtualTs(7);
    dsp.data.deallocateVirtualTs(40);
    ASSERT_TRUE(dsp.data.allocateVirtualTs(number));
    EXPECT_EQ(7, number);

    dsp.registerWith({{&DspRegisterRec::partyMixers, 2}});
    ASSERT_TRUE(dsp.data.allocateConferenceChannel(number));
    EXPECT_EQ(0, number);
    ASSERT_TRUE(dsp.data.allocateConferenceChannel(number));
    EXPECT_EQ(1, number);
    EXPECT_FALSE(dsp.data.allocateConferenceChannel(number));

    // A new registration builds the objects again: the DSP's mixers start
    // from the fresh state, whatever the old ones held.
    dsp.data.removeResources();
    dsp.data.disableDsp();
    dsp.registerWith({{&DspRegisterRec::partyMixers, 3}});
    EXPECT_EQ(3, dsp.data.conferenceChannels());
    ASSERT_TRUE(dsp.data.allocateConferenceChannel(number));
    EXPECT_EQ(0, number);
    ASSERT_TRUE(dsp.data.allocateVirtualTs(number));
    EXPECT_EQ(2, number);
}

TEST(DspValues, RemovedResourcesInvalidateTheirHolders)
{
    DspS dsp;
    dsp.registerWith({{&DspRegisterRec::toneGenerators, 1}});
    CrDspResourceC* generator = dsp.data.allocateResource(CrDspResourceEnumC::ToneGenerator);
    ASSERT_NE(nullptr, generator);
    generator->invalidateResourceId();  // no holder yet: nothing happens
    CrDspResourceIdC holder;
    holder.setValue(generator);
    generator->setResourceId(holder);
    dsp.data.removeResources();
    EXPECT_FALSE(holder.isValid());
    EXPECT_EQ(0, dsp.data.getTotalResources());
}

}  // namespace
