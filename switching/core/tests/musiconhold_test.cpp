// Music on hold in the test's own thread, a process of the layer against a
// private kernel server: the music directory is a real one below the
// test's root, the system manager and the error process are peers, and a
// collector stands for the switching process "crSwiContProc", which gets
// the starts (0xA808) and stops (0xA809) of the audio player.

#include "support/oselLayerProcess.h"
#include "support/oselTestProgram.h"

#include "CrMgrMusicOnHoldC.h"
#include "CrSwiAsynchProxyC.h"
#include "exchangesim.h"

#include <arpa/inet.h>
#include <filesystem>
#include <gtest/gtest.h>

namespace musiconhold_test {

const std::string musicDirectory = "/home/orbalin/voice/music";
const uint32_t startSig = 0xA808;
const uint32_t stopSig = 0xA809;
const uint16_t audioPlayerPort = 0x0077;

class MusicOnHold : public OselLayerProcessTest {
protected:
    void SetUp() override
    {
        OselLayerProcessTest::SetUp();
        if (HasFatalFailure()) return;
        exchange_ = std::make_unique<ExchangeSimC>();
        ASSERT_TRUE(exchange_->start());
        switching_ = std::make_unique<OselRecordingPeerC>(
            "crSwiContProc",
            std::vector<std::pair<uint32_t, OselRecordingPeerC::AnswerFn>>{{startSig, nullptr}, {stopSig, nullptr}});
        ASSERT_TRUE(switching_->start());
        std::filesystem::create_directories(directory());
        own_ = CrSwiAsynchProxyC::getLocalNodeId();
    }

    void TearDown() override
    {
        switching_.reset();
        exchange_.reset();
        OselLayerProcessTest::TearDown();
    }

    std::string directory() const { return rooted(musicDirectory); }
    void deliver(const std::string& name, const std::string& content) const
    {
        oseltest__writeFile(directory() + "/" + name, content);
    }
    std::vector<std::string> files() const { return oseltest__entries(directory()); }
    static CrMgrMusicOnHoldC* music() { return CrMgrMusicOnHoldC::getInstance(); }

    // The starts and stops the switching process got since the last call,
    // once count of them came.
    std::vector<OselBytes> sent(size_t count)
    {
        EXPECT_TRUE(oseltest__eventually([&] { return switching_->received().size() >= taken_ + count; }));
        std::vector<OselBytes> got = switching_->received();
        got.erase(got.begin(), got.begin() + std::min(taken_, got.size()));
        taken_ += got.size();
        return got;
    }
    // Nothing more reached the switching process within a short while.
    bool nothingSent()
    {
        oseltest__eventually([] { return false; }, 300);
        return switching_->received().size() == taken_;
    }

    static void expectStart(const OselBytes& start, const std::string& file, uint8_t volume)
    {
        const std::string path = musicDirectory + "/" + file;
        ASSERT_EQ(oseltest__field<uint32_t>(start, 0), startSig);
        EXPECT_EQ(start.size(), path.size() + 1 + 24);
        EXPECT_EQ(start[8], 0u) << "not forwarded";
        EXPECT_EQ(ntohs(oseltest__field<uint16_t>(start, 10)), audioPlayerPort);
        EXPECT_EQ(ntohs(oseltest__field<uint16_t>(start, 12)), 40u) << "channel";
        EXPECT_EQ(start[14], 0u) << "highway";
        EXPECT_EQ(start[15], 2u) << "slot";
        EXPECT_EQ(start[16], volume);
        EXPECT_EQ(ntohs(oseltest__field<uint16_t>(start, 18)), 1u) << "one file";
        EXPECT_EQ(ntohs(oseltest__field<uint16_t>(start, 20)), path.size() + 1);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(start.data()) + 22), path);
    }

    static void expectStop(const OselBytes& stop)
    {
        ASSERT_EQ(oseltest__field<uint32_t>(stop, 0), stopSig);
        EXPECT_EQ(stop.size(), 16u);
        EXPECT_EQ(ntohs(oseltest__field<uint16_t>(stop, 10)), audioPlayerPort);
        EXPECT_EQ(ntohl(oseltest__field<uint32_t>(stop, 12)), 40u);
    }

    std::vector<uint16_t> reportCodes() const
    {
        std::vector<uint16_t> codes;
        for (const auto& report : exchange_->reports()) codes.push_back(report.code);
        return codes;
    }

    std::unique_ptr<ExchangeSimC> exchange_;
    std::unique_ptr<OselRecordingPeerC> switching_;
    ArNodeIdC own_;
    size_t taken_ = 0;
};

using Files = std::vector<std::string>;

TEST_F(MusicOnHold, TheFirstUserStartsTheTakenOverFileAndTheLastStopsIt)
{
    ASSERT_TRUE(music()->setMohSettings(own_, CrMusicSourceC(2), CrMusicVolumeC(9)));
    deliver("moh.wav", "first");
    ASSERT_TRUE(music()->play(0, 0));
    EXPECT_EQ(files(), (Files{"used.moh.wav"}));
    EXPECT_EQ(oseltest__readFile(directory() + "/used.moh.wav"), "first");
    std::vector<OselBytes> got = sent(1);
    ASSERT_EQ(got.size(), 1u);
    expectStart(got[0], "used.moh.wav", 9);

    ASSERT_TRUE(music()->play(0, 0));
    ASSERT_TRUE(music()->stop(0, 0));
    EXPECT_TRUE(nothingSent()) << "one user still hears the music";
    ASSERT_TRUE(music()->stop(0, 0));
    got = sent(1);
    ASSERT_EQ(got.size(), 1u);
    expectStop(got[0]);

    // A newly delivered file replaces the one in use at the next first start.
    deliver("moh.wav", "second");
    ASSERT_TRUE(music()->play(0, 0));
    EXPECT_EQ(files(), (Files{"used.moh.wav"}));
    EXPECT_EQ(oseltest__readFile(directory() + "/used.moh.wav"), "second");
    got = sent(1);
    ASSERT_EQ(got.size(), 1u);
    expectStart(got[0], "used.moh.wav", 9);
    EXPECT_TRUE(reportCodes().empty());
}

TEST_F(MusicOnHold, OnlyAFileInUseAtStartIsNotFound)
{
    deliver("used.moh.wav", "music");
    EXPECT_FALSE(music()->play(0, 0));
    ASSERT_TRUE(exchange_->waitForReport(20303));
    EXPECT_EQ(exchange_->reports().at(0).severity, 'E');
    EXPECT_TRUE(nothingSent());
    EXPECT_EQ(files(), (Files{"used.moh.wav"}));
}

TEST_F(MusicOnHold, TheFileNameKeepsItsLastPartAndTheNameBeforeItIsTheUsedOne)
{
    struct StepS {
        const char* name;      // set before the start; null: none
        const char* delivered; // written before the start; null: none
        Files after;
        const char* played;
    };
    const std::vector<StepS> steps = {
        {"/tmp/x.wav", "x.wav", {"used.x.wav"}, "used.x.wav"},
        // No y.wav yet: the file in use stays x.wav's.
        {"y.wav", nullptr, {"used.x.wav"}, "used.x.wav"},
        {nullptr, "y.wav", {"used.y.wav"}, "used.y.wav"},
    };
    for (const StepS& step : steps) {
        SCOPED_TRACE(step.played);
        if (step.name != nullptr) {
            ASSERT_TRUE(music()->setMusicFileName(own_, step.name));
        }
        if (step.delivered != nullptr) deliver(step.delivered, step.delivered);
        ASSERT_TRUE(music()->play(0, 0));
        EXPECT_EQ(files(), step.after);
        const std::vector<OselBytes> got = sent(1);
        ASSERT_EQ(got.size(), 1u);
        expectStart(got[0], step.played, 0);
        ASSERT_TRUE(music()->stop(0, 0));
        sent(1);
    }
    EXPECT_EQ(oseltest__readFile(directory() + "/used.y.wav"), "y.wav");
    EXPECT_TRUE(reportCodes().empty());
}

TEST_F(MusicOnHold, ANameWithoutAFileAfterItsLastSlashChangesNothing)
{
    // What such a name could reach if it were taken: the directory itself
    // and its parent.
    oseltest__writeFile(rooted("/home/orbalin/voice/keep"), "kept");
    for (const char* name : {"..", ".", "dir/", "/tmp/..", ""}) {
        SCOPED_TRACE(name);
        deliver("moh.wav", name);
        ASSERT_TRUE(music()->setMusicFileName(own_, name));
        ASSERT_TRUE(music()->play(0, 0));
        EXPECT_EQ(files(), (Files{"used.moh.wav"}));
        EXPECT_EQ(oseltest__readFile(directory() + "/used.moh.wav"), name);
        const std::vector<OselBytes> got = sent(1);
        ASSERT_EQ(got.size(), 1u);
        expectStart(got[0], "used.moh.wav", 0);
        ASSERT_TRUE(music()->stop(0, 0));
        sent(1);
    }
    EXPECT_EQ(oseltest__readFile(rooted("/home/orbalin/voice/keep")), "kept");
    EXPECT_TRUE(reportCodes().empty());
}

TEST_F(MusicOnHold, OwnNodeSettingsAreKeptAndTheVolumeGoesToTheHardware)
{
    struct CaseS {
        uint8_t source;
        uint8_t volume;
        bool ipPhones;
    };
    for (const CaseS& c : std::vector<CaseS>{{2, 7, false}, {0, 200, true}, {4, 0, false}}) {
        SCOPED_TRACE(int(c.volume));
        const size_t before = exchange_->received("hdCmpMainProc", 0xDE00).size();
        ASSERT_TRUE(music()->setMohSettings(own_, CrMusicSourceC(c.source), CrMusicVolumeC(c.volume)));
        ASSERT_TRUE(music()->setMohForIPPhones(own_, c.ipPhones));
        CrMusicSourceC source;
        CrMusicVolumeC volume(1);
        music()->getMohSettings(own_, source, volume);
        EXPECT_EQ(static_cast<unsigned char>(source), c.source);
        EXPECT_EQ(static_cast<unsigned char>(volume), c.volume);
        EXPECT_EQ(music()->getMohForIPPhones(), c.ipPhones);
        ASSERT_TRUE(exchange_->waitFor("hdCmpMainProc", 0xDE00, before + 1));
        const OselBytes call = exchange_->received("hdCmpMainProc", 0xDE00).at(before);
        EXPECT_EQ(oseltest__field<uint32_t>(call, 8), 0u) << "port service";
        EXPECT_EQ(call[12], 0u) << "no answer wanted";
        EXPECT_EQ(oseltest__field<uint64_t>(call, 24), 48u) << "music volume";
        EXPECT_EQ(oseltest__field<uint64_t>(call, 32), c.volume);
    }
}

}  // namespace
