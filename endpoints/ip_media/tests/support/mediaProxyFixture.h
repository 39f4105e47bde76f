#pragma once
// Media-proxy endpoints built for real in the test's own thread, opened at a
// private kernel server as the switching process "crSwiContProc", against
// the real ralo. The exchange around them is played by peers: the system
// manager (also ralo's start-up subscription), the error process and the
// switch monitor, which keeps every trace record of brol and ralo.

#include "support/oselLayerProcess.h"

#include "CrAceIPMediaProxyC.h"
#include "exchangesim.h"
#include "raloprogram.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// One 0x6E02 record of an endpoint.
struct ProxyRecordS {
    unsigned type;
    std::vector<unsigned> values;
    std::string text1, text2;
};

class MediaProxyTest : public OselLayerProcessTest {
protected:
    MediaProxyTest() : OselLayerProcessTest("crSwiContProc") {}
    void SetUp() override;
    void TearDown() override;

    // The endpoint of port reference 1 and that channel.
    std::unique_ptr<CrAceIPMediaProxyC> endpoint(unsigned channel);

    // What the endpoint traced since the last call: its notes and errors
    // ("E" before an error), its 0x6E02 records, the dump lines. Each call
    // acknowledges the records, so that none is dropped.
    std::vector<std::string> notes(unsigned short objId);
    std::vector<ProxyRecordS> records(unsigned short objId);
    std::vector<std::string> dumps();
    // The lines ralo traced to the monitor since the last call
    // ("RALO recv sig: RaloOpenIpRx", ...).
    std::vector<std::string> raloLines();
    int ramlogCount(std::string const& text) const;

    std::unique_ptr<ExchangeSimC> exchange_;
    RaloProgramC ralo_;

private:
    void settle();
    std::vector<ExsimBytes> newOf(uint32_t sigNo);
    std::map<uint32_t, size_t> seen_;
    unsigned marks_ = 0;
};

// A configure request's details: codec 8, 20 ms, peer 127.0.0.1.
CrIPInformationC proxytest__info(unsigned short localPort, unsigned short peerPort, ArMedDirectionEnu direction,
                                 std::string const& txCrypto = "", std::string const& rxCrypto = "");
// "crypto:1 AES_CM_128_HMAC_SHA1_80 inline:" and 40 characters of the
// key (repeated fill), then the rest.
std::string proxytest__crypto(char fill, std::string const& rest = "");
