#include "support/ipMediaFixture.h"

#include "program/dspClientProtocol.h"
#include "support/oselTestProgram.h"
#include "support/switchMonitorSigs.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstring>

namespace {

const uint32_t aceRecordSig = 0x6E02;
using switchMonitorSigs::textSig;
using switchMonitorSigs::dumpSig;
const uint32_t monitorMarkSig = switchMonitorSigs::markSig;
const uint32_t aceNote = 1;
const uint32_t aceError = 6;

std::vector<DspPeerCommandS> setUps(const std::vector<DspPeerCommandS>& commands)
{
    std::vector<DspPeerCommandS> out;
    for (const DspPeerCommandS& command : commands)
        if (command.opcode() == 0x3F) out.push_back(command);
    return out;
}

}  // namespace

void IpMediaTest::SetUp()
{
    DspPeerDspS dsp = dsppeer__baseplateDsp(ipMediaDsp);
    dsp.counts[44] = 4;
    dsp.counts[46] = 2;
    board_.reset(new DspBoardC({dsp}, config_));
    ASSERT_TRUE(board_->start("ipmediatestprogram")) << board_->out();
    ASSERT_TRUE(peers_.start());
    ASSERT_FALSE(board_->startUp("crDspManProc").empty());
    DspDriverPeerC& dsps = board_->dsps();
    ASSERT_TRUE(dsps.waitFor([&] { return setUps(dsps.commandsOf(0)).size() >= 19; })) << "the tone bank";
    // A load that makes the manager want RTP channels with and without SRTP
    // and a T.38 channel.
    DspPeerBytes load = dsppeer__signal(0x470A, 144);
    load[58] = 1;
    load[60] = 2;
    load[62] = 1;
    load[69] = 3;
    awaitRegistration([&] { board_->send(board_->spid("crDspManProc"), load); });
    switching_ = board_->spid("crSwiContProc");
    ASSERT_NE(0u, switching_);
}

void IpMediaTest::awaitRegistration(const std::function<void()>& cause)
{
    DspDriverPeerC& dsps = board_->dsps();
    const size_t registrations = dsps.eventsOf("register").size();
    const size_t toneBank = setUps(dsps.commandsOf(0)).size() + 19;
    cause();
    ASSERT_TRUE(dsps.waitFor([&] { return dsps.eventsOf("register").size() > registrations; }));
    ASSERT_TRUE(dsps.waitFor([&] { return setUps(dsps.commandsOf(0)).size() >= toneBank; })) << "the tone bank again";
    settledCommands();
}

void IpMediaTest::registerDspAgain()
{
    awaitRegistration([this] { board_->dsps().registerDsp(0); });
}

std::string IpMediaTest::call(const std::string& line)
{
    ExsimBytes request = dsppeer__signal(dspClient::callSig, 4 + line.size());
    memcpy(request.data() + 4, line.data(), line.size());
    board_->send(switching_, request);
    const ExsimBytes answer = board_->receive(dspClient::answerSig, 30000);
    if (answer.size() <= 4) return "";
    char const* text = reinterpret_cast<char const*>(answer.data()) + 4;
    return std::string(text, strnlen(text, answer.size() - 4));
}

long IpMediaTest::field(const std::string& answer, const std::string& key)
{
    const size_t at = answer.find(" " + key + "=");
    return at == std::string::npos ? -1 : strtol(answer.c_str() + at + key.size() + 2, nullptr, 0);
}

std::string IpMediaTest::fieldText(const std::string& answer, const std::string& key)
{
    const size_t at = answer.find(" " + key + "=");
    if (at == std::string::npos) return "";
    const size_t from = at + key.size() + 2;
    return answer.substr(from, answer.find(' ', from) - from);
}

std::vector<std::string> IpMediaTest::displayFrom(const std::string& name, const std::string& first)
{
    const size_t before = dumpCount();
    if (!ok(call("display " + name))) return {};
    if (!passedMonitorMark()) return {};
    const std::vector<std::string> lines = dumpLines(before);
    return std::vector<std::string>(std::find(lines.begin(), lines.end(), first), lines.end());
}

size_t IpMediaTest::settledRtpRequests()
{
    passedMark("isRtpCtrlProc");
    return rtpRequests().size();
}

size_t IpMediaTest::settledPhoneCommands()
{
    passedMark("agAllProc");
    return phoneCommands().size();
}

void IpMediaTest::passedMark(const std::string& peer)
{
    const size_t marks = peers_.marks(peer);
    ASSERT_TRUE(ok(call("mark " + peer + " " + std::to_string(IpMediaPeersC::markSig))));
    ASSERT_TRUE(oseltest__eventually([&] { return peers_.marks(peer) > marks; })) << "the mark reaches " << peer;
}

std::vector<ExsimBytes> IpMediaTest::aceRecords(uint32_t type) const
{
    std::vector<ExsimBytes> out;
    for (const ExsimBytes& record : board_->exchange().received("crMonSwitchProc", aceRecordSig))
        if (dsppeer__get<uint32_t>(record, 28) == type) out.push_back(record);
    return out;
}

std::vector<ExsimBytes> IpMediaTest::allTraces() const
{
    std::vector<ExsimBytes> out;
    for (uint32_t sigNo = 0x6E01; sigNo <= 0x6E11; ++sigNo)
        for (const ExsimBytes& bytes : board_->exchange().received("crMonSwitchProc", sigNo)) out.push_back(bytes);
    return out;
}

size_t IpMediaTest::settledTraceCount()
{
    EXPECT_TRUE(passedMonitorMark()) << "the mark reaches crMonSwitchProc";
    return allTraces().size();
}

bool IpMediaTest::passedMonitorMark()
{
    // The switching thread sent every line of what it handled before the mark.
    const size_t marks = board_->exchange().received("crMonSwitchProc", monitorMarkSig).size();
    return ok(call("mark crMonSwitchProc " + std::to_string(monitorMarkSig))) &&
           oseltest__eventually(
               [&] { return board_->exchange().received("crMonSwitchProc", monitorMarkSig).size() > marks; }, 30000);
}

size_t IpMediaTest::textCount() const { return board_->exchange().received("crMonSwitchProc", textSig).size(); }

std::vector<std::string> IpMediaTest::texts(size_t from) const
{
    std::vector<std::string> out;
    const auto got = board_->exchange().received("crMonSwitchProc", textSig);
    for (size_t i = from; i < got.size(); ++i) {
        const uint32_t kind = dsppeer__get<uint32_t>(got[i], 28);
        if (kind != aceNote && kind != aceError) continue;
        char const* text = reinterpret_cast<char const*>(got[i].data()) + 40;
        out.push_back(std::string(kind == aceNote ? "note " : "error ") +
                      std::string(text, strnlen(text, got[i].size() - 40)));
    }
    return out;
}

size_t IpMediaTest::dumpCount() const { return board_->exchange().received("crMonSwitchProc", dumpSig).size(); }

std::vector<std::string> IpMediaTest::dumpLines(size_t from) const
{
    std::vector<std::string> out;
    const auto got = board_->exchange().received("crMonSwitchProc", dumpSig);
    for (size_t i = from; i < got.size(); ++i) {
        char const* text = reinterpret_cast<char const*>(got[i].data()) + 28;
        out.push_back(std::string(text, strnlen(text, got[i].size() - 28)));
    }
    return out;
}

size_t IpMediaTest::settledCommands() const
{
    EXPECT_TRUE(board_->dsps().awaitQuiet()) << "the manager's commands come to rest";
    return commands().size();
}

std::vector<DspPeerCommandS> IpMediaTest::commandsOf(uint16_t opcode, size_t from) const
{
    std::vector<DspPeerCommandS> out;
    const auto all = commands();
    for (size_t i = from; i < all.size(); ++i)
        if (all[i].opcode() == opcode) out.push_back(all[i]);
    return out;
}

uint32_t IpMediaTest::allocations(unsigned kind)
{
    board_->send(board_->spid("crDspManProc"), dsppeer__signal(0x6C51, 8));
    const ExsimBytes statistics = board_->receive(0x6C51);
    return ntohl(dsppeer__get<uint32_t>(statistics, 8 + 120 + 4 * kind));
}

std::vector<ExchangeSimC::ReportS> IpMediaTest::reports(uint16_t code) const
{
    std::vector<ExchangeSimC::ReportS> out;
    for (const auto& report : board_->exchange().reports())
        if (report.code == code) out.push_back(report);
    return out;
}
