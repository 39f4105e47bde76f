#include "support/mediaProxyFixture.h"

#include "support/oselTestProgram.h"
#include "support/switchMonitorSigs.h"

#include "CrMonSwiMonAsynchFacadeC.h"
#include "HeapStr.h"
#include "RaloAsynchFacadeC.h"

#include <arpa/inet.h>
#include <cstring>

namespace {

const uint32_t subscribe = 0xCE1D;
const uint32_t startupComplete = 0xCE1A;
using switchMonitorSigs::textSig;
const uint32_t aceSig = 0x6E02;
using switchMonitorSigs::dumpSig;
const uint32_t raloTraceSig = 0x6E0D;
const uint32_t aceNoteKind = 1;
const uint32_t aceErrorKind = 6;
const std::string markPrefix = "test mark ";

template <typename T>
T at(const ExsimBytes& bytes, size_t offset)
{
    T value{};
    if (offset + sizeof value <= bytes.size()) memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

std::string textAt(const ExsimBytes& bytes, size_t offset, size_t limit)
{
    if (offset >= bytes.size()) return {};
    const char* text = reinterpret_cast<const char*>(bytes.data()) + offset;
    return std::string(text, strnlen(text, std::min(limit, bytes.size() - offset)));
}

}  // namespace

void MediaProxyTest::SetUp()
{
    OselLayerProcessTest::SetUp();
    if (HasFatalFailure()) return;
    ExchangeSimConfigS config;
    config.mediaProxy = false;
    exchange_ = std::make_unique<ExchangeSimC>(config);
    exchange_->addRules("smSysServerProc", {{subscribe, [](const uint8_t* request, uint32_t size) {
                                                 uint32_t what = 0;
                                                 if (size >= 12) memcpy(&what, request + 8, 4);
                                                 if (ntohl(what) != startupComplete) return ExsimBytes{};
                                                 return testpeers__bytes(startupComplete, ExsimBytes(4));
                                             }}});
    ASSERT_TRUE(exchange_->start());
    ASSERT_TRUE(ralo_.start()) << ralo_.ramlog();
    // The proxy answers once it has started its workers; the facade waits
    // for an answer only so long.
    ASSERT_TRUE(ralo_.awaitServing()) << ralo_.ramlog();
    ASSERT_TRUE(oseltest__eventually([] { return RaloAsynchFacadeC::huntForMediaProxy() != 0; }));
    // ralo's trace lines show what it was asked.
    ASSERT_TRUE(RaloAsynchFacadeC::sendEnableSwiMonTracing(true));
    CrAcsC::setTracing(true);
}

void MediaProxyTest::TearDown()
{
    CrAcsC::setTracing(false);
    if (HasFailure()) std::cerr << "ralo's ramlog:\n" << ralo_.ramlog() << std::endl;
    ralo_.kill();
    exchange_.reset();
    OselLayerProcessTest::TearDown();
}

std::unique_ptr<CrAceIPMediaProxyC> MediaProxyTest::endpoint(unsigned channel)
{
    return std::make_unique<CrAceIPMediaProxyC>(SmPortReferenceC(1), channel);
}

// The monitor takes the records in the order sent: once a mark sent now has
// come, so has everything before it.
void MediaProxyTest::settle()
{
    CrMonSwiMonAsynchFacadeC::ackTraceSig();
    const std::string mark = markPrefix + std::to_string(++marks_);
    CrMonSwiMonAsynchFacadeC::sendDump(HeapStr(mark.c_str()));
    EXPECT_TRUE(oseltest__eventually([&] {
        for (const ExsimBytes& record : exchange_->received("crMonSwitchProc", dumpSig))
            if (textAt(record, 28, record.size()) == mark) return true;
        return false;
    }));
}

std::vector<ExsimBytes> MediaProxyTest::newOf(uint32_t sigNo)
{
    settle();
    const std::vector<ExsimBytes> all = exchange_->received("crMonSwitchProc", sigNo);
    size_t& from = seen_[sigNo];
    std::vector<ExsimBytes> out(all.begin() + long(std::min(from, all.size())), all.end());
    from = all.size();
    return out;
}

std::vector<std::string> MediaProxyTest::notes(unsigned short objId)
{
    std::vector<std::string> out;
    for (const ExsimBytes& record : newOf(textSig)) {
        const uint32_t kind = at<uint32_t>(record, 28);
        if (at<uint16_t>(record, 32) != objId || (kind != aceNoteKind && kind != aceErrorKind)) continue;
        out.push_back((kind == aceErrorKind ? "E" : "") + textAt(record, 40, record.size()));
    }
    return out;
}

std::vector<ProxyRecordS> MediaProxyTest::records(unsigned short objId)
{
    std::vector<ProxyRecordS> out;
    for (const ExsimBytes& record : newOf(aceSig)) {
        if (at<uint16_t>(record, 32) != objId) continue;
        ProxyRecordS one{at<uint32_t>(record, 28), {}, textAt(record, 68, 41), textAt(record, 109, 41)};
        for (size_t i = 0; i < 8; ++i) one.values.push_back(at<uint32_t>(record, 36 + 4 * i));
        out.push_back(one);
    }
    return out;
}

std::vector<std::string> MediaProxyTest::dumps()
{
    std::vector<std::string> out;
    for (const ExsimBytes& record : newOf(dumpSig)) {
        const std::string line = textAt(record, 28, record.size());
        if (line.rfind(markPrefix, 0) != 0) out.push_back(line);
    }
    return out;
}

std::vector<std::string> MediaProxyTest::raloLines()
{
    std::vector<std::string> out;
    for (const ExsimBytes& record : newOf(raloTraceSig)) out.push_back(textAt(record, 28, record.size()));
    return out;
}

int MediaProxyTest::ramlogCount(std::string const& text) const { return oseltest__occurrences(ralo_.ramlog(), text); }

CrIPInformationC proxytest__info(unsigned short localPort, unsigned short peerPort, ArMedDirectionEnu direction,
                                 std::string const& txCrypto, std::string const& rxCrypto)
{
    CrIPInformationC info;
    info.localIpAddress = 0x7F000001;
    info.localUdpPort = localPort;
    info.peerIpAddress = 0x7F000001;
    info.peerUdpPort = peerPort;
    info.codecType = 8;
    info.frameLength = 20;
    info.mediaDirection = direction;
    info.routeStatusSuccess = true;
    strncpy(info.txCryptoText, txCrypto.c_str(), sizeof info.txCryptoText - 1);
    strncpy(info.rxCryptoText, rxCrypto.c_str(), sizeof info.rxCryptoText - 1);
    return info;
}

std::string proxytest__crypto(char fill, std::string const& rest)
{
    return "crypto:1 AES_CM_128_HMAC_SHA1_80 inline:" + std::string(40, fill) + rest;
}
