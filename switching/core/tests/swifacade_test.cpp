// The switching request facade, called from the test's own thread as a
// process of the layer: the bytes of the records it sends to a recording
// stand-in for "crSwiContProc", its limits, and what it does without one.

#include "CrSwiAsynchFacadeC.h"

#include "support/oselLayerProcess.h"

#include "HeapStr.h"

#include <arpa/inet.h>

namespace swifacade_test {

struct FieldS {
    size_t offset;
    int width;  // 1, 2 or 4 bytes, network order
    uint32_t value;
};

struct OperationS {
    const char* what;
    std::function<bool()> call;
    uint32_t sigNo;
    size_t size;
    std::vector<FieldS> fields;
};

uint32_t fieldOf(const OselBytes& bytes, const FieldS& field)
{
    switch (field.width) {
        case 1: return bytes.at(field.offset);
        case 2: return ntohs(oseltest__field<uint16_t>(bytes, field.offset));
        default: return ntohl(oseltest__field<uint32_t>(bytes, field.offset));
    }
}

std::unique_ptr<OselRecordingPeerC> switching()
{
    std::vector<std::pair<uint32_t, OselRecordingPeerC::AnswerFn>> rules;
    for (uint32_t sigNo = 0x6C01; sigNo <= 0x6C53; ++sigNo) rules.push_back({sigNo, nullptr});
    for (uint32_t sigNo : {0x2B01u, 0x2B02u, 0xA800u, 0xA801u, 0xA802u, 0xA803u}) rules.push_back({sigNo, nullptr});
    return std::make_unique<OselRecordingPeerC>("crSwiContProc", rules);
}

class SwiFacade : public OselLayerProcessTest {};

TEST_F(SwiFacade, EachOperationWritesItsRecord)
{
    auto peer = switching();
    ASSERT_TRUE(peer->start());
    ArMedAuxiliary::Raw auxiliary;
    auxiliary.telEventPayloadType = 101;
    ArMedT38ParameterS t38;
    const std::string longText(200, 'c');
    const unsigned char packet[] = {1, 2, 3, 4, 5};
    const std::vector<OperationS> operations = {
        {"allocate", [] { return CrSwiAsynchFacadeC::sendAllocateSwitchObject(12, 3, SmPortInterfaceTypeC(22), SmCountryEnum(), "ab"); },
         0x6C01, 51, {{8, 1, 0}, {10, 2, 12}, {12, 1, 22}, {16, 4, 3}, {20, 1, 0}, {24, 4, 55}, {44, 1, 'a'}, {46, 1, 0}}},
        {"allocate without name", [] { return CrSwiAsynchFacadeC::sendAllocateSwitchObject(12, 3, SmPortInterfaceTypeC(1), SmCountryEnum(4), nullptr); },
         0x6C01, 48, {{12, 1, 1}, {24, 4, 4}, {44, 1, 0}}},
        {"allocate DECT", [] { return CrSwiAsynchFacadeC::sendAllocateDectSwitchObject(4094, 9, SmPortInterfaceTypeC(6), SmCountryEnum(), 77, static_cast<CrBChanInfoEnum>(5), 30, 2, nullptr); },
         0x6C01, 48, {{10, 2, 4094}, {28, 2, 77}, {32, 4, 5}, {36, 2, 30}, {40, 4, 2}}},
        {"share", [] { return CrSwiAsynchFacadeC::sendShareSwitchObject(12, 3); },
         0x6C02, 24, {{10, 2, 12}, {12, 4, 3}, {16, 2, 12}, {20, 4, 3}}},
        {"free", [] { return CrSwiAsynchFacadeC::sendFreeSwitchObject(12, 3); }, 0x6C03, 24, {{10, 2, 12}, {12, 4, 3}, {16, 2, 0}}},
        {"B-channel information", [] { return CrSwiAsynchFacadeC::sendSwiObjSetBChannelInfo(77, static_cast<CrBChanInfoEnum>(2), 12, 3, 13, 4); },
         0x6C04, 32, {{8, 1, 1}, {10, 2, 77}, {12, 4, 2}, {16, 2, 12}, {20, 4, 3}, {24, 2, 13}, {28, 4, 4}}},
        {"stop DECT sync", [] { return CrSwiAsynchFacadeC::sendStopDectSync(40); }, 0x6C03, 24, {{8, 1, 0}, {10, 2, 40}, {12, 4, 0}}},
        {"create two-way", [] { return CrSwiAsynchFacadeC::sendCreateTwoWayConnection(0x1234, 12, 3, 13, 4, 5, 6); },
         0x6C09, 56, {{12, 4, 0x1234}, {16, 4, 0x1234}, {20, 2, 12}, {24, 4, 3}, {28, 2, 13}, {32, 4, 4}, {44, 2, 5}, {46, 2, 6}}},
        {"remove from connection", [] { return CrSwiAsynchFacadeC::sendRemoveFromConnection(0x99, 12, 3); },
         0x6C0E, 56, {{8, 1, 1}, {16, 4, 0x99}, {20, 2, 12}}},
        {"start intrusion", [] { return CrSwiAsynchFacadeC::sendStartIntrusion(0x99, 12, 3, 13, 4, 7, true); },
         0x6C12, 56, {{42, 1, 1}, {44, 2, 7}, {46, 2, 0}}},
        {"start tone", [] { return CrSwiAsynchFacadeC::sendStartTone(12, 3, static_cast<CrToneEnum>(9), 2); },
         0x6C1A, 56, {{16, 4, 0}, {20, 2, 12}, {24, 4, 3}, {36, 4, 9}, {44, 2, 2}}},
        {"start mute", [] { return CrSwiAsynchFacadeC::sendStartMute(12, 3); }, 0x6C23, 16, {{8, 1, 1}, {10, 2, 12}, {12, 4, 3}}},
        {"start handsfree", [] { return CrSwiAsynchFacadeC::sendStartHandsfree(12, 3); }, 0x6C18, 16, {{8, 1, 0}, {10, 2, 12}}},
        {"allocate DTMF receiver", [] { return CrSwiAsynchFacadeC::sendAllocDtmfRec(12, true, 8); },
         0x6C1F, 28, {{8, 1, 1}, {10, 2, 12}, {12, 4, 2}, {16, 1, 1}, {20, 4, 8}}},
        {"transmit digit", [] { return CrSwiAsynchFacadeC::sendAnalogTransmitDtmfDigit(12, true, '7'); },
         0x6C22, 28, {{8, 1, 0}, {12, 4, 4}, {16, 1, 1}, {24, 1, '7'}}},
        {"dial-tone detector", [] { return CrSwiAsynchFacadeC::sendAllocDialToneDet(12, true, 0x1122, 0x33445566); },
         0x6C20, 20, {{8, 1, 1}, {12, 1, 1}, {14, 2, 0x1122}, {16, 4, 0x33445566}}},
        {"start DTMF receiver", [] { return CrSwiAsynchFacadeC::sendStartDtmfReceiver(12, 3, ArSigSwitchProcessDefault, true, false); },
         0x6C28, 28, {{8, 1, 0}, {16, 4, 2}, {20, 1, 1}, {21, 1, 0}}},
        {"peer IP details", [&] { return CrSwiAsynchFacadeC::sendUpdatePeerIPDetails(12, 3, 0xA, 5000, 13, 4, 0x7F000001, 6000, ArMedCodecType(ArMedCodecType::G729), ArMedFrameLength(ArMedFrameLength::Ms20), auxiliary, 0xB, t38, longText.c_str(), "p", ArMedDirectionSendOnly, true); },
         0x6C2A, 392, {{16, 4, 0xA}, {20, 2, 5000}, {22, 2, 13}, {24, 4, 4}, {28, 4, 0x7F000001}, {32, 2, 6000}, {36, 4, 3}, {40, 4, 20}, {46, 2, 101}, {76, 4, 0xB}, {82, 2, 14400}, {104, 1, 'c'}, {243, 1, 0}, {244, 1, 'p'}, {384, 4, 1}, {388, 1, 1}}},
        {"music-on-hold file", [] { return CrSwiAsynchFacadeC::sendMusicOnHoldFileName("moh.wav", ArNodeIdC(2)); },
         0x6C2C, 24, {{10, 2, 2}, {12, 1, 'm'}, {19, 1, 0}}},
        {"send FSK", [] { return CrSwiAsynchFacadeC::sendSendFSK(12, 3, true, false, 0x55, CrDspFskOnHook, true, "abc"); },
         0x6C30, 36, {{8, 1, 1}, {16, 1, 1}, {17, 1, 0}, {20, 4, 0x55}, {24, 4, 1}, {28, 1, 1}, {29, 1, 3}, {30, 1, 'a'}, {33, 1, 0}}},
        {"FSK packet", [&] { return CrSwiAsynchFacadeC::sendAnalogTerminalFskPacketStart(12, 3, true, false, 4, packet); },
         0x6C36, 24, {{8, 2, 12}, {12, 4, 3}, {16, 1, 1}, {18, 1, 4}, {19, 1, 1}, {22, 1, 4}}},
        {"congestion-tone detector", [] { return CrSwiAsynchFacadeC::sendAllocCongestionToneDet(12, 3, true, 9, false, 2); },
         0x6C3A, 28, {{8, 1, 1}, {20, 4, 9}, {24, 1, 0}, {25, 1, 1}}},
        {"QIRT7 connect", [] { return CrSwiAsynchFacadeC::sendConnectQIRT7Port(12, SmSlotIdC(5), CrConTimeSlotC(1, 20), CrConTimeSlotC(2, 30)); },
         0x6C41, 32, {{10, 2, 12}, {12, 1, 5}, {16, 1, 1}, {17, 1, 20}, {24, 1, 2}, {25, 1, 30}}},
        {"start call recording", [] { return CrSwiAsynchFacadeC::sendStartCallRecording(12, 3, "rec", ArMedCodecType(ArMedCodecType::G711a), 15, true, false, 0x777); },
         0x6C46, 40, {{12, 4, 0}, {16, 2, 12}, {20, 4, 3}, {24, 4, 1}, {28, 1, 15}, {29, 1, 1}, {32, 2, 0x777}, {34, 1, 'r'}, {37, 1, 0}}},
        {"start MF tone", [] { return CrSwiAsynchFacadeC::sendStartMfTone(12, 3, 0x4321, true); },
         0x6C49, 16, {{8, 2, 12}, {10, 2, 3}, {12, 2, 0x4321}, {14, 1, 1}}},
        {"stop MF receiver", [] { return CrSwiAsynchFacadeC::sendStopMfReceiver(12, 3); }, 0x6C4C, 12, {{8, 2, 12}, {10, 2, 3}}},
        {"stop DTMF digits", [] { return CrSwiAsynchFacadeC::sendStopDtmfDigits(12, 3); }, 0x2B02, 32, {{12, 2, 12}, {16, 4, 3}}},
        {"play file", [] { return CrSwiAsynchFacadeC::sendAudioPlayerPlayFileReq(12, 3, static_cast<ArPlayModeEnu>(2), 0x99, 3, "xyz", CrConCodecListG729); },
         0xA800, 39, {{8, 1, 1}, {10, 2, 12}, {12, 4, 3}, {16, 4, 0}, {20, 4, 2}, {24, 2, 0x99}, {26, 2, 3}, {28, 4, 2}, {32, 1, 'x'}, {34, 1, 'z'}}},
        {"record file", [] { return CrSwiAsynchFacadeC::sendAudioPlayerRecordFileReq(12, 3, ArMedCodecType(ArMedCodecType::G729), 2, "ab", CrConCodecListG711, static_cast<ArRecordModeEnu>(1)); },
         0xA801, 50, {{20, 4, 1}, {24, 4, 3}, {28, 1, 255}, {29, 1, 255}, {36, 2, 2}, {40, 4, 1}, {44, 1, 'a'}}},
    };
    for (const OperationS& op : operations) {
        const size_t before = peer->received().size();
        ASSERT_TRUE(op.call()) << op.what;
        ASSERT_TRUE(peer->waitFor(before + 1)) << op.what;
        const OselBytes sent = peer->received().back();
        EXPECT_EQ(oseltest__field<uint32_t>(sent, 0), op.sigNo) << op.what;
        EXPECT_EQ(sent.size(), op.size) << op.what;
        for (const FieldS& field : op.fields)
            EXPECT_EQ(fieldOf(sent, field), field.value) << op.what << " at " << field.offset;
    }
}

TEST_F(SwiFacade, TextsAndPacketsWithinTheirLimits)
{
    auto peer = switching();
    ASSERT_TRUE(peer->start());
    EXPECT_TRUE(CrSwiAsynchFacadeC::sendAddToneRhythms(0xFFFF, ArVntCountryUndef, std::string(254, 'r').c_str()));
    ASSERT_TRUE(peer->waitFor(1));
    EXPECT_EQ(peer->received().back().size(), 275u);
    EXPECT_EQ(fieldOf(peer->received().back(), {8, 2, 0}), 0xFFFFu);
    EXPECT_EQ(peer->received().back().at(16 + 254), 0);
    EXPECT_FALSE(CrSwiAsynchFacadeC::sendRemoveToneRhythms(0, ArVntCountryUndef, std::string(255, 'r').c_str()));
    const unsigned char packet[] = {1, 2, 3};
    EXPECT_FALSE(CrSwiAsynchFacadeC::sendAnalogTerminalFskPacketStart(12, 3, false, false, 3, packet));
    EXPECT_FALSE(CrSwiAsynchFacadeC::sendAnalogTerminalFskPacketStart(12, 3, false, false, 4, nullptr));
    EXPECT_FALSE(CrSwiAsynchFacadeC::sendSendFSK(12, 3, true, false, 0, CrDspFskOnHook, false, std::string(256, 'f').c_str()))
        << "its length travels in one byte";
    EXPECT_TRUE(CrSwiAsynchFacadeC::sendDtmfDigits(12, 3, HeapStr(""), true)) << "nothing to send";
    EXPECT_TRUE(CrSwiAsynchFacadeC::sendDtmfDigits(12, 3, HeapStr("12abcd*#"), true));
    ASSERT_TRUE(peer->waitFor(2));
    const OselBytes digits = peer->received().back();
    EXPECT_EQ(digits.size(), 32u + 8 + 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(digits.data()) + 28), "12ABCD*#");
    EXPECT_EQ(digits.at(20), 1);
    EXPECT_EQ(peer->received().size(), 2u) << "nothing of the refused ones went out";
}

TEST_F(SwiFacade, DectSynchronisationIsAnAllocationThenATone)
{
    auto peer = switching();
    ASSERT_TRUE(peer->start());
    ASSERT_TRUE(CrSwiAsynchFacadeC::sendStartDectSync(40, true));
    ASSERT_TRUE(peer->waitFor(2));
    const OselBytes alloc = peer->received().at(0);
    const OselBytes tone = peer->received().at(1);
    EXPECT_EQ(oseltest__field<uint32_t>(alloc, 0), 0x6C01u);
    EXPECT_EQ(alloc.size(), 48u);
    for (const FieldS& field : std::vector<FieldS>{{8, 1, 0}, {10, 2, 40}, {12, 1, 24}, {16, 4, 0}, {20, 1, 1}, {24, 4, 55}, {44, 1, 0}})
        EXPECT_EQ(fieldOf(alloc, field), field.value) << field.offset;
    EXPECT_EQ(oseltest__field<uint32_t>(tone, 0), 0x6C1Au);
    EXPECT_EQ(tone.size(), 56u);
    for (const FieldS& field : std::vector<FieldS>{{8, 1, 0}, {20, 2, 40}, {24, 4, 0}, {36, 4, 26}, {44, 2, 0}})
        EXPECT_EQ(fieldOf(tone, field), field.value) << field.offset;
    ASSERT_TRUE(CrSwiAsynchFacadeC::sendStartDectSync(40, false));
    ASSERT_TRUE(peer->waitFor(4));
    EXPECT_EQ(fieldOf(peer->received().at(3), {36, 4, 0}), 18u);
}

TEST_F(SwiFacade, WithoutTheSwitchingProcessNothingGoesOut)
{
    // The link handler hunts for 10 s before it gives up.
    EXPECT_FALSE(CrSwiAsynchFacadeC::sendStartDectSync(40, true));
    auto peer = switching();
    ASSERT_TRUE(peer->start());
    ASSERT_TRUE(CrSwiAsynchFacadeC::sendFreeSwitchObject(1, 1));
    ASSERT_TRUE(peer->waitFor(1));
    EXPECT_EQ(oseltest__field<uint32_t>(peer->received().at(0), 0), 0x6C03u) << "the refused request never came late";
}

}  // namespace
