#include "support/pathTestSupport.h"

#include "CrAceAnalogC.h"
#include "CrAceIPMediaSwitchC.h"
#include "CrAceIpPhoneC.h"
#include "CrConH8mTimeSlotAdminC.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <thread>

namespace {

const uint32_t errorReport = 0x1101;
const uint32_t mediaProxyAnswer = 0xE214;

OselBytes answered(const OselBytes&) { return testpeers__bytes(mediaProxyAnswer, std::vector<uint8_t>(20)); }

}  // namespace

void PathTest::SetUp()
{
    OselLayerProcessTest::SetUp();
    if (HasFatalFailure()) return;
    errors_ = std::make_unique<OselRecordingPeerC>(
        "maErrProc", std::vector<std::pair<uint32_t, OselRecordingPeerC::AnswerFn>>{{errorReport, nullptr}});
    std::vector<std::pair<uint32_t, OselRecordingPeerC::AnswerFn>> monitorRules;
    for (uint32_t sigNo = 0x6E01; sigNo <= 0x6E0F; ++sigNo) monitorRules.push_back({sigNo, nullptr});
    monitor_ = std::make_unique<OselRecordingPeerC>("crMonSwitchProc", monitorRules);
    std::vector<std::pair<uint32_t, OselRecordingPeerC::AnswerFn>> proxyRules;
    for (uint32_t sigNo = 0xE20B; sigNo <= 0xE20E; ++sigNo) proxyRules.push_back({sigNo, answered});
    mediaProxy_ = std::make_unique<OselRecordingPeerC>("raloContProc", proxyRules);
    ASSERT_TRUE(errors_->start());
    ASSERT_TRUE(monitor_->start());
    ASSERT_TRUE(mediaProxy_->start());
    crConH8mTimeSlotAdminInit();
    startCount_ = h8mInUse();
    testing::internal::CaptureStdout();
}

void PathTest::TearDown()
{
    for (CrAceC* ace : endpoints_) delete ace;
    endpoints_.clear();
    if (crConH8mTimeSlotAdminP.load() != nullptr) {
        log();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(h8mInUse(), startCount_) << "every H8M slot back";
    }
    mediaProxy_.reset();
    monitor_.reset();
    errors_.reset();
    OselLayerProcessTest::TearDown();
}

unsigned PathTest::h8mInUse() const { return crConH8mTimeSlotAdminP.load()->getCurrentTSAllocation(); }

CrAceC* PathTest::endpoint(CrAcsTypeEnum kind, FakeAcePortSettingsS settings)
{
    const unsigned short port = nextPort_++;
    FakeAceFactoryC factory;
    if (kind != CrAcsTypeIpPhone && kind != CrAcsTypeIPMediaProxy &&
        kind != CrAcsTypeIPMediaSwitch)
        settings.kind = kind;
    fakeace__setPort(port, settings);
    CrAceC* ace = nullptr;
    switch (kind) {
    case CrAcsTypeIpPhone: ace = factory.createIpPhone(port, 1, CrAceProtocolEnum(1), SmCountryEnum(0)); break;
    case CrAcsTypeIPMediaProxy: ace = factory.createIPMediaProxy(port, 2); break;
    case CrAcsTypeIPMediaSwitch: ace = factory.createIPMediaSwitch(port, 3); break;
    default: ace = factory.createAnalog(port); break;
    }
    endpoints_.push_back(ace);
    return ace;
}

void PathTest::destroy(CrAceC* ace)
{
    endpoints_.erase(std::remove(endpoints_.begin(), endpoints_.end(), ace), endpoints_.end());
    delete ace;
}

std::vector<std::string> PathTest::log(std::vector<std::string> const& calls)
{
    const std::string out = testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
    std::istringstream lines(out);
    std::vector<std::string> kept;
    std::string line;
    while (std::getline(lines, line)) {
        if (line.compare(0, 4, "ace ") != 0) {
            // The test's own output (its failures) goes on being shown.
            fprintf(stderr, "%s\n", line.c_str());
            continue;
        }
        line = line.substr(4);
        std::istringstream words(line);
        std::string id, call;
        words >> id >> call;
        if (calls.empty() || std::find(calls.begin(), calls.end(), call) != calls.end()) kept.push_back(line);
    }
    return kept;
}

std::vector<std::string> PathTest::names(std::vector<std::string> const& calls)
{
    std::vector<std::string> out;
    for (std::string const& line : log(calls)) {
        std::istringstream words(line);
        std::string id, call;
        words >> id >> call;
        const bool failed = line.size() > 7 && line.compare(line.size() - 7, 7, " failed") == 0;
        out.push_back(id + " " + call + (failed ? " failed" : ""));
    }
    return out;
}

size_t PathTest::reportCount() const { return errors_->received().size(); }

std::vector<PathReportS> PathTest::reportsFrom(size_t from, size_t count)
{
    errors_->waitFor(from + count);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::vector<PathReportS> out;
    const std::vector<OselBytes> all = errors_->received();
    for (size_t i = from; i < all.size(); ++i)
        out.push_back({static_cast<char>(oseltest__field<uint32_t>(all[i], 8)), oseltest__field<uint16_t>(all[i], 12),
                       oseltest__field<uint32_t>(all[i], 16), oseltest__field<uint32_t>(all[i], 20),
                       oseltest__field<uint32_t>(all[i], 24)});
    return out;
}

std::vector<OselBytes> PathTest::traceRecords(uint32_t sigNo) const
{
    std::vector<OselBytes> out;
    for (OselBytes const& record : monitor_->received())
        if (oseltest__field<uint32_t>(record, 0) == sigNo) out.push_back(record);
    return out;
}

std::vector<std::string> PathTest::traceTexts(uint32_t sigNo) const
{
    std::vector<std::string> out;
    for (OselBytes const& record : traceRecords(sigNo))
        out.push_back(record.size() > 40 ? std::string(reinterpret_cast<char const*>(record.data()) + 40) : "");
    return out;
}

void PathTest::settle() { std::this_thread::sleep_for(std::chrono::milliseconds(200)); }

std::vector<std::string> PathTest::notes(uint32_t kind)
{
    settle();
    std::vector<std::string> out;
    for (const OselBytes& record : traceRecords(0x6E05))
        if (oseltest__field<uint32_t>(record, 28) == kind && record.size() > 40)
            out.push_back(std::string(reinterpret_cast<char const*>(record.data()) + 40,
                                      strnlen(reinterpret_cast<char const*>(record.data()) + 40, record.size() - 40)));
    return out;
}

std::vector<std::string> PathTest::calls(CrAceC* ace, std::vector<std::string> const& names)
{
    std::vector<std::string> out;
    const std::string id = std::to_string(ace->id()) + " ";
    for (std::string const& line : log(names))
        if (line.compare(0, id.size(), id) == 0) out.push_back(line.substr(id.size()));
    return out;
}
