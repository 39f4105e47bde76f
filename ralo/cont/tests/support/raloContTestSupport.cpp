#include "raloContTestSupport.h"

#include "testwait.h"

#include <arpa/inet.h>
#include <cstring>

namespace {

const uint32_t subscribe = 0xCE1D;
const uint32_t unsubscribe = 0xCE1E;
const uint32_t startupComplete = 0xCE1A;

}  // namespace

bool ralotest__eventually(const std::function<bool()>& check, int limitMs)
{
    return testwait__until(check, limitMs);
}

uint32_t ralotest__net32(const RaloBytes& bytes, size_t offset)
{
    uint32_t value = 0;
    if (offset + 4 <= bytes.size()) memcpy(&value, bytes.data() + offset, 4);
    return ntohl(value);
}

uint32_t ralotest__host32(const RaloBytes& bytes, size_t offset)
{
    uint32_t value = 0;
    if (offset + 4 <= bytes.size()) memcpy(&value, bytes.data() + offset, 4);
    return value;
}

RaloBytes ralotest__net32Bytes(uint32_t value)
{
    const uint32_t net = htonl(value);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&net);
    return RaloBytes(bytes, bytes + 4);
}

void RaloContTest::SetUp()
{
    OselRootTest::SetUp();
    ASSERT_TRUE(server_.start()) << server_.output();
}

void RaloContTest::TearDown()
{
    ralo_.kill();
    if (me_ != nullptr) ruvo__close(me_);
    if (HasFailure()) std::cerr << "ralo's ramlog:\n" << ralo_.ramlog() << "ralo's output:\n" << ralo_.out() << std::endl;
    OselRootTest::TearDown();
}

void RaloContTest::startAll(const char* myName)
{
    systemManager_ = std::make_unique<OselRecordingPeerC>(
        "smSysServerProc",
        std::vector<std::pair<uint32_t, OselRecordingPeerC::AnswerFn>>{
            {subscribe, [](const OselBytes& request) {
                 if (ralotest__net32(request, 8) != startupComplete) return OselBytes{};
                 return testpeers__bytes(startupComplete, RaloBytes(4));
             }},
            {unsubscribe, nullptr}});
    std::vector<std::pair<uint32_t, OselRecordingPeerC::AnswerFn>> records;
    for (uint32_t number = 0x6E01; number <= 0x6E17; ++number) records.push_back({number, nullptr});
    monitor_ = std::make_unique<OselRecordingPeerC>("crMonSwitchProc", records);
    ASSERT_TRUE(systemManager_->start());
    ASSERT_TRUE(monitor_->start());
    ASSERT_TRUE(ralo_.start()) << ralo_.ramlog();
    if (myName == nullptr) {
        ASSERT_TRUE(ralo_.awaitServing()) << ralo_.ramlog();
        return;
    }
    me_ = testpeers__open(myName);
    ASSERT_NE(me_, nullptr);
    raloPid_ = testpeers__hunt(me_, "raloContProc", testwait__patienceMs);
    ASSERT_NE(raloPid_, 0u);
}

void RaloContTest::send(uint32_t sigNo, uint32_t size, const RaloBytes& payload)
{
    testpeers__send(me_, raloPid_, sigNo, size, payload);
}

RaloBytes RaloContTest::wait(uint32_t sigNo, uint32_t limitMs)
{
    void* signal = testpeers__waitSignal(me_, sigNo, limitMs);
    if (signal == nullptr) return {};
    const uint32_t size = ruvo__sigsize(me_, &signal);
    const auto* bytes = static_cast<const uint8_t*>(signal);
    RaloBytes result(bytes, bytes + size);
    testpeers__free(me_, signal);
    return result;
}

bool RaloContTest::logged(const std::string& text, int limitMs) const
{
    return ralotest__eventually([&] { return ralo_.ramlog().find(text) != std::string::npos; }, limitMs);
}

int RaloContTest::count(const std::string& text) const
{
    const std::string log = ralo_.ramlog();
    int found = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size())) ++found;
    return found;
}

std::vector<RaloBytes> RaloContTest::records(uint32_t sigNo) const
{
    std::vector<RaloBytes> result;
    for (const OselBytes& record : monitor_->received())
        if (ralotest__host32(record, 0) == sigNo) result.push_back(record);
    return result;
}

std::string RaloContTest::recordText(const RaloBytes& record)
{
    if (record.size() <= 28) return {};
    const char* text = reinterpret_cast<const char*>(record.data()) + 28;
    return std::string(text, strnlen(text, record.size() - 28));
}

bool RaloContTest::recorded(const std::string& text, int limitMs) const
{
    return ralotest__eventually(
        [&] {
            for (const RaloBytes& record : records(0x6E0D))
                if (recordText(record).find(text) != std::string::npos) return true;
            return false;
        },
        limitMs);
}
