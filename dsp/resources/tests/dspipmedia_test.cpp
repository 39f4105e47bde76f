// The RTP and T.38 channels on a DSP's data in the test's own thread: the
// command words the driver decodes for their set-ups, updates and releases,
// the SRTP key signal that goes before a set-up and the connects that must
// fail for want of a key, their creation caps, and their events.

#include "CrDspConInfo.h"
#include "CrDspRtpProcessingC.h"
#include "CrDspT38ProcessingC.h"

#include "support/dspDataTest.h"

#include <arpa/inet.h>
#include <cstdio>

namespace dspipmedia_test {

using K = CrDspResourceEnumC;

// Base64 of the bytes 0 to 29 and of 100 to 129.
const char sendKey[] = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwd";
const char receiveKey[] = "ZGVmZ2hpamtsbW5vcHFyc3R1dnd4eXp7fH1+f4CB";

std::string crypto(char const* suite, std::string const& key) { return std::string("crypto:1 ") + suite + " inline:" + key; }

const std::string suite32 = "AES_CM_128_HMAC_SHA1_32";
const std::string suite80 = "AES_CM_128_HMAC_SHA1_80";

// What a connect carries: slots as highway and slot, the media parameters
// the RTP kinds read.
struct MediaS {
    unsigned char outHighway = 1, outSlot = 10;
    unsigned char inHighway = 1, inSlot = 11;
    unsigned codec = ArMedCodecType::G711a;
    unsigned frame = 20;
    bool telEvents = true;
    unsigned short eventPayload = 0xFFFF;
    bool vad = false;
    bool passthrough = false;
    unsigned char rtpOption = 0;
    unsigned char tail = 1;
    unsigned short value = 0;
    std::string tx, rx;
};

CrDspIPMediaConInfoC recordOf(MediaS const& media)
{
    CrDspIPMediaConInfoC record;
    record.inputSlot = CrConTimeSlotC(media.inHighway, media.inSlot);
    record.outputSlot = CrConTimeSlotC(media.outHighway, media.outSlot);
    record.valueWord = media.value;
    record.mediaParameters.codecType = media.codec;
    record.mediaParameters.frameLength = media.frame;
    record.mediaParameters.auxiliary.telEventSupported = media.telEvents;
    record.mediaParameters.auxiliary.telEventPayloadType = media.eventPayload;
    record.mediaParameters.auxiliary.voiceActivityDetection = media.vad;
    record.mediaParameters.auxiliary.faxModemPassthrough = media.passthrough;
    snprintf(record.mediaParameters.txCryptoText, CrIPInformationC::cryptoTextSize, "%s", media.tx.c_str());
    snprintf(record.mediaParameters.rxCryptoText, CrIPInformationC::cryptoTextSize, "%s", media.rx.c_str());
    record.portReference = SmPortReferenceC(0x123);
    record.bChannel = 2;
    record.lecTailLength = media.tail;
    record.rtpOption = media.rtpOption;
    record.owner = CrDspEventOwnerS{0, 0x123, 2};
    return record;
}

std::vector<uint16_t> setUpWords(uint16_t w1, uint16_t w2, uint16_t media, uint16_t payload, uint16_t events)
{
    return {11, w1, w2, media, media, payload, events};
}

class DspIpMediaTest : public DspDataTest {
protected:
    void SetUp() override
    {
        DspDataTest::SetUp();
        DspReloadCodeRec load{};
        load.functionCounts[1] = 2;  // kind 7
        load.functionCounts[3] = 2;  // kind 8
        load.functionCounts[5] = 2;  // kind 24
        data_->updateDspResources(&load);
        registerWith({{44, 4}, {46, 2}});
        CrDspSetTracing(true);
    }

    // The commands and the 0x471A since the last call, every command
    // acknowledged.
    std::vector<DspPeerCommandS> sent()
    {
        acknowledgeAll();
        const std::vector<DspPeerCommandS> all = driver_.commands();
        std::vector<DspPeerCommandS> out(all.begin() + static_cast<long>(commandsSeen_), all.end());
        commandsSeen_ = all.size();
        return out;
    }
    std::vector<DspPeerEventS> keySignals() const
    {
        std::vector<DspPeerEventS> out;
        for (const DspPeerEventS& event : driver_.eventsOf("signal"))
            if (dsppeer__get<uint32_t>(event.bytes, 0) == 0x471A) out.push_back(event);
        return out;
    }
    // The monitor lines since the last call, once count more came.
    std::vector<std::string> linesSince(size_t& seen)
    {
        const std::vector<std::string> all = monitorLines();
        std::vector<std::string> out(all.begin() + static_cast<long>(seen), all.end());
        seen = all.size();
        return out;
    }
    bool traced(const std::string& line)
    {
        return driver_.waitFor([&] {
            for (const std::string& seen : monitorLines())
                if (seen == line) return true;
            return false;
        });
    }

    CrDspRtpProcessingC* rtp(K::Values kind = K::RtpG711)
    {
        auto* resource = allocate<CrDspRtpProcessingC>(*data_, kind);
        sent();
        return resource;
    }

    size_t commandsSeen_ = 0;
};

std::string padded(unsigned id)
{
    char text[8];
    snprintf(text, sizeof text, "%3u", id);
    return text;
}

TEST_F(DspIpMediaTest, RtpSetUpWordsFollowTheMediaParameters)
{
    struct CaseS {
        const char* name;
        MediaS media;
        std::vector<uint16_t> update;
        std::vector<uint16_t> setUp;
    };
    auto with = [](auto change) {
        MediaS media;
        change(media);
        return media;
    };
    const CaseS cases[] = {
        {"G.711 A-law, frame 20, telephone events 0xFFFF", MediaS{}, {0x2000, 0},
         setUpWords(0x2000 | 138, 0x2000 | 139, 0x2414, 8, 101)},
        {"suite 2", with([](MediaS& m) { m.tx = crypto(suite32.c_str(), sendKey), m.rx = crypto(suite32.c_str(), receiveKey); }),
         {0x2000, 0}, setUpWords(0x2000 | 138, 0x2000 | 139, 0x2414, 0x508, 101)},
        {"suite 1", with([](MediaS& m) { m.tx = crypto(suite80.c_str(), sendKey), m.rx = crypto(suite80.c_str(), receiveKey); }),
         {0x2000, 0}, setUpWords(0x2000 | 138, 0x2000 | 139, 0x2414, 0x908, 101)},
        {"highways 4 and 5", with([](MediaS& m) { m.outHighway = 4, m.inHighway = 5, m.outSlot = 3, m.inSlot = 7; }),
         {0x2000, 0}, setUpWords(4 * 128 + 3, 5 * 128 + 7, 0x2414, 8, 101)},
        {"G.711 u-law, VAD, no events, option 3, tail 2, passthrough",
         with([](MediaS& m) {
             m.codec = ArMedCodecType::G711u, m.vad = true, m.telEvents = false, m.rtpOption = 3, m.tail = 2;
             m.passthrough = true, m.value = 0x0011, m.frame = 30, m.eventPayload = 96;
         }),
         {0x4013, 0}, setUpWords(0x2000 | 138, 0x2000 | 139, 0xA000 | 30 | 0x80, 0, 96 | 0x180)},
        {"G.729, frame 10", with([](MediaS& m) { m.codec = ArMedCodecType::G729, m.frame = 10; }), {0x2000, 0},
         setUpWords(0x2000 | 138, 0x2000 | 139, 0x6000 | 10 | 0x400, 18, 101)},
        {"G.722", with([](MediaS& m) { m.codec = ArMedCodecType::G722; }), {0x2000, 0},
         setUpWords(0x2000 | 138, 0x2000 | 139, 20 | 0x400, 0, 101)},
    };
    for (const CaseS& c : cases) {
        SCOPED_TRACE(c.name);
        CrDspRtpProcessingC* channel = rtp();
        ASSERT_NE(nullptr, channel);
        CrDspIPMediaConInfoC record = recordOf(c.media);
        ASSERT_TRUE(channel->connect(&record));
        const std::vector<DspPeerCommandS> commands = sent();
        ASSERT_EQ(2u, commands.size());
        EXPECT_EQ(0x31, commands[0].opcode());
        EXPECT_EQ(c.update, commands[0].words);
        EXPECT_EQ(0x3F, commands[1].opcode());
        EXPECT_EQ(channel->getChannel(), commands[1].channel());
        EXPECT_EQ(c.setUp, commands[1].words);
        EXPECT_EQ(c.media.outHighway << 8 | c.media.outSlot, commands[1].entries[0]);
        EXPECT_EQ(channel->getId(), commands[1].resourceId);
        ASSERT_TRUE(data_->deallocateResource(channel));
        sent();
    }
}

TEST_F(DspIpMediaTest, TheKeySignalGoesDirectlyBeforeTheSetUpAndNoKeyIsTraced)
{
    CrDspRtpProcessingC* channel = rtp(K::RtpG711Srtp);
    MediaS media;
    media.tx = crypto(suite32.c_str(), sendKey);
    media.rx = crypto(suite32.c_str(), receiveKey);
    CrDspIPMediaConInfoC record = recordOf(media);
    size_t seen = 0;
    linesSince(seen);
    ASSERT_TRUE(channel->connect(&record));
    const std::vector<DspPeerCommandS> commands = sent();
    ASSERT_TRUE(driver_.waitFor([&] { return keySignals().size() == 1; }));
    const DspPeerEventS key = keySignals()[0];
    ASSERT_EQ(88u, key.bytes.size());
    EXPECT_EQ(0, key.bytes[8]);
    EXPECT_EQ(dspTestHandle, dsppeer__get<uint64_t>(key.bytes, 16));
    EXPECT_EQ(channel->getChannel(), dsppeer__get<uint16_t>(key.bytes, 24));
    for (unsigned i = 0; i < 30; ++i) {
        EXPECT_EQ(i, key.bytes[26 + i]);
        EXPECT_EQ(100 + i, key.bytes[56 + i]);
    }
    ASSERT_EQ(2u, commands.size());
    EXPECT_LE(key.at, commands[0].at) << "the key before the update and set-up";

    char line[120];
    snprintf(line, sizeof line, "ResId %3d, Secure RTP connection, Channel %2ld", channel->getId(),
             static_cast<long>(channel->getChannel()));
    ASSERT_TRUE(traced(line));
    ASSERT_TRUE(traced("ResId " + padded(channel->getId()) + ", Srtp auth tag length: 32"));
    for (const std::string& line : linesSince(seen)) {
        EXPECT_EQ(std::string::npos, line.find(sendKey)) << line;
        EXPECT_EQ(std::string::npos, line.find(receiveKey)) << line;
        EXPECT_EQ(std::string::npos, line.find("inline")) << line;
    }

    // A reconnect sends update and set-up, no keys again.
    ASSERT_TRUE(channel->reconnect());
    EXPECT_EQ(2u, sent().size());
    EXPECT_EQ(1u, keySignals().size());
}

TEST_F(DspIpMediaTest, ACryptoTextWithoutSuiteOrKeyFailsTheConnect)
{
    const std::string sendText = crypto(suite32.c_str(), sendKey);
    const std::string receiveText = crypto(suite32.c_str(), receiveKey);
    const char* encryption = "Wrong encryption key length";
    const char* decryption = "Wrong decryption key length";
    struct CaseS {
        const char* name;
        std::string tx, rx;
        bool connects;
        const char* warning;  // null: none
    } const cases[] = {
        {"no first text: plain RTP", "", receiveText, true, nullptr},
        {"no texts: plain RTP", "", "", true, nullptr},
        {"malformed second text", sendText, crypto(suite32.c_str(), "short"), false, decryption},
        {"no second text", sendText, "", false, decryption},
        {"second key of 29 bytes", sendText, crypto(suite32.c_str(), std::string(receiveKey).substr(0, 39) + "="),
         false, decryption},
        {"second text of an unknown suite", sendText, crypto("AES_256_CM_HMAC_SHA1_80", receiveKey), false, decryption},
        {"malformed first text", crypto(suite32.c_str(), "short"), receiveText, false, encryption},
        {"first text without crypto", std::string("inline:") + sendKey, receiveText, false, encryption},
        {"first key of 29 bytes", crypto(suite80.c_str(), std::string(sendKey).substr(0, 39) + "="), receiveText, false,
         encryption},
    };
    for (const CaseS& c : cases) {
        SCOPED_TRACE(c.name);
        CrDspRtpProcessingC* channel = rtp(K::RtpG711Srtp);
        ASSERT_NE(nullptr, channel);
        MediaS media;
        media.tx = c.tx;
        media.rx = c.rx;
        CrDspIPMediaConInfoC record = recordOf(media);
        const size_t keys = keySignals().size();
        EXPECT_EQ(c.connects, channel->connect(&record));
        EXPECT_EQ(c.connects, channel->getConnected());
        const std::vector<DspPeerCommandS> commands = sent();
        EXPECT_EQ(c.connects ? 2u : 0u, commands.size());
        if (c.connects) {
            EXPECT_EQ(8, commands[1].words[5]) << "plain RTP";
        }
        EXPECT_EQ(keys, keySignals().size()) << "no key signal";
        if (c.warning != nullptr) {
            char line[120];
            snprintf(line, sizeof line, "ResId %3d, Warning: %s, Channel %2ld", channel->getId(), c.warning,
                     static_cast<long>(channel->getChannel()));
            EXPECT_TRUE(traced(line)) << line;
        }
        ASSERT_TRUE(data_->deallocateResource(channel));
        sent();
    }
}

TEST_F(DspIpMediaTest, UpdatesSetTheValueWordAndTheDtmfSending)
{
    CrDspRtpProcessingC* channel = rtp();
    EXPECT_FALSE(channel->update(0x10, crDspToneEnum(5), CrDspRtpDtmfToTdm)) << "not connected";
    EXPECT_TRUE(sent().empty());
    MediaS media;
    media.tail = 2;
    CrDspIPMediaConInfoC record = recordOf(media);
    ASSERT_TRUE(channel->connect(&record));
    sent();
    struct StepS {
        unsigned tone;
        CrDspRtpDtmfDirEnum direction;
        std::vector<uint16_t> words;
    } const steps[] = {
        {5, CrDspRtpDtmfToTdm, {0x4010, 0x0085}},
        {62, CrDspRtpDtmfToTdm, {0x4010, 0x0000}},
        {3, CrDspRtpDtmfToNetwork, {0x4010, 0x8300}},
        {7, CrDspRtpDtmfToTdm, {0x4010, 0x8387}},
        {62, CrDspRtpDtmfToNetwork, {0x4010, 0x0087}},
        {4, CrDspRtpDtmfDirEnum(2), {0x4010, 0x0087}},
    };
    for (const StepS& step : steps) {
        SCOPED_TRACE(step.tone);
        ASSERT_TRUE(channel->update(0x10, crDspToneEnum(step.tone), step.direction));
        const std::vector<DspPeerCommandS> commands = sent();
        ASSERT_EQ(1u, commands.size());
        EXPECT_EQ(0x31, commands[0].opcode());
        EXPECT_EQ(step.words, commands[0].words);
    }
    EXPECT_EQ(0x4010, channel->getValueWord());

    // The release, with a tone still sent.
    ASSERT_TRUE(channel->disconnect());
    const std::vector<DspPeerCommandS> release = sent();
    ASSERT_EQ(1u, release.size());
    EXPECT_EQ(0x3A, release[0].opcode());
    EXPECT_EQ(std::vector<uint16_t>{11}, release[0].words);
    EXPECT_EQ(1 << 8 | 10, release[0].entries[0]);
    EXPECT_EQ(channel->getId(), release[0].resourceId);
    EXPECT_EQ(0, channel->getRtpDtmfCtrlWord());
    EXPECT_EQ(0x8000, channel->getValueWord());
    char line[120];
    snprintf(line, sizeof line, "ResId %3d, RTP Channel %2ld: myRtpDtmfCtrlWord != 0 when disconnecting",
             channel->getId(), static_cast<long>(channel->getChannel()));
    EXPECT_TRUE(traced(line));
    EXPECT_TRUE(channel->disconnect()) << "not connected";
    EXPECT_FALSE(channel->reconnect());
    EXPECT_TRUE(sent().empty());
}

TEST_F(DspIpMediaTest, T38SetUpWordsFollowTheT38Parameters)
{
    struct CaseS {
        unsigned short rate;
        ArMedT38FaxRateManagementEnu management;
        bool fillBitRemoval;
        ArMedT38FaxUdpECEnu correction;
        uint16_t word3, word5;
    } const cases[] = {
        {9600, ArMedT38TransferredTcf, true, ArMedT38UdpRedundancy, 5 | 0x40 | 0x80 | 0x8000, 180 | 0x400},
        {14400, ArMedT38LocalTcf, false, ArMedT38UdpFec, 7 | 0x8000, 180 | 0x2000},
        {2400, ArMedT38LocalTcf, false, ArMedT38UdpECNone, 0x8000, 180},
        {4800, ArMedT38FaxRateManagementEnu(2), false, ArMedT38UdpECNone, 1 | 0x8000, 180},
        {7200, ArMedT38TransferredTcf, false, ArMedT38UdpECNone, 4 | 0x40 | 0x8000, 180},
        {12000, ArMedT38LocalTcf, true, ArMedT38UdpECNone, 6 | 0x80 | 0x8000, 180},
        {1200, ArMedT38LocalTcf, false, ArMedT38UdpECNone, 7 | 0x8000, 180},
    };
    for (const CaseS& c : cases) {
        SCOPED_TRACE(c.rate);
        auto* channel = allocate<CrDspT38ProcessingC>(*data_, K::T38Processing);
        ASSERT_NE(nullptr, channel);
        sent();
        MediaS media;
        media.outHighway = 4;
        media.inHighway = 5;
        CrDspIPMediaConInfoC record = recordOf(media);
        ArMedT38ParameterS& t38 = record.mediaParameters.t38Parameters;
        t38.t38MaxBitRate = c.rate;
        t38.t38FaxRateManagement = c.management;
        t38.t38FaxFillBitRemoval = c.fillBitRemoval;
        t38.t38FaxUdpEC = c.correction;
        t38.t38FaxMaxBuffer = 180;
        t38.t38FaxMaxDatagram = 160;
        ASSERT_TRUE(channel->connect(&record));
        std::vector<DspPeerCommandS> commands = sent();
        ASSERT_EQ(1u, commands.size());
        EXPECT_EQ(0x3F, commands[0].opcode());
        const std::vector<uint16_t> words = {17, 0x2000 | (4 * 128 + 10), 0x2000 | (5 * 128 + 11), c.word3, 160, c.word5, 0};
        EXPECT_EQ(words, commands[0].words);
        EXPECT_EQ(4 << 8 | 10, commands[0].entries[0]);
        EXPECT_EQ(0x123, static_cast<unsigned short>(channel->getPortRef()));
        ASSERT_TRUE(data_->deallocateResource(channel));
        commands = sent();
        ASSERT_EQ(1u, commands.size());
        EXPECT_EQ(0x3A, commands[0].opcode());
        EXPECT_EQ(std::vector<uint16_t>{17}, commands[0].words);
        EXPECT_EQ(0xFFFF, commands[0].entries[0]) << "no time-slot entry";
        EXPECT_EQ(0, commands[0].resourceId);
        EXPECT_EQ(0, static_cast<unsigned short>(channel->getPortRef()));
    }
}

TEST_F(DspIpMediaTest, MonitorLinesOfConnectedChannels)
{
    CrDspRtpProcessingC* channel = rtp();
    MediaS media;
    media.value = 0x0123;
    CrDspIPMediaConInfoC record = recordOf(media);
    ASSERT_TRUE(channel->connect(&record));
    auto* t38 = allocate<CrDspT38ProcessingC>(*data_, K::T38Processing);
    CrDspIPMediaConInfoC t38Record = recordOf(MediaS{});
    ASSERT_TRUE(t38->connect(&t38Record));
    sent();
    channel->display();
    t38->display();
    const std::vector<std::string> expected = {
        "-----------------------------RTP Processing------------------------------------",
        "RTP Resource 1, Resource Id " + std::to_string(channel->getId()) + ", DspId 0, Dsp Channel 0",
        "Pcm In-H8M 1.011B Pcm Out-H8M 1.010B",
        "Param 0123",
        "-----------------------------T.38 Processing-----------------------------------",
        "RTP Resource 1, Resource Id " + std::to_string(t38->getId()) + ", DspId 0, Dsp Channel 0",
        "Pcm In-H8M 1.011B Pcm Out-H8M 1.010B",
    };
    // The connects' trace lines may still be on their way when the display
    // starts; this thread's lines come in order, so the display's are the last.
    const auto lastLines = [&] {
        const std::vector<std::string> all = monitorLines();
        return std::vector<std::string>(all.end() - std::min(all.size(), expected.size()), all.end());
    };
    driver_.waitFor([&] { return lastLines() == expected; });
    EXPECT_EQ(expected, lastLines());
}

TEST_F(DspDataTest, WantedRtpAndT38CountsAboveTheirCapsAreReportedAndCut)
{
    DspReloadCodeRec load{};
    load.functionCounts[1] = 12;
    load.functionCounts[5] = 4;
    data_->updateDspResources(&load);
    registerWith({{44, 12}, {46, 4}});
    ASSERT_TRUE(exchange_.waitForReport(20341, 2));
    std::vector<std::vector<uint32_t>> caps;
    for (const auto& report : exchange_.reports())
        if (report.code == 20341 && report.severity == 'W') caps.push_back({report.p1, report.p2, report.p3});
    EXPECT_EQ((std::vector<std::vector<uint32_t>>{{0, 10, 12}, {1, 3, 4}}), caps);
    EXPECT_EQ(10, data_->getPool(K::RtpG711).total);
    EXPECT_EQ(10, data_->getWanted(K::RtpG711));
    EXPECT_EQ(3, data_->getPool(K::T38Processing).total);
    EXPECT_EQ(0, data_->getPool(K::RtpG711Srtp).total) << "not wanted";
}

TEST_F(DspIpMediaTest, EventsReachTheOwnerTheNetworkManagerAndTheSwitchingCore)
{
    OselRecordingPeerC switching("crSwiContProc", {{0x6C3D, [](const OselBytes&) { return OselBytes{}; }}});
    ASSERT_TRUE(switching.start());
    const unsigned me = OsLibDeviceSynchFacadeC::getCurrentPid();
    // Kind 7 channel 0 stays free, its second one is in use without owner;
    // kind 8 channel 0 and channel 1 are in use with owners.
    auto connectWith = [&](K::Values kind, unsigned owner) {
        auto* channel = allocate<CrDspRtpProcessingC>(*data_, kind);
        CrDspIPMediaConInfoC record = recordOf(MediaS{});
        record.owner = CrDspEventOwnerS{owner, 0x11223344, 0x55667788};
        EXPECT_TRUE(channel->connect(&record));
        return channel;
    };
    auto* spare = allocate<CrDspRtpProcessingC>(*data_, K::RtpG711);
    auto* ownerless = connectWith(K::RtpG711, 0);
    ASSERT_TRUE(data_->deallocateResource(spare));
    auto* owned = connectWith(K::RtpG711Srtp, me);
    auto* second = connectWith(K::RtpG711Srtp, me);
    sent();
    ASSERT_EQ(1, ownerless->getChannel());
    ASSERT_EQ(0, owned->getChannel());
    ASSERT_EQ(1, second->getChannel());

    struct CaseS {
        unsigned channel;
        uint16_t data;
        unsigned short resourceId;
        uint32_t event;  // 0: nothing comes
    } const cases[] = {
        {0, 0x8304, owned->getId(), 0x203},
        {0, 0x0304, owned->getId(), 0x103},
        {1, 0x0A04, second->getId(), 0x10A},
        {5, 0x0304, 0, 0},
        {0, 0x0305, 0, 0},
    };
    for (const CaseS& c : cases) {
        SCOPED_TRACE(c.data);
        DspPeerBytes reply = dsppeer__reply(0, static_cast<uint16_t>(12 << 10 | c.channel << 4), c.data);
        auto* record = reinterpret_cast<DspReplyRec*>(reply.data());
        data_->receiveDspSignal(record);
        SigRec* event = OsLibDeviceSynchFacadeC::receiveSigTmo(c.event == 0 ? 300 : 5000, 0x474B);
        if (c.event == 0) {
            EXPECT_EQ(nullptr, event);
            if (event != nullptr) OsLibDeviceSynchFacadeC::freeBuf(&event);
            continue;
        }
        ASSERT_NE(nullptr, event);
        ASSERT_EQ(24u, OsLibDeviceSynchFacadeC::bufSize(&event));
        const OselBytes bytes(reinterpret_cast<uint8_t*>(event), reinterpret_cast<uint8_t*>(event) + 24);
        OsLibDeviceSynchFacadeC::freeBuf(&event);
        EXPECT_EQ(c.resourceId, ntohs(oseltest__field<uint16_t>(bytes, 8)));
        EXPECT_EQ(0x11223344u, ntohl(oseltest__field<uint32_t>(bytes, 12)));
        EXPECT_EQ(0x55667788u, ntohl(oseltest__field<uint32_t>(bytes, 16)));
        EXPECT_EQ(c.event, ntohl(oseltest__field<uint32_t>(bytes, 20)));
    }

    // T.38 on channel 1: 0x3114 to the network manager, 0x6C3D to the
    // switching core.
    allocate<CrDspT38ProcessingC>(*data_, K::T38Processing);
    auto* t38 = allocate<CrDspT38ProcessingC>(*data_, K::T38Processing);
    CrDspIPMediaConInfoC record = recordOf(MediaS{});
    ASSERT_TRUE(t38->connect(&record));
    sent();
    for (uint16_t data : {0x0008, 0x0009}) {
        DspPeerBytes reply = dsppeer__reply(0, static_cast<uint16_t>(12 << 10 | 1 << 4), data);
        auto* replyRecord = reinterpret_cast<DspReplyRec*>(reply.data());
        data_->receiveDspSignal(replyRecord);
    }
    ASSERT_TRUE(exchange_.waitFor("mrNwkManProc", 0x3114, 1));
    const ExsimBytes network = exchange_.received("mrNwkManProc", 0x3114)[0];
    EXPECT_EQ((ExsimBytes{0x14, 0x31, 0, 0, 0, 0, 0, 0, 0x01, 0x23, 0x00, 0x02}), network);
    ASSERT_TRUE(switching.waitFor(1));
    const OselBytes core = switching.received()[0];
    EXPECT_EQ((OselBytes{0x3D, 0x6C, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x23, 0, 0, 0, 0x02, 1, 0, 0, 0}), core);
}

}  // namespace
