// A media-proxy port of the switching program once the proxy is in use: the
// switch object gets the real endpoint, which allocates its proxy endpoint
// and, when the object is freed, closes and frees it.

#include "support/brolCalls.h"

using namespace brolCalls;

namespace brolmediaproxy_test {

const uint16_t proxyPort = 60;
const uint32_t mediaProxyUpSig = 0xE215;

class BrolMediaProxy : public BrolCallsTest {
 protected:
  ExchangeSimConfigS exchange() const override
  {
    ExchangeSimConfigS config = BrolCallsTest::exchange();
    config.ports[proxyPort] = {31, 0};
    return config;
  }
};

TEST_F(BrolMediaProxy, APortOfTheProxyGetsARealEndpoint)
{
  startBoth();
  fakeAce("port 60 real=1");
  send(swi_, broltest__signal(mediaProxyUpSig, 8));
  send(swi_, allocRequest(proxyPort, 3, 31));
  barrier();
  EXPECT_TRUE(silent(failureSig, 200));
  EXPECT_EQ(aceLineCount(), 0u) << "no fake endpoint";
  const std::vector<ExsimBytes> allocated = exchange_->received("raloContProc", 0xE205);
  ASSERT_EQ(allocated.size(), 1u);
  EXPECT_EQ(broltest__net32(allocated[0], 8), proxyPort);
  EXPECT_EQ(broltest__net32(allocated[0], 12), 3u);

  send(swi_, freeRequest(proxyPort, 3));
  barrier();
  for (uint32_t sigNo : {0xE209u, 0xE20Au, 0xE206u}) {
    const std::vector<ExsimBytes> got = exchange_->received("raloContProc", sigNo);
    ASSERT_EQ(got.size(), 1u) << std::hex << sigNo;
    EXPECT_EQ(broltest__net32(got[0], 8), proxyPort);
    EXPECT_EQ(broltest__net32(got[0], 12), 3u);
  }
}

}  // namespace
