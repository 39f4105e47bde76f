// The DSP monitor's and the hardware side's maintenance requests to the
// real DSP manager: DSP and resource lists, memory read and write through
// the driver peer, direct read, reset, DECT homologation switches and the
// resource counts. Answers to the monitor reach the exchange's
// "crDspMonProc", through the test program's stand-in where they go by
// the monitor's process id.

#include "support/dspManagerTest.h"
#include "testwait.h"

#include "program/dspMonStandIn.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <sstream>
#include <sys/wait.h>
#include <thread>

namespace dspmaintenance_test {

const uint32_t monitorStart = 0x471D;
const uint32_t dspCount = 0x471E;
const uint32_t dspInfo = 0x471F;
const uint32_t resourceList = 0x4725;
const uint32_t resources = 0x4726;
const uint32_t memoryRead = 0x4728;
const uint32_t memoryWrite = 0x4729;
const uint32_t dspResetReq = 0x472A;
const uint32_t homologation = 0x472D;
const uint32_t homologationAnswer = 0x472E;
const uint32_t countRequest = 0x4739;
const uint32_t countAnswer = 0x473A;
const uint32_t directRead = 0x474D;

DspPeerBytes rwRequest(uint32_t sigNo, uint8_t dsp, uint32_t address, uint32_t kind, std::vector<uint16_t> words,
                       uint16_t count)
{
    DspPeerBytes bytes = dsppeer__signal(sigNo, 28 + 2 * words.size());
    bytes[8] = dsp;
    dsppeer__put(bytes, 12, address);
    dsppeer__put(bytes, 16, kind);
    dsppeer__put(bytes, 22, count);
    for (size_t i = 0; i < words.size(); ++i) dsppeer__put(bytes, 24 + 2 * i, words[i]);
    return bytes;
}

DspPeerBytes readRequest(uint8_t dsp, uint32_t address, uint16_t count, uint32_t kind = 0)
{
    return rwRequest(memoryRead, dsp, address, kind, {}, count);
}

DspPeerBytes writeRequest(uint8_t dsp, uint32_t address, std::vector<uint16_t> words)
{
    const auto count = static_cast<uint16_t>(words.size());
    return rwRequest(memoryWrite, dsp, address, 0, std::move(words), count);
}

// The memory commands (opcode 6) among commands.
std::vector<DspPeerCommandS> memoryCommands(const std::vector<DspPeerCommandS>& commands)
{
    std::vector<DspPeerCommandS> out;
    for (const DspPeerCommandS& command : commands)
        if (command.opcode() == 6) out.push_back(command);
    return out;
}

struct ChunkS {
    uint32_t address;
    uint16_t words;
};

class DspMaintenanceTest : public DspManagerTest {
protected:
    std::vector<ExsimBytes> monitor(uint32_t sigNo) const { return board_->exchange().received("crDspMonProc", sigNo); }
    bool waitMonitor(uint32_t sigNo, size_t count, int limitMs = testwait__patienceMs) const
    {
        return board_->exchange().waitFor("crDspMonProc", sigNo, count, limitMs);
    }
    // Waits for the answers of a memory read as long as the manager goes on
    // reading: it makes a round trip to the DSP per word, and ten thousand of
    // them under a sanitizer on a loaded machine may take well over a
    // minute, so the limit runs anew with each command the DSP gets.
    bool waitMonitorWhileReading(uint32_t sigNo, size_t count, int stillMs = 30000) const
    {
        for (size_t commands = board_->dsps().commandCount(); !waitMonitor(sigNo, count, stillMs);) {
            const size_t now = board_->dsps().commandCount();
            if (now == commands) return false;
            commands = now;
        }
        return true;
    }
    // The DSP id, kind, active and in-use flags the stand-in reads through
    // the addresses of a resource list, one "dsp.kind.active.inUse" each.
    std::vector<std::string> readThrough(const ExsimBytes& list)
    {
        ExsimBytes request = list;
        dsppeer__put(request, 0, dspMonStandIn::readResourcesSig);
        board_->send(board_->spid("dspMonStandIn"), request);
        const ExsimBytes answer = board_->receive(dspMonStandIn::resourcesReadSig);
        std::istringstream words(answer.size() > 4 ? std::string(reinterpret_cast<const char*>(answer.data()) + 4) : "");
        std::vector<std::string> out;
        for (std::string word; words >> word;) out.push_back(word);
        return out;
    }
};

TEST_F(DspMaintenanceTest, TheDspListAnswersTheCountThenOneInfoPerDsp)
{
    boot();
    board_->send(manager_, dsppeer__signal(monitorStart, 8));
    const ExsimBytes count = board_->receive(dspCount);
    ASSERT_EQ(12u, count.size());
    EXPECT_EQ(3, count[8]);
    for (uint8_t index = 0; index < 3; ++index) {
        const ExsimBytes info = board_->receive(dspInfo);
        ASSERT_EQ(32u, info.size()) << int(index);
        EXPECT_EQ(index, info[8]);
        // Type, location and the versions of the peer's registration.
        EXPECT_EQ(index == 0 ? 0u : 1u, dsppeer__get<uint32_t>(info, 12));
        EXPECT_EQ(std::vector<uint32_t>({0, 1, 3})[index], dsppeer__get<uint32_t>(info, 16));
        EXPECT_EQ(3, info[20]);
        EXPECT_EQ(5, info[22]);
        EXPECT_EQ(1, info[24]);
        EXPECT_EQ(2, info[25]);
    }
}

TEST(DspMaintenanceNoDsp, TheDspListOfAManagerWithoutDspsIsTheCountZeroAlone)
{
    DspBoardC board({});
    ASSERT_TRUE(board.start("dspmantestprogram")) << board.out();
    ASSERT_FALSE(board.startUp("crDspManProc").empty());
    const uint32_t manager = board.spid("crDspManProc");
    board.send(manager, dsppeer__signal(monitorStart, 8));
    const ExsimBytes count = board.receive(dspCount);
    ASSERT_EQ(12u, count.size());
    EXPECT_EQ(0, count[8]);
    EXPECT_TRUE(board.receive(dspInfo, 500).empty());
}

TEST_F(DspMaintenanceTest, MemoryReadsComeInChunksOf8192WordsFromTheAddressOrTheDpiBuffer)
{
    struct CaseS {
        const char* name;
        uint32_t address;
        uint16_t count;
        uint32_t kind;
        std::vector<ChunkS> chunks;
    };
    const CaseS cases[] = {
        {"plain", 0x12340, 10000, 0, {{0x12340, 8192}, {0x12340 + 8192, 1808}}},
        {"DPI input", 0x777, 3, 1, {{0x2000, 12}}},
        {"DPI output", 0x777, 3, 2, {{0x3000, 10}}},
        {"one word", 0xFFFF0001, 1, 0, {{0xFFFF0001, 1}}},
    };
    boot();
    for (const CaseS& c : cases) {
        const size_t before = monitor(memoryRead).size();
        const size_t commandsBefore = memoryCommands(board_->dsps().commandsOf(1)).size();
        board_->send(manager_, readRequest(1, c.address, c.count, c.kind));
        ASSERT_TRUE(waitMonitorWhileReading(memoryRead, before + c.chunks.size())) << c.name;
        const std::vector<ExsimBytes> answers = monitor(memoryRead);
        for (size_t i = 0; i < c.chunks.size(); ++i) {
            const ExsimBytes& answer = answers[before + i];
            const ChunkS& chunk = c.chunks[i];
            ASSERT_EQ(28u + 2 * chunk.words, answer.size()) << c.name << " chunk " << i;
            EXPECT_EQ(1, answer[8]) << c.name;
            EXPECT_EQ(chunk.address, dsppeer__get<uint32_t>(answer, 12)) << c.name;
            EXPECT_EQ(c.kind, dsppeer__get<uint32_t>(answer, 16)) << c.name;
            EXPECT_EQ(1, answer[20]) << c.name;
            EXPECT_EQ(chunk.words, dsppeer__get<uint16_t>(answer, 22)) << c.name;
            for (uint16_t w = 0; w < chunk.words; w += 997)
                EXPECT_EQ(dsppeer__unwrittenWord(chunk.address + w), dsppeer__get<uint16_t>(answer, 24 + 2 * w))
                    << c.name << " word " << w;
            EXPECT_EQ(dsppeer__unwrittenWord(chunk.address + chunk.words - 1),
                      dsppeer__get<uint16_t>(answer, 24 + 2 * (chunk.words - 1)))
                << c.name;
        }
        EXPECT_EQ(before + c.chunks.size(), monitor(memoryRead).size()) << c.name;
        const std::vector<DspPeerCommandS> commands = memoryCommands(board_->dsps().commandsOf(1));
        const DspPeerCommandS& first = commands.at(commandsBefore);
        EXPECT_EQ(0x1804, first.header) << c.name;
        EXPECT_EQ(4, first.wordCount) << c.name;
        const uint32_t start = c.chunks[0].address;
        EXPECT_EQ(std::vector<uint16_t>({0, 1, uint16_t(start >> 16), uint16_t(start)}), first.words) << c.name;
        EXPECT_EQ(dsp1, first.device) << c.name;
    }
}

TEST_F(DspMaintenanceTest, MemoryWritesGoInGroupsOfFourWordsAndReadBack)
{
    struct CaseS {
        std::vector<uint16_t> words;
        std::vector<uint16_t> headers;
    };
    const CaseS cases[] = {
        {{1, 2, 3, 4, 5, 6}, {0x1808, 0x1806}},
        {{0xBEEF}, {0x1805}},
        {{9, 8, 7, 6, 5, 4, 3, 2}, {0x1808, 0x1808}},
    };
    boot();
    uint32_t address = 0x400;
    for (const CaseS& c : cases) {
        const size_t before = monitor(memoryWrite).size();
        const size_t commandsBefore = memoryCommands(board_->dsps().commandsOf(0)).size();
        board_->send(manager_, writeRequest(0, address, c.words));
        ASSERT_TRUE(waitMonitor(memoryWrite, before + 1));
        const ExsimBytes answer = monitor(memoryWrite)[before];
        ASSERT_EQ(28u, answer.size());
        EXPECT_EQ(1, answer[20]);
        EXPECT_EQ(address, dsppeer__get<uint32_t>(answer, 12));
        EXPECT_EQ(c.words.size(), dsppeer__get<uint16_t>(answer, 22));
        const std::vector<DspPeerCommandS> all = memoryCommands(board_->dsps().commandsOf(0));
        ASSERT_EQ(commandsBefore + c.headers.size(), all.size());
        for (size_t i = 0; i < c.headers.size(); ++i) {
            const DspPeerCommandS& command = all[commandsBefore + i];
            EXPECT_EQ(c.headers[i], command.header);
            EXPECT_EQ(c.headers[i] & 15, command.wordCount);
            const uint16_t n = uint16_t(command.wordCount - 4);
            const uint32_t at = address + 4 * static_cast<uint32_t>(i);
            EXPECT_EQ(std::vector<uint16_t>({1, n, uint16_t(at >> 16), uint16_t(at)}),
                      std::vector<uint16_t>(command.words.begin(), command.words.begin() + 4));
        }
        for (size_t i = 0; i < c.words.size(); ++i) EXPECT_EQ(c.words[i], board_->dsps().memoryWord(0, address + i));
        const size_t reads = monitor(memoryRead).size();
        board_->send(manager_, readRequest(0, address, static_cast<uint16_t>(c.words.size())));
        ASSERT_TRUE(waitMonitor(memoryRead, reads + 1));
        const ExsimBytes read = monitor(memoryRead).back();
        for (size_t i = 0; i < c.words.size(); ++i) EXPECT_EQ(c.words[i], dsppeer__get<uint16_t>(read, 24 + 2 * i));
        address += 0x100;
    }
}

TEST_F(DspMaintenanceTest, AFailedMemoryCommandClearsSuccessAReadGoesOnAWriteStops)
{
    boot();
    board_->dsps().setMemoryFault(0, 0x502);
    // A read: the chunk stops at the failed word, the words after it stay 0.
    board_->send(manager_, readRequest(0, 0x500, 5));
    ASSERT_TRUE(waitMonitor(memoryRead, 1));
    const ExsimBytes read = monitor(memoryRead)[0];
    EXPECT_EQ(0, read[20]);
    EXPECT_EQ(dsppeer__unwrittenWord(0x501), dsppeer__get<uint16_t>(read, 26));
    EXPECT_EQ(0, dsppeer__get<uint16_t>(read, 28));
    EXPECT_EQ(0, dsppeer__get<uint16_t>(read, 32));
    // A write: the group with the failed word ends the writing.
    const size_t before = memoryCommands(board_->dsps().commandsOf(0)).size();
    board_->send(manager_, writeRequest(0, 0x4FF, {1, 2, 3, 4, 5, 6, 7, 8, 9}));
    ASSERT_TRUE(waitMonitor(memoryWrite, 1));
    EXPECT_EQ(0, monitor(memoryWrite)[0][20]);
    EXPECT_EQ(before + 1, memoryCommands(board_->dsps().commandsOf(0)).size());
    EXPECT_EQ(dsppeer__unwrittenWord(0x4FF), board_->dsps().memoryWord(0, 0x4FF));
}

TEST_F(DspMaintenanceTest, RequestsNamingNoUsableDspOrTooFewWordsDoNothing)
{
    struct CaseS {
        const char* name;
        DspPeerBytes request;
        const char* ramlog;
    };
    DspPeerBytes shortWrite = writeRequest(0, 0x10, {1, 2, 3});
    dsppeer__put<uint16_t>(shortWrite, 22, 40);
    DspPeerBytes direct = dsppeer__signal(directRead, 36);
    direct[8] = 9;
    DspPeerBytes reset = dsppeer__signal(dspResetReq, 32);
    reset[8] = 3;
    const CaseS cases[] = {
        {"read", readRequest(5, 0x10, 2), "0x4728 names DSP 5 of 3"},
        {"write", writeRequest(200, 0x10, {1}), "0x4729 names DSP 200 of 3"},
        {"write count", shortWrite, "0x4729 of 34 bytes is too short"},
        {"direct read", direct, "0x474D names DSP 9 of 3"},
        {"reset", reset, "0x4706 names DSP 3 of 3"},
    };
    boot();
    const size_t commands = board_->dsps().commands().size();
    for (const CaseS& c : cases) {
        board_->send(manager_, c.request);
        EXPECT_TRUE(board_->waitForRamlog(c.ramlog)) << c.name << "\n" << board_->ramlog();
    }
    // The manager still serves, and nothing reached the DSPs or the monitor.
    board_->send(manager_, dsppeer__signal(monitorStart, 8));
    EXPECT_EQ(3, board_->receive(dspCount).at(8));
    EXPECT_EQ(commands, board_->dsps().commands().size());
    EXPECT_TRUE(monitor(memoryRead).empty());
    EXPECT_TRUE(monitor(memoryWrite).empty());
    EXPECT_TRUE(board_->dsps().eventsOf("reset").empty());
}

// DSPs 0 and 1 acknowledge late, so commands wait in their queues.
class DspLateAcknowledgeTest : public DspMaintenanceTest {
protected:
    void SetUp() override
    {
        std::vector<DspPeerDspS> dsps = dspmantest__threeDsps();
        dsps[0].ackDelayMs = 25;
        dsps[1].ackDelayMs = 25;
        start(dsps);
    }
};

TEST_F(DspLateAcknowledgeTest, AReadLeavesTheCommandQueuesOfEveryDspMoving)
{
    boot();
    settle();
    for (const char* line : {"dspCpuTest 0", "dspCpuTest 0", "dspCpuTest 0", "dspCpuTest 1", "dspCpuTest 1", "dspCpuTest 1"})
        ASSERT_EQ(0u, client(line).rfind("ok", 0)) << line;
    board_->send(manager_, readRequest(0, 0x100, 3000));
    ASSERT_TRUE(waitMonitor(memoryRead, 1, 60000));
    const auto answered = board_->exchange().receivedAt("crDspMonProc", memoryRead)[0];
    const ExsimBytes answer = monitor(memoryRead)[0];
    EXPECT_EQ(1, answer[20]);
    EXPECT_EQ(dsppeer__unwrittenWord(0x100 + 2999), dsppeer__get<uint16_t>(answer, 24 + 2 * 2999));
    for (uint8_t dsp : {0, 1}) {
        std::vector<DspPeerCommandS> cpuTests;
        for (const DspPeerCommandS& command : board_->dsps().commandsOf(dsp))
            if (command.opcode() == 1) cpuTests.push_back(command);
        ASSERT_EQ(3u, cpuTests.size()) << int(dsp);
        EXPECT_LT(cpuTests[2].at, answered) << "the third CPU test of DSP " << int(dsp) << " went out during the read";
    }
}

TEST_F(DspMaintenanceTest, ADirectReadGoesToTheDriverWithSlotDeviceAndProcess)
{
    boot();
    DspPeerBytes direct = dsppeer__signal(directRead, 36);
    direct[8] = 1;
    dsppeer__put<uint32_t>(direct, 24, 0xABCDE);
    dsppeer__put<uint16_t>(direct, 28, 77);
    board_->send(manager_, direct);
    DspDriverPeerC& dsps = board_->dsps();
    auto forwarded = [&] {
        for (const DspPeerEventS& event : dsps.eventsOf("signal"))
            if (dsppeer__get<uint32_t>(event.bytes, 0) == directRead) return event.bytes;
        return DspPeerBytes{};
    };
    ASSERT_TRUE(dsps.waitFor([&] { return !forwarded().empty(); }));
    const DspPeerBytes copy = forwarded();
    ASSERT_EQ(36u, copy.size());
    EXPECT_EQ(1, copy[8]);
    EXPECT_EQ(1, copy[9]);
    EXPECT_EQ(dsp1, dsppeer__get<uint64_t>(copy, 16));
    EXPECT_EQ(0xABCDEu, dsppeer__get<uint32_t>(copy, 24));
    EXPECT_EQ(77, dsppeer__get<uint16_t>(copy, 28));
    EXPECT_EQ(34u, dsppeer__get<uint32_t>(copy, 32));
}

TEST_F(DspMaintenanceTest, AResetRequestResetsThatDspWhichRegistersAgain)
{
    boot();
    DspPeerBytes reset = dsppeer__signal(dspResetReq, 32);
    reset[8] = 2;
    const size_t registrations = board_->dsps().eventsOf("register").size();
    board_->send(manager_, reset);
    ASSERT_TRUE(board_->dsps().waitFor([&] { return !board_->dsps().eventsOf("reset").empty(); }));
    const DspPeerEventS event = board_->dsps().eventsOf("reset")[0];
    EXPECT_EQ(2, event.dsp);
    EXPECT_EQ(3, event.bytes.at(9));
    EXPECT_TRUE(board_->dsps().waitFor([&] { return board_->dsps().eventsOf("register").size() > registrations; }));
}

TEST_F(DspMaintenanceTest, TheResourceListNamesObjectsTheMonitorCanReadAlsoAfterAReRegistration)
{
    boot();
    board_->send(manager_, dsppeer__signal(resourceList, 8));
    ASSERT_TRUE(waitMonitor(resources, 1));
    const ExsimBytes list = monitor(resources)[0];
    ASSERT_GE(list.size(), 16u);
    EXPECT_EQ(3, list[8]);
    const uint16_t total = dsppeer__get<uint16_t>(list, 10);
    EXPECT_EQ(8u * (total + 3), list.size());
    const std::vector<std::string> before = readThrough(list);
    ASSERT_EQ(total, before.size());
    // DSP after DSP; the tone bank's nineteen generators of DSP 0 in use,
    // the objects of the last DSP active and free.
    size_t toneBank = 0;
    int lastDsp = 0;
    for (const std::string& one : before) {
        const int dsp = std::stoi(one);
        EXPECT_GE(dsp, lastDsp);
        lastDsp = dsp;
        if (one == "0.3.1.1") ++toneBank;
    }
    EXPECT_EQ(19u, toneBank);
    ASSERT_GT(lastDsp, 0);
    size_t ofLast = 0;
    for (const std::string& one : before)
        if (std::stoi(one) == lastDsp) {
            ++ofLast;
            EXPECT_EQ(".1.0", one.substr(one.size() - 4)) << one;
        }
    // That DSP registers again: its old objects read as free and inactive.
    const size_t registrations = board_->dsps().eventsOf("register").size();
    board_->dsps().registerDsp(static_cast<size_t>(lastDsp));
    ASSERT_TRUE(board_->dsps().waitFor([&] { return board_->dsps().eventsOf("register").size() > registrations; }));
    board_->send(manager_, dsppeer__signal(monitorStart, 8));
    ASSERT_FALSE(board_->receive(dspCount).empty());
    const std::vector<std::string> after = readThrough(list);
    ASSERT_EQ(total, after.size());
    for (size_t i = 0; i < total - ofLast; ++i) EXPECT_EQ(before[i], after[i]) << i;
    for (size_t i = total - ofLast; i < total; ++i) {
        const std::string& old = before[i];
        EXPECT_EQ(old.substr(0, old.size() - 4) + ".0.0", after[i]) << i;
    }
    // The new list names the new objects.
    board_->send(manager_, dsppeer__signal(resourceList, 8));
    ASSERT_TRUE(waitMonitor(resources, 2));
    const ExsimBytes second = monitor(resources)[1];
    EXPECT_EQ(total, dsppeer__get<uint16_t>(second, 10));
    EXPECT_EQ(before.back(), readThrough(second).back());
}

// The monitor may still be drawing a list when the program's stop ends the
// manager: the stand-in, held back until the manager's thread has ended,
// reads the list's objects then.
TEST_F(DspMaintenanceTest, AListReadAfterTheManagersEndInTheStopStillFindsItsObjects)
{
    boot();
    board_->send(manager_, dsppeer__signal(resourceList, 8));
    ASSERT_TRUE(waitMonitor(resources, 1));
    const ExsimBytes list = monitor(resources)[0];
    std::string before;
    for (const std::string& one : readThrough(list)) before += one + " ";
    ASSERT_NE(std::string::npos, before.find("0.3.1.1 ")) << "the tone bank's generators in the list";

    ExsimBytes request = list;
    dsppeer__put(request, 0, dspMonStandIn::readResourcesAtEndSig);
    board_->send(board_->spid("dspMonStandIn"), request);
    ASSERT_FALSE(board_->receive(dspMonStandIn::readResourcesAtEndSig).empty());
    const int status = board_->stop(60000);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << board_->out();
    EXPECT_NE(std::string::npos, board_->out().find("read after crDspManProc ended: " + before + "\n"))
        << board_->out();
}

TEST_F(DspMaintenanceTest, ResourceCountsAnswerTheMatchingDspOrZeros)
{
    struct CaseS {
        uint8_t localId;
        uint16_t location;
        bool known;
    };
    const CaseS cases[] = {{0, 0, true}, {0, 1, true}, {0, 3, true}, {1, 0, false}, {0, 9, false}};
    boot();
    for (const CaseS& c : cases) {
        DspPeerBytes request = dsppeer__signal(countRequest, 12);
        request[8] = c.localId;
        dsppeer__put<uint16_t>(request, 10, htons(c.location));
        board_->send(manager_, request);
        const ExsimBytes answer = board_->receive(countAnswer);
        ASSERT_EQ(72u, answer.size());
        EXPECT_EQ(c.localId, answer[8]);
        EXPECT_EQ(c.location, ntohs(dsppeer__get<uint16_t>(answer, 10)));
        unsigned sum = 0;
        for (size_t kind = 0; kind < 30; ++kind) sum += ntohs(dsppeer__get<uint16_t>(answer, 12 + 2 * kind));
        EXPECT_EQ(c.known, sum > 0) << int(c.localId) << "/" << c.location;
    }
}

// The baseplate's DSP with DECT channels, two of them wanted.
class DspHomologationTest : public DspMaintenanceTest {
protected:
    void SetUp() override { startWithDect(); }
    ExsimBytes ask(uint8_t softMute, uint8_t echo, uint8_t lec, uint8_t suppression, uint8_t setTuning,
                   uint16_t tuning)
    {
        const size_t before = monitor(homologationAnswer).size();
        DspPeerBytes request = dsppeer__signal(homologation, 16);
        request[8] = softMute;
        request[9] = echo;
        request[10] = lec;
        request[11] = suppression;
        request[12] = setTuning;
        dsppeer__put(request, 14, tuning);
        board_->send(manager_, request);
        if (!waitMonitor(homologationAnswer, before + 1)) return {};
        return monitor(homologationAnswer)[before];
    }
    std::vector<uint16_t> dectUpdates(size_t from) const
    {
        std::vector<uint16_t> out;
        const std::vector<DspPeerCommandS> commands = board_->dsps().commandsOf(0);
        for (size_t i = from; i < commands.size(); ++i)
            if (commands[i].opcode() == 0x33) out.push_back(commands[i].words.at(0));
        return out;
    }
};

TEST_F(DspHomologationTest, SwitchesToggleAndResendTheControlWordOfEveryDectInUse)
{
    struct StepS {
        uint8_t bytes[5];
        uint16_t tuning;
        uint8_t states[4];
        uint16_t word;
        std::vector<uint16_t> updates;  // of the one connected DECT
    };
    const StepS steps[] = {
        {{0, 0, 0, 0, 0}, 0, {1, 1, 1, 1}, 0xFF00, {}},
        {{1, 0, 0, 0, 0}, 0, {0, 1, 1, 1}, 0xEF00, {0xCF00 & 0xEF00}},
        {{0, 5, 0, 1, 0}, 0, {0, 0, 1, 0}, 0xE600, {0xCF00 & 0xE700, 0xCF00 & 0xE600}},
        {{1, 1, 1, 1, 1}, 0xFFFF, {1, 1, 0, 1}, 0xF900, {0xCF00 & 0xF600, 0xCF00 & 0xFE00, 0xCF00 & 0xF800, 0xCF00 & 0xF900, 0xF900}},
        {{0, 0, 1, 0, 0}, 0, {1, 1, 1, 1}, 0xFF00, {0xFF00}},
    };
    // One DECT connected, one allocated and not connected: its update fails.
    ASSERT_EQ(0u, client("allocDect 5").rfind("ok", 0));
    ASSERT_EQ(0u, client("connectDect 5 2.10.1 2.10.2 0.40 1.41 0xCF00").rfind("ok", 0));
    ASSERT_EQ(0u, client("allocDect 6").rfind("ok", 0));
    settle();
    size_t reports = this->reports(16486).size();
    for (const StepS& step : steps) {
        const size_t commands = board_->dsps().commandsOf(0).size();
        const ExsimBytes answer =
            ask(step.bytes[0], step.bytes[1], step.bytes[2], step.bytes[3], step.bytes[4], step.tuning);
        ASSERT_EQ(16u, answer.size());
        EXPECT_EQ(std::vector<uint8_t>(step.states, step.states + 4), std::vector<uint8_t>(answer.begin() + 8, answer.begin() + 12));
        EXPECT_EQ(0, answer[12]);
        EXPECT_EQ(step.word, dsppeer__get<uint16_t>(answer, 14));
        settle();
        EXPECT_EQ(step.updates, dectUpdates(commands));
        reports += step.updates.size();
        EXPECT_TRUE(board_->exchange().waitForReport(16486, reports)) << "the DECT not connected fails each time";
    }
    EXPECT_EQ(reports, this->reports(16486).size());
}

TEST_F(DspHomologationTest, DisplayResourcesShowsEveryResourceInUseToTheMonitor)
{
    ASSERT_EQ(0u, client("allocDect 5").rfind("ok", 0));
    ASSERT_EQ(0u, client("connectDect 5 2.10.1 2.10.2 0.40 1.41 0xCF00").rfind("ok", 0));
    const size_t before = monitor(0x472C).size();
    board_->send(manager_, dsppeer__signal(0x4727, 8));
    board_->send(manager_, dsppeer__signal(monitorStart, 8));
    ASSERT_FALSE(board_->receive(dspCount).empty());
    std::vector<std::string> lines;
    ASSERT_TRUE(board_->dsps().waitFor([&] {
        lines.clear();
        const std::vector<ExsimBytes> all = monitor(0x472C);
        for (size_t i = before; i < all.size(); ++i) lines.push_back(reinterpret_cast<const char*>(all[i].data()) + 8);
        return std::find(lines.begin(), lines.end(), "Param cf00") != lines.end();
    }));
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(),
                                     "-----------------------------DECT Processing------------------------------------"));
}

}  // namespace
