// The daemon's version in the login answer switches the gateway list, the
// installed application version and FTP deactivation.

#include "support/fenxTestSupport.h"

#include "qavdwupcom.h"

namespace fenxversion_test {

struct GateS {
    std::string name;
    std::string version;
    bool gateways;
    bool appVersion;
    bool ftp;
};

const GateS gates[] = {
    {"V1_2_4", "1.2.4.99", false, false, false}, {"V1_2_5", "1.2.5", true, false, false},
    {"V1_2_5_10", "1.2.5.10", true, false, false}, {"V1_2_5_11", "1.2.5.11", true, true, false},
    {"V1_3", "1.3", true, true, false},          {"V1_3_0_7", "1.3.0.7", true, true, false},
    {"V1_3_0_8", "1.3.0.8", true, true, true},   {"V1_3_1", "1.3.1", true, true, true},
    {"V2_0", "2.0", true, true, true},
};

class FenxVersion : public FenxTest, public ::testing::WithParamInterface<GateS> {
protected:
    void SetUp() override
    {
        FenxOptionsS options;
        options.version = GetParam().version;
        startAll(options);
    }
};

TEST_P(FenxVersion, GatesFollowTheDaemonsVersion)
{
    const GateS& gate = GetParam();
    if (gate.appVersion) {
        ASSERT_TRUE(daemon_->waitFor(REQUEST_CODE_INSTALLED_SET_APP_VERSION, 1));
    }
    EXPECT_EQ(gate.appVersion ? 1u : 0u, daemonRequests(REQUEST_CODE_INSTALLED_SET_APP_VERSION));
    const std::vector<DwupcomFrameS> versions = daemon_->requests(REQUEST_CODE_INSTALLED_SET_APP_VERSION);
    if (gate.appVersion) {
        ASSERT_EQ(204u, versions[0].bytes.size());
        EXPECT_EQ(FENX_RELEASE_TAG, fenxtest__text(versions[0].bytes, 104, 100));
    }

    daemon_->answerNext(REQUEST_CODE_NETWORK_GET, {DwupcomRecordC(MESSAGE_TYPE_NETWORK_GET_RESPONSE,
                                                                  DWUPCOM_NETWORK_GET_RESPONSE_SIZE)
                                                       .word(6732, 1)
                                                       .text(6736, "gateway")
                                                       .frame()});
    request(0xDF07);
    const FenxBytes network = answer(0xDF08);
    ASSERT_EQ(13672u, network.size());
    EXPECT_EQ(gate.gateways ? 1 : -1, fenxtest__net32(network, 5568));
    EXPECT_EQ(gate.gateways ? "gateway" : "", fenxtest__text(network, 5572, 101));

    daemon_->answerNext(REQUEST_CODE_FTP_GET,
                        {DwupcomRecordC(MESSAGE_TYPE_FTP_GET_RESPONSE, DWUPCOM_FTP_GET_RESPONSE_SIZE).frame()});
    request(0xDF20);
    const FenxBytes ftp = answer(0xDF21);
    ASSERT_EQ(12u, ftp.size());
    const FenxBytes expected = gate.ftp ? FenxBytes{1, 1, 0, 0} : FenxBytes{1, 0, 1, 0};
    EXPECT_EQ(expected, FenxBytes(ftp.begin() + 8, ftp.end()));
    EXPECT_EQ(gate.ftp ? 1u : 0u, daemonRequests(REQUEST_CODE_FTP_GET));
}

INSTANTIATE_TEST_SUITE_P(Gates, FenxVersion, ::testing::ValuesIn(gates),
                         [](const ::testing::TestParamInfo<GateS>& info) { return info.param.name; });

}  // namespace
