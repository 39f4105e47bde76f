// The DSP manager among the board's DSP side and the exchange's peers:
// start-up, the DSPs added, loaded and registered, their activation, tone
// initialisation and tone bank, the command queue's guard against stale or
// foreign replies, software loads, the trace switches and the statistics.

#include "support/dspManagerTest.h"

#include <algorithm>
#include <arpa/inet.h>
#include <set>
#include <tuple>

TEST_F(DspManagerTest, BootAddsLoadsRegistersAndActivatesTheDsps)
{
    boot();
    DspDriverPeerC& dsps = board_->dsps();
    ASSERT_EQ(1u, dsps.eventsOf("ready").size());
    EXPECT_EQ(8u, dsps.eventsOf("ready")[0].bytes.size());
    ASSERT_EQ(3u, dsps.eventsOf("announce").size());

    // Module type 10 is loaded with image 19 before it registers, by slot
    // and local number; the copy names the DSP and what is wanted of it.
    ASSERT_TRUE(dsps.waitFor([&] { return !dsps.eventsOf("load").empty(); }));
    const DspPeerEventS load = dsps.eventsOf("load")[0];
    EXPECT_EQ(1, load.dsp);
    ASSERT_EQ(144u, load.bytes.size());
    EXPECT_EQ(1, load.bytes[8]) << "dspIndex";
    EXPECT_EQ(1, load.bytes[10]) << "slot";
    EXPECT_EQ(dsp1, dsppeer__get<uint64_t>(load.bytes, 16));
    EXPECT_EQ(19, load.bytes[56]);
    EXPECT_EQ(0, load.bytes[71]) << "the manager's own load";
    EXPECT_EQ(34u, dspmantest__net32(load.bytes, 76)) << "the driver process";
    EXPECT_EQ(8, ntohs(dsppeer__get<uint16_t>(load.bytes, 82 + 2 * 19))) << "QIRT7 simple connects wanted";
    ASSERT_TRUE(dsps.waitFor([&] { return dsps.eventsOf("register").size() >= 3; }));
    std::vector<std::string> order;
    for (const DspPeerEventS& event : dsps.events())
        if (event.dsp == 1 && (event.what == "load" || event.what == "register")) order.push_back(event.what);
    EXPECT_EQ((std::vector<std::string>{"load", "register"}), order);

    // DSP 0: activation in the order of the functions, the detector
    // parameters behind their activations, tone initialisation, the bank.
    const std::vector<DspPeerCommandS> commands = dsps.commandsOf(0);
    struct {
        uint16_t header;
        std::vector<uint16_t> words;
    } const expected[] = {
        {0x13F1, {3 << 6 | 10}},  // party mixers
        {0x13F1, {4 << 6 | 4}},   // conferences
        {0x13F1, {5 << 6 | 6}},   // tone detectors
        {0x13F1, {9 << 6 | 4}},   // dial tone detectors
        {0x1FF3, {316, 0, 0}},
        {0x13F1, {6 << 6 | 21}},  // tone generators
        {0x13F1, {0 << 6 | 40}},  // simple connects
        {0x13F1, {16 << 6 | 4}},  // congestion tone detectors
        {0x23F0, {150, 1100, 1280, 2430, 1280, 2430, 0, 0, 0, 0, 3570, 4430, 3570, 4430, 8, 0}},
        {0x13F1, {15 << 6 | 2}},  // dual tone detectors
        {0x0874, {}},
    };
    const size_t activation = sizeof expected / sizeof expected[0];
    ASSERT_GE(commands.size(), activation + 19u);
    for (size_t i = 0; i < activation; ++i) {
        EXPECT_EQ(expected[i].header, commands[i].header) << i;
        EXPECT_EQ(expected[i].words, commands[i].words) << i;
        EXPECT_EQ(dsp0, commands[i].device);
    }
    std::set<uint8_t> slots;
    for (size_t i = activation; i < activation + 19; ++i) {
        const DspPeerCommandS& setUp = commands[i];
        EXPECT_EQ(0xFC03 | setUp.channel() << 4, setUp.header);
        EXPECT_EQ(0, setUp.highway0);
        EXPECT_EQ(3u, setUp.mode0);
        ASSERT_EQ(3u, setUp.words.size());
        EXPECT_EQ(0x2000 | setUp.slot0, setUp.words[1]);
        slots.insert(setUp.slot0);
        if (setUp.slot0 == 5) {
            EXPECT_EQ((std::vector<uint16_t>{0x0406, 0x2005, 29}), setUp.words);
        }
    }
    EXPECT_EQ(19u, slots.size());
    EXPECT_EQ(0u, slots.count(2)) << "slot 2 of highway 0 stays free";
    EXPECT_EQ(1u, slots.count(1));
    EXPECT_EQ(1u, slots.count(20));
    std::set<uint64_t> tokens;
    for (const DspPeerCommandS& command : dsps.commands()) tokens.insert(command.token);
    EXPECT_EQ(dsps.commands().size(), tokens.size()) << "every command its own token";

    // The kinds each DSP has fewer of than wanted, once each.
    ASSERT_TRUE(board_->exchange().waitForReport(20332, 5));
    std::set<std::tuple<uint32_t, uint32_t, uint32_t>> shortKinds;
    for (const auto& report : reports(20332)) {
        EXPECT_EQ('W', report.severity);
        shortKinds.insert({report.p1, report.p2, report.p3});
    }
    const std::set<std::tuple<uint32_t, uint32_t, uint32_t>> expectedShort = {
        {14, 40, 63}, {13, 0, 6}, {20, 0, 2}, {21, 0, 2}, {13, 0, 53}};
    EXPECT_EQ(expectedShort, shortKinds) << "the sensor and the GPIO need no registered count";
    EXPECT_EQ(5u, reports(20332).size());
    EXPECT_TRUE(reports(16483).empty()) << "the whole tone bank was placed";
    EXPECT_TRUE(reports(12).empty()) << "no signal went unserved";
}

// A DSP of module type 17 is loaded by the manager only when it is the
// first one (id 0), and then with image 11.
TEST(DspManagerModuleType17, AFirstDspIsLoadedWithImage11BeforeItRegisters)
{
    DspPeerDspS first = dsppeer__moduleDsp(dsp0, 0, 3);
    first.moduleType = 17;
    DspBoardC board({first});
    ASSERT_TRUE(board.start("dspmantestprogram")) << board.out();
    ASSERT_FALSE(board.startUp("crDspManProc").empty());
    DspDriverPeerC& dsps = board.dsps();
    ASSERT_TRUE(dsps.waitFor([&] { return !dsps.eventsOf("register").empty(); }));
    ASSERT_EQ(1u, dsps.eventsOf("load").size());
    const DspPeerEventS load = dsps.eventsOf("load")[0];
    EXPECT_EQ(0, load.dsp);
    EXPECT_EQ(11, load.bytes[56]);
    std::vector<std::string> order;
    for (const DspPeerEventS& event : dsps.events())
        if (event.what == "load" || event.what == "register") order.push_back(event.what);
    EXPECT_EQ("load", order.front());
}

TEST_F(DspManagerTest, StatisticsCountWhatWasCreatedAndAllocated)
{
    boot();
    const ExsimBytes first = statistics();
    ASSERT_EQ(488u, first.size());
    EXPECT_EQ(0x6C51u, dsppeer__get<uint32_t>(first, 0));
    auto created = [&](unsigned kind) { return dspmantest__net32(first, 8 + 4 * kind); };
    auto allocations = [&](unsigned kind) { return dspmantest__net32(first, 8 + 120 + 4 * kind); };
    auto failures = [&](unsigned kind) { return dspmantest__net32(first, 8 + 240 + 4 * kind); };
    auto peak = [&](unsigned kind) { return dspmantest__net32(first, 8 + 360 + 4 * kind); };
    EXPECT_EQ(21u, created(3));
    EXPECT_EQ(6u, created(4)) << "DSP 2 registered 4, its module wants none";
    EXPECT_EQ(4u, created(5));
    EXPECT_EQ(4u, created(22));
    EXPECT_EQ(2u, created(25));
    EXPECT_EQ(40u, created(14));
    EXPECT_EQ(8u, created(19)) << "the QIRT7 module's";
    EXPECT_EQ(6u, created(2) + created(1)) << "party mixers: 2 call waiting, 4 intrusion";
    EXPECT_EQ(0u, created(6)) << "no DECT processing without a load";
    EXPECT_EQ(19u, allocations(3));
    EXPECT_EQ(19u, peak(3));
    EXPECT_EQ(0u, failures(3));
    EXPECT_EQ(first, statistics()) << "reading resets nothing";
}

TEST_F(DspManagerTest, StaleTokensForeignIndexesAndShortSignalsMoveNothing)
{
    DspDriverPeerC& dsps = board_->dsps();
    dsps.setAcknowledge(0, false);
    ASSERT_FALSE(board_->startUp("crDspManProc").empty());
    ASSERT_TRUE(dsps.waitFor([&] { return dsps.commandsOf(0).size() == 1; }));
    ASSERT_TRUE(dsps.waitFor([&] { return dsps.eventsOf("register").size() >= 3; }));
    const uint64_t token = dsps.commandsOf(0)[0].token;

    auto reply = [](uint8_t dsp, uint64_t echoed, size_t size) {
        DspPeerBytes bytes = dsppeer__signal(0x4704, size);
        bytes[8] = dsp;
        dsppeer__put(bytes, 24, echoed);
        return bytes;
    };
    dsps.sendRaw(reply(0, token + 1000, 40));
    dsps.sendRaw(reply(9, token, 40));
    dsps.sendRaw(reply(0, token, 30));
    DspPeerBytes shortRegistration = dsps.registration(0);
    shortRegistration.resize(60);
    dsps.sendRaw(shortRegistration);
    DspPeerBytes shortAdd = dsppeer__signal(0x4701, 20);
    dsps.sendRaw(shortAdd);
    ASSERT_TRUE(board_->waitForRamlog("crDspManProc: 0x4704 names DSP 9 of 3, ignored"));
    ASSERT_TRUE(board_->waitForRamlog("crDspManProc: 0x4704 of 30 bytes is too short, ignored"));
    ASSERT_TRUE(board_->waitForRamlog("crDspManProc: 0x4702 of 60 bytes is too short, ignored"));
    ASSERT_TRUE(board_->waitForRamlog("crDspManProc: 0x4701 of 20 bytes is too short, ignored"));
    EXPECT_EQ(1u, dsps.commandsOf(0).size()) << "the queue waits for its own token";

    dsps.sendRaw(reply(0, token, 40));
    ASSERT_TRUE(dsps.waitFor([&] { return dsps.commandsOf(0).size() == 2; }));
    EXPECT_EQ(0x13F1, dsps.commandsOf(0)[1].header);
    EXPECT_EQ(4 << 6 | 4, dsps.commandsOf(0)[1].words.at(0));
}

TEST_F(DspManagerTest, ARegistrationEndsTheUnansweredCommandAndTheQueueGoesOn)
{
    DspDriverPeerC& dsps = board_->dsps();
    dsps.setAcknowledge(0, false);
    dsps.setRegisterAfterReset(0, false);
    ASSERT_FALSE(board_->startUp("crDspManProc").empty());
    ASSERT_TRUE(dsps.waitFor([&] { return dsps.commandsOf(0).size() == 1; }));
    ASSERT_TRUE(dsps.waitFor([&] { return dsps.eventsOf("register").size() >= 3; }));

    // The DSP starts afresh without the acknowledgement it owes.
    dsps.setAcknowledge(0, true);
    dsps.registerDsp(0);
    ASSERT_TRUE(dsps.waitFor([&] { return dspmantest__setUps(dsps.commandsOf(0)).size() == 19; }))
        << dsps.commandsOf(0).size() << " commands";
    EXPECT_TRUE(board_->waitForRamlog("crDspManProc: DSP 0 registered with "));
    settle();
    const std::vector<DspPeerCommandS> commands = dsps.commandsOf(0);
    EXPECT_EQ(0x13F1, commands.at(1).header) << "the new registration starts with the activation";
    size_t toneInitialisations = 0;
    for (const DspPeerCommandS& command : commands) toneInitialisations += command.header == 0x0874 ? 1 : 0;
    EXPECT_EQ(1u, toneInitialisations) << "what waited behind the unanswered command is gone";
    EXPECT_TRUE(dsps.eventsOf("reset").empty()) << "the registration was the DSP's sign of life";
    EXPECT_TRUE(reports(16454).empty());
}

TEST_F(DspManagerTest, SoftwareLoadsAreCompletedAndForwarded)
{
    boot();
    DspDriverPeerC& dsps = board_->dsps();
    const size_t loadsBefore = dsps.eventsOf("load").size();
    auto load = [](const std::string& fileName) {
        DspPeerBytes bytes = dsppeer__signal(0x470A, 144 + fileName.size());
        bytes[71] = 1;
        dsppeer__put<uint32_t>(bytes, 72, htonl(33));
        std::copy(fileName.begin(), fileName.end(), bytes.begin() + 142);
        return bytes;
    };
    // By slot and local number: DSP 0, with two units of function 9.
    DspPeerBytes bySlot = load("");
    bySlot[57 + 9] = 2;
    bySlot[69] = 255;
    board_->send(manager_, bySlot);
    // By index with a file name: DSP 2, moved to its slot; an index outside
    // the list and a name without its end are dropped.
    DspPeerBytes byIndex = load("dsp2.bin");
    byIndex[8] = 2;
    board_->send(manager_, byIndex);
    DspPeerBytes outside = load("dsp9.bin");
    outside[8] = 9;
    board_->send(manager_, outside);
    DspPeerBytes unterminated = load("");
    unterminated.resize(142);
    board_->send(manager_, unterminated);
    ASSERT_TRUE(dsps.waitFor([&] { return dsps.eventsOf("load").size() >= loadsBefore + 2; }));
    ASSERT_TRUE(board_->waitForRamlog("crDspManProc: 0x470A names DSP 9 of 3, ignored"));
    ASSERT_TRUE(board_->waitForRamlog("crDspManProc: 0x470A of 142 bytes is too short, ignored"));

    const std::vector<DspPeerEventS> loads = dsps.eventsOf("load");
    ASSERT_EQ(loadsBefore + 2, loads.size());
    const DspPeerBytes& first = loads[loadsBefore].bytes;
    EXPECT_EQ(0, first[8]);
    EXPECT_EQ(dsp0, dsppeer__get<uint64_t>(first, 16));
    EXPECT_EQ(1, first[71]) << "passed on as received";
    EXPECT_EQ(33u, dspmantest__net32(first, 72));
    EXPECT_EQ(34u, dspmantest__net32(first, 76));
    auto count = [&](unsigned kind) { return ntohs(dsppeer__get<uint16_t>(first, 82 + 2 * kind)); };
    EXPECT_EQ(8, count(5)) << "4 + 2 x 2 dial tone detectors";
    EXPECT_EQ(14, count(22)) << "4 + 2 x 5 congestion tone detectors";
    EXPECT_EQ(2, count(3)) << "19 of 21 generators stay in the tone bank";
    const DspPeerBytes& second = loads[loadsBefore + 1].bytes;
    ASSERT_EQ(144u + 8, second.size());
    EXPECT_EQ(2, second[8]);
    EXPECT_EQ(3, second[10]) << "the DSP's slot";
    EXPECT_EQ(dsp2, dsppeer__get<uint64_t>(second, 16));
    EXPECT_EQ("dsp2.bin", std::string(reinterpret_cast<const char*>(second.data()) + 142));
}

TEST_F(DspManagerTest, TraceSwitchesSendLinesToTheMonitors)
{
    // Both switches on before the DSPs come: the tone bank's lines reach
    // the switch monitor and the DSP monitor.
    board_->send(manager_, dsppeer__signal(0x473B, 8));
    board_->send(manager_, dsppeer__signal(0x4723, 8));
    boot();
    ExchangeSimC& exchange = board_->exchange();
    // The conferences and the call-waiting and intrusion mixers come first:
    // ids 0 to 9.
    const std::string allocated = "ResId  10, Tone Generator: allocated";
    auto lines = [&](const char* peer, uint32_t sigNo, size_t offset) {
        std::vector<std::string> out;
        for (const ExsimBytes& bytes : exchange.received(peer, sigNo))
            out.push_back(std::string(reinterpret_cast<const char*>(bytes.data()) + offset));
        return out;
    };
    auto has = [](const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    // Each generator's lines end with "<-----": the bank's are all in once
    // the nineteenth came, however far a loaded machine lets a monitor lag.
    auto bankShown = [&](const char* peer, uint32_t sigNo, size_t offset) {
        const std::vector<std::string> all = lines(peer, sigNo, offset);
        return std::count(all.begin(), all.end(), "<-----") == 19;
    };
    ASSERT_TRUE(board_->dsps().waitFor([&] { return bankShown("crDspMonProc", 0x472C, 8); }));
    ASSERT_TRUE(board_->dsps().waitFor([&] { return bankShown("crMonSwitchProc", 0x6E0D, 28); }));
    EXPECT_TRUE(has(lines("crMonSwitchProc", 0x6E0D, 28), allocated));
    const std::vector<std::string> monitor = lines("crDspMonProc", 0x472C, 8);
    EXPECT_TRUE(has(monitor, allocated));
    EXPECT_TRUE(has(monitor, "ResId  10, Tone Generator connection, Channel  0, Tone  16 on H8M 0.001B"));
    EXPECT_TRUE(has(monitor, "ResId  13, DSP: 0 | used resource:  4"));
    for (const ExsimBytes& line : exchange.received("crDspMonProc", 0x472C))
        EXPECT_EQ(strlen(reinterpret_cast<const char*>(line.data()) + 8) + 12, line.size());

    // Both off: a new registration of DSP 0 builds the bank again, unseen.
    board_->send(manager_, dsppeer__signal(0x473C, 8));
    board_->send(manager_, dsppeer__signal(0x4724, 8));
    // Answered behind both switches: the registration, from another
    // sender, cannot overtake them.
    ASSERT_FALSE(statistics().empty());
    const size_t toMonitor = exchange.received("crDspMonProc", 0x472C).size();
    const size_t toSwitchMonitor = exchange.received("crMonSwitchProc", 0x6E0D).size();
    const size_t setUpsBefore = dspmantest__setUps(board_->dsps().commandsOf(0)).size();
    board_->dsps().registerDsp(0);
    ASSERT_TRUE(board_->dsps().waitFor(
        [&] { return dspmantest__setUps(board_->dsps().commandsOf(0)).size() >= setUpsBefore + 19; }));
    EXPECT_EQ(toMonitor, exchange.received("crDspMonProc", 0x472C).size());
    EXPECT_EQ(toSwitchMonitor, exchange.received("crMonSwitchProc", 0x6E0D).size());
}

TEST_F(DspManagerTest, UnservedSignalsAreReportedAndTheSilentOnesConsumed)
{
    boot();
    board_->send(manager_, dsppeer__signal(0x472B, 8));
    board_->send(manager_, dsppeer__signal(0x4799, 8));
    ASSERT_TRUE(board_->exchange().waitForReport(12));
    ASSERT_EQ(1u, reports(12).size()) << "0x472B goes without a word";
    EXPECT_EQ(0x4799u, reports(12)[0].p1);
    EXPECT_EQ('E', reports(12)[0].severity);
}

TEST_F(DspManagerTest, TheDspMonitorGetsResourceUpdatesWhileItAsks)
{
    boot();
    // The last set-ups' replies would bring updates before the ones counted.
    settle();
    ExchangeSimC& exchange = board_->exchange();
    board_->send(manager_, dsppeer__signal(0x4720, 8));
    ASSERT_TRUE(exchange.waitFor("crDspMonProc", 0x4722, 3)) << "one update of every DSP at once";
    const ExsimBytes first = exchange.received("crDspMonProc", 0x4722)[0];
    ASSERT_EQ(132u, first.size());
    EXPECT_EQ(0, first[8]);
    EXPECT_EQ(19, dsppeer__get<uint16_t>(first, 10 + 2 * 3)) << "tone generators in use";
    EXPECT_EQ(21, dsppeer__get<uint16_t>(first, 70 + 2 * 3)) << "tone generators active";
    EXPECT_EQ(6, dsppeer__get<uint16_t>(first, 70 + 2 * 4));
    EXPECT_EQ(1, exchange.received("crDspMonProc", 0x4722)[1][8]);
    EXPECT_EQ(2, exchange.received("crDspMonProc", 0x4722)[2][8]);

    // Every reply of a DSP brings its update, until the monitor ends.
    DspDriverPeerC& dsps = board_->dsps();
    const size_t commandsBefore = dsps.commandsOf(0).size();
    dsps.registerDsp(0);
    ASSERT_TRUE(dsps.waitFor([&] { return dspmantest__setUps(dsps.commandsOf(0)).size() >= 38; }));
    // The manager may still be sending; only once its commands rest are
    // all their updates counted below.
    const size_t commands = settle();
    ASSERT_TRUE(dsps.waitFor([&] {
        return exchange.received("crDspMonProc", 0x4722).size() >= 3 + commands - commandsBefore;
    })) << "one update per acknowledged command";
    board_->send(manager_, dsppeer__signal(0x4730, 8));
    ASSERT_EQ(488u, statistics().size());
    const size_t updates = exchange.received("crDspMonProc", 0x4722).size();
    dsps.registerDsp(0);
    ASSERT_TRUE(dsps.waitFor([&] { return dspmantest__setUps(dsps.commandsOf(0)).size() >= 57; }));
    ASSERT_EQ(488u, statistics().size());
    EXPECT_EQ(updates, exchange.received("crDspMonProc", 0x4722).size());
}
