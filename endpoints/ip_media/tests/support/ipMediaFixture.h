#pragma once
// The IP endpoints made for real in the test program's switching thread
// (program/ipMediaTestProgram.cpp), beside brol's DSP manager and the
// baseplate's DSP loaded for RTP and T.38, against a private kernel server
// among the exchange's peers, the RTP control process and the IP-phone
// control process.

#include "dspboard.h"
#include "ipmediapeers.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

const uint64_t ipMediaDsp = 0x7000;

class IpMediaTest : public ::testing::Test {
protected:
    void SetUp() override;

    // One operation line; its answer line.
    std::string call(const std::string& line);
    static bool ok(const std::string& answer) { return answer.rfind("ok ", 0) == 0; }
    // The number after " key=" in an answer; -1 without one.
    static long field(const std::string& answer, const std::string& key);
    // The text after " key=" up to the next blank; empty without one.
    static std::string fieldText(const std::string& answer, const std::string& key);

    // What the RTP control process and the phone control process got.
    std::vector<IpPeerBytes> rtpRequests() const { return peers_.received("isRtpCtrlProc"); }
    std::vector<IpPeerBytes> phoneCommands() const { return peers_.received("agAllProc"); }
    // Once everything the switching thread sent before has come; the count.
    size_t settledRtpRequests();
    size_t settledPhoneCommands();

    // The endpoint records of the switch monitor of one type.
    std::vector<ExsimBytes> aceRecords(uint32_t type) const;
    // Every trace signal the switch monitor got.
    std::vector<ExsimBytes> allTraces() const;
    size_t settledTraceCount();
    // The endpoint notes and errors from index from: "note ..." or "error ...".
    std::vector<std::string> texts(size_t from = 0) const;
    size_t textCount() const;
    std::vector<std::string> dumpLines(size_t from = 0) const;
    size_t dumpCount() const;
    // The lines of the endpoint's "display" from the first that reads
    // first on; empty without such a line.
    std::vector<std::string> displayFrom(const std::string& name, const std::string& first);

    // The DSP's commands; settled: once the manager has no more for it.
    std::vector<DspPeerCommandS> commands() const { return board_->dsps().commandsOf(0); }
    size_t settledCommands() const;
    // The set-up (0x3F) and update (0x31) commands from index from.
    std::vector<DspPeerCommandS> commandsOf(uint16_t opcode, size_t from) const;
    uint32_t allocations(unsigned kind);
    std::vector<ExchangeSimC::ReportS> reports(uint16_t code) const;
    // The DSP registers once more, as after a restart of its own: the
    // manager builds its channels anew and every channel held before is
    // gone. Returns once the tone bank stands again.
    void registerDspAgain();

    ExchangeSimConfigS config_;
    std::unique_ptr<DspBoardC> board_;
    IpMediaPeersC peers_;
    uint32_t switching_ = 0;

private:
    // Has the switching thread send a mark to the peer and waits for it.
    void passedMark(const std::string& peer);
    // The same toward the switch monitor: its traces so far are in.
    bool passedMonitorMark();
    // Does what makes the DSP register and waits for its tone bank.
    void awaitRegistration(const std::function<void()>& cause);
};

// The external byte word of an H8M slot in a DSP command.
inline uint16_t ipmediatest__slotWord(unsigned highway, unsigned slot)
{
    return static_cast<uint16_t>(0x2000 | (highway * 128 + slot));
}
