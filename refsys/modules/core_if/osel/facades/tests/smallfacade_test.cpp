// The MF tone and system-base facades against test peers playing
// "casaAllProc", "d3Vx3Proc" and the error process "maErrProc".

#include "support/oselLayerProcess.h"

#include "CasaMfrAsynchFacadeC.h"
#include "D3Vx3SbInfoAsynchFacadeC.h"
#include "testtime.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

namespace smallfacade_test {

uint16_t networkField(const OselBytes& bytes, size_t offset) { return ntohs(oseltest__field<uint16_t>(bytes, offset)); }

class SmallFacade : public OselLayerProcessTest {};

TEST_F(SmallFacade, MfToneChangedCarriesPortAndValuesInNetworkOrder) {
  OselRecordingPeerC casa("casaAllProc", {{0xD704, nullptr}});
  ASSERT_TRUE(casa.start());
  EXPECT_TRUE(CasaMfrAsynchFacadeC::sendMfToneChanged(SmPortReferenceC(0x0ABC), 0x1234, 0xFEDC));
  ASSERT_TRUE(casa.waitFor(1));
  const OselBytes got = casa.received()[0];
  EXPECT_EQ(got.size(), 16u);
  EXPECT_EQ(oseltest__field<uint32_t>(got, 0), 0xD704u);
  EXPECT_EQ(networkField(got, 8), 0x0ABC);
  EXPECT_EQ(networkField(got, 10), 0x1234);
  EXPECT_EQ(networkField(got, 12), 0xFEDC);
}

TEST_F(SmallFacade, SystemBaseQueryAnswersTheDriversByte) {
  for (const uint8_t onSystemBase : {0, 1}) {
    OselRecordingPeerC vx3("d3Vx3Proc", {{0x6404, [onSystemBase](const OselBytes& request) {
                                            OselBytes answer = request;
                                            answer[15] = onSystemBase;
                                            return answer;
                                          }}});
    ASSERT_TRUE(vx3.start());
    EXPECT_EQ(D3Vx3SbInfoAsynchFacadeC::sendAndWaitIsASystemBase(SmPortReferenceC(77), 3), onSystemBase == 1);
    const OselBytes request = vx3.received().at(0);
    EXPECT_EQ(request.size(), 16u);
    EXPECT_EQ(networkField(request, 12), 77);
    EXPECT_EQ(request[14], 3);
  }
}

TEST_F(SmallFacade, SystemBaseQueryWithoutAnswerIsReportedAndCountsAsSystemBase) {
  OselRecordingPeerC vx3("d3Vx3Proc", {{0x6404, nullptr}});
  OselRecordingPeerC errors("maErrProc", {{0x1101, nullptr}});
  ASSERT_TRUE(vx3.start() && errors.start());
  EXPECT_EQ("", testtime__callTakes(5000, [] {
    EXPECT_TRUE(D3Vx3SbInfoAsynchFacadeC::sendAndWaitIsASystemBase(SmPortReferenceC(78), 2));
  }));
  ASSERT_TRUE(errors.waitFor(1));
  const OselBytes report = errors.received()[0];
  EXPECT_EQ(oseltest__field<uint32_t>(report, 8), static_cast<uint32_t>('E'));
  EXPECT_EQ(oseltest__field<uint16_t>(report, 12), 42171);
  EXPECT_EQ(oseltest__field<uint32_t>(report, 16), 78u);
  EXPECT_EQ(oseltest__field<uint32_t>(report, 20), 2u);
  EXPECT_EQ(oseltest__field<uint32_t>(report, 24), 0u);
  EXPECT_EQ(oseltest__field<uint16_t>(report, 162), 0xFFFF);
}

}  // namespace
