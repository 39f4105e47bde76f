#include "support/dspManagerTest.h"

#include "program/dspClientProtocol.h"

#include <arpa/inet.h>
#include <cstring>

std::vector<DspPeerDspS> dspmantest__threeDsps()
{
    DspPeerDspS third;
    third.handle = dsp2;
    third.id = 2;
    third.slot = 3;
    third.moduleType = 17;
    third.module = 0x5003;
    third.dspType = 1;
    third.counts = {{56, 4}};
    return {dsppeer__baseplateDsp(dsp0), dsppeer__moduleDsp(dsp1, 1, 1), third};
}

uint32_t dspmantest__net32(const ExsimBytes& bytes, size_t offset) { return ntohl(dsppeer__get<uint32_t>(bytes, offset)); }

std::vector<DspPeerCommandS> dspmantest__setUps(const std::vector<DspPeerCommandS>& commands)
{
    std::vector<DspPeerCommandS> out;
    for (const DspPeerCommandS& command : commands)
        if (command.opcode() == 0x3F) out.push_back(command);
    return out;
}

void DspManagerTest::SetUp() { start(dspmantest__threeDsps()); }

void DspManagerTest::start(std::vector<DspPeerDspS> dsps)
{
    board_.reset(new DspBoardC(std::move(dsps)));
    ASSERT_TRUE(board_->start("dspmantestprogram")) << board_->out();
    manager_ = board_->spid("crDspManProc");
    ASSERT_NE(0u, manager_);
}

void DspManagerTest::boot()
{
    ASSERT_FALSE(board_->startUp("crDspManProc").empty());
    ASSERT_TRUE(board_->dsps().waitFor([this] { return dspmantest__setUps(board_->dsps().commandsOf(0)).size() >= 19; }))
        << "the tone bank is set up";
}

void DspManagerTest::startWithDect()
{
    DspPeerDspS dsp = dsppeer__baseplateDsp(dsp0);
    dsp.counts[42] = 4;
    start({dsp});
    boot();
    DspPeerBytes load = dsppeer__signal(0x470A, 144);
    load[57] = 2;
    load[69] = 255;
    reload(load);
}

void DspManagerTest::reload(const DspPeerBytes& request)
{
    DspDriverPeerC& dsps = board_->dsps();
    const size_t registrations = dsps.eventsOf("register").size();
    const size_t setUps = dspmantest__setUps(dsps.commandsOf(0)).size();
    board_->send(manager_, request);
    ASSERT_TRUE(dsps.waitFor([&] { return dsps.eventsOf("register").size() > registrations; }));
    ASSERT_TRUE(dsps.waitFor([&] { return dspmantest__setUps(dsps.commandsOf(0)).size() >= setUps + 19; }))
        << "the tone bank again";
    settle();
}

size_t DspManagerTest::settle()
{
    DspDriverPeerC& dsps = board_->dsps();
    EXPECT_TRUE(dsps.awaitQuiet()) << "the manager's commands come to rest";
    return dsps.commandsOf(0).size();
}

ExsimBytes DspManagerTest::statistics()
{
    board_->send(manager_, dsppeer__signal(0x6C51, 8));
    return board_->receive(0x6C51);
}

std::vector<ExchangeSimC::ReportS> DspManagerTest::reports(uint16_t code) const
{
    std::vector<ExchangeSimC::ReportS> out;
    for (const auto& report : board_->exchange().reports())
        if (report.code == code) out.push_back(report);
    return out;
}

std::string DspManagerTest::client(const std::string& line, uint32_t limitMs)
{
    ExsimBytes call = dsppeer__signal(dspClient::callSig, 4 + line.size());
    memcpy(call.data() + 4, line.data(), line.size());
    board_->send(board_->spid("dspClientProc"), call);
    const ExsimBytes answer = board_->receive(dspClient::answerSig, limitMs);
    if (answer.size() <= 4) return "";
    return std::string(reinterpret_cast<char const*>(answer.data()) + 4, strnlen(reinterpret_cast<char const*>(answer.data()) + 4, answer.size() - 4));
}

long DspManagerTest::field(const std::string& answer, const std::string& key)
{
    const size_t at = answer.find(" " + key + "=");
    return at == std::string::npos ? -1 : strtol(answer.c_str() + at + key.size() + 2, nullptr, 0);
}
