// Each 0xDF request answered from one scripted daemon answer, byte for
// byte, against a real ruvo with the real fenx.

#include "support/fenxTestSupport.h"

#include "qavdwupcom.h"

namespace fenxanswers_test {

struct AnswerCaseS {
    std::string name;
    std::string version;
    uint32_t request;
    uint32_t daemonCode;
    DwupcomFrameS daemonAnswer;
    uint32_t answerNo;
    size_t answerSize;
    std::function<void(const FenxBytes&)> check;
};

std::string repeated(char c, size_t n) { return std::string(n, c); }

DwupcomRecordC networkRecord(int gateways)
{
    DwupcomRecordC record(MESSAGE_TYPE_NETWORK_GET_RESPONSE, DWUPCOM_NETWORK_GET_RESPONSE_SIZE);
    record.word(104, 2).text(108, "dns-a").text(208, "dns-b").word(308, 2);
    for (int i = 0; i < 2; ++i) {
        const size_t entry = 312 + 1244 * i;
        record.text(entry, "eth" + std::to_string(i))
            .word(entry + 100, 7)
            .word(entry + 104, 0)
            .text(entry + 108, "addr" + std::to_string(i))
            .word(entry + 208, 1)
            .word(entry + 212, 1500)
            .text(entry + 216, "mask")
            .word(entry + 524, 1)
            .text(entry + 528, "t528")
            .text(entry + 628, "t628")
            .text(entry + 728, "t728")
            .word(entry + 828, 1)
            .text(entry + 832, "t832")
            .text(entry + 932, "t932")
            .text(entry + 1032, "t1032")
            .text(entry + 1132, "t1132")
            .word(entry + 1232, -5);
    }
    record.text(6532, "host").text(6632, "domain").word(6732, gateways);
    for (int g = 0; g < gateways; ++g) {
        const size_t entry = 6736 + 808 * g;
        const std::string n = std::to_string(g);
        record.text(entry, "gw" + n).text(entry + 100, "b" + n).text(entry + 204, "c" + n).text(entry + 304, "d" + n);
        record.text(entry + 404, "e" + n).text(entry + 508, "f" + n).text(entry + 608, "g" + n).text(entry + 708, "h" + n);
    }
    return record;
}

void checkNetworkHead(const FenxBytes& a)
{
    EXPECT_EQ(1, a[8]);
    EXPECT_EQ(2, fenxtest__net32(a, 12));
    EXPECT_EQ("dns-a", fenxtest__text(a, 16, 101));
    EXPECT_EQ("dns-b", fenxtest__text(a, 117, 101));
    EXPECT_EQ(2, fenxtest__net32(a, 220));
    for (int i = 0; i < 2; ++i) {
        const size_t e = 224 + 1028 * i;
        EXPECT_EQ("eth" + std::to_string(i), fenxtest__text(a, e, 101));
        EXPECT_EQ(1, a[e + 101]) << "non-zero is 1";
        EXPECT_EQ(0, a[e + 102]);
        EXPECT_EQ("addr" + std::to_string(i), fenxtest__text(a, e + 103, 101));
        EXPECT_EQ(1, a[e + 204]);
        EXPECT_EQ(1500, fenxtest__net32(a, e + 208));
        EXPECT_EQ("mask", fenxtest__text(a, e + 212, 101));
        EXPECT_EQ(1, a[e + 313]);
        EXPECT_EQ("t528", fenxtest__text(a, e + 314, 101));
        EXPECT_EQ("t628", fenxtest__text(a, e + 415, 101));
        EXPECT_EQ("t728", fenxtest__text(a, e + 516, 101));
        EXPECT_EQ(1, a[e + 617]);
        EXPECT_EQ("t832", fenxtest__text(a, e + 618, 101));
        EXPECT_EQ("t932", fenxtest__text(a, e + 719, 101));
        EXPECT_EQ("t1032", fenxtest__text(a, e + 820, 101));
        EXPECT_EQ("t1132", fenxtest__text(a, e + 921, 101));
        EXPECT_EQ(-5, fenxtest__net32(a, e + 1024));
    }
    EXPECT_EQ(0, a[224 + 1028 * 2]) << "no third interface";
    EXPECT_EQ("host", fenxtest__text(a, 5364, 101));
    EXPECT_EQ("domain", fenxtest__text(a, 5465, 101));
}

const std::vector<AnswerCaseS>& cases()
{
    static const std::vector<AnswerCaseS> all = {
        {"NetworkTenGateways", "2.0", 0xDF07, REQUEST_CODE_NETWORK_GET, networkRecord(10).frame(), 0xDF08, 13672,
         [](const FenxBytes& a) {
             checkNetworkHead(a);
             EXPECT_EQ(10, fenxtest__net32(a, 5568));
             const size_t last = 5572 + 810 * 9;
             const std::vector<std::pair<size_t, std::string>> fields = {
                 {0, "gw9"}, {101, "b9"}, {203, "c9"}, {304, "d9"}, {405, "e9"}, {507, "f9"}, {608, "g9"}, {709, "h9"}};
             for (const auto& [offset, text] : fields) EXPECT_EQ(text, fenxtest__text(a, last + offset, 101));
             EXPECT_EQ("gw0", fenxtest__text(a, 5572, 101));
         }},
        {"NetworkBefore125", "1.2.4.99", 0xDF07, REQUEST_CODE_NETWORK_GET, networkRecord(3).frame(), 0xDF08, 13672,
         [](const FenxBytes& a) {
             checkNetworkHead(a);
             EXPECT_EQ(-1, fenxtest__net32(a, 5568));
             EXPECT_EQ("", fenxtest__text(a, 5572, 101)) << "no gateway entries";
         }},
        {"Certificates", "2.0", 0xDF09, REQUEST_CODE_CERTIFICATE_GET_ACTIVE_FILES,
         DwupcomRecordC(MESSAGE_TYPE_CERTIFICATE_GET_ACTIVE_FILES_RESPONSE,
                        DWUPCOM_CERTIFICATE_GET_ACTIVE_FILES_RESPONSE_SIZE)
             .word(104, 2)
             .text(108, "a.pem")
             .text(364, repeated('k', 255))
             .text(620, "beyond the count")
             .text(2668, "chain.pem")
             .frame(),
         0xDF0A, 2844,
         [](const FenxBytes& a) {
             EXPECT_EQ(1, a[8]);
             EXPECT_EQ(2, fenxtest__net32(a, 12));
             EXPECT_EQ("a.pem", fenxtest__text(a, 16, 257));
             EXPECT_EQ(repeated('k', 255), fenxtest__text(a, 273, 257));
             EXPECT_EQ("", fenxtest__text(a, 530, 257));
             EXPECT_EQ("chain.pem", fenxtest__text(a, 2586, 257));
         }},
        {"Calibration", "2.0", 0xDF17, REQUEST_CODE_MDBLOCK_GET,
         DwupcomRecordC(MESSAGE_TYPE_MDBLOCK_RESPONSE, DWUPCOM_MDBLOCK_RESPONSE_SIZE)
             .text(1804, "cal0")
             .text(1804 + 800, repeated('z', 99))
             .frame(),
         0xDF18, 920,
         [](const FenxBytes& a) {
             EXPECT_EQ(1, a[8]);
             EXPECT_EQ("cal0", fenxtest__text(a, 9, 101));
             EXPECT_EQ(repeated('z', 99), fenxtest__text(a, 9 + 808, 101));
         }},
        {"NtpCutAt64", "2.0", 0xDF19, REQUEST_CODE_NTP_SERVER_GET,
         DwupcomRecordC(MESSAGE_TYPE_NTP_SERVER_GET_RESPONSE, DWUPCOM_NTP_SERVER_GET_RESPONSE_SIZE)
             .word(104, 2)
             .text(108, repeated('n', 80))
             .text(208, "second")
             .word(508, 9)
             .frame(),
         0xDF1A, 76,
         [](const FenxBytes& a) {
             EXPECT_EQ(1, a[8]);
             EXPECT_EQ(1, a[9]);
             EXPECT_EQ(std::string(a.begin() + 10, a.begin() + 74), repeated('n', 64));
             EXPECT_EQ(0, a[74]);
             EXPECT_EQ(0, a[75]);
         }},
        {"Timezone", "2.0", 0xDF1C, REQUEST_CODE_TIMEZONE_GET,
         DwupcomRecordC(MESSAGE_TYPE_TIMEZONE_GET_RESPONSE, DWUPCOM_TIMEZONE_GET_RESPONSE_SIZE)
             .text(104, "Europe/Vienna")
             .word(204, 4)
             .frame(),
         0xDF1D, 112,
         [](const FenxBytes& a) {
             EXPECT_EQ(1, a[8]);
             EXPECT_EQ("Europe/Vienna", fenxtest__text(a, 9, 101));
         }},
        {"DateTime", "2.0", 0xDF1E, REQUEST_CODE_DATETIME_GET,
         DwupcomRecordC(MESSAGE_TYPE_DATETIME_GET_RESPONSE, DWUPCOM_DATETIME_GET_RESPONSE_SIZE)
             .word(104, 14)
             .word(108, 12)
             .word(112, 2026 + 65536)
             .word(116, 13)
             .word(120, 59)
             .word(124, 258)
             .frame(),
         0xDF1F, 20,
         [](const FenxBytes& a) {
             EXPECT_EQ(1, a[8]);
             EXPECT_EQ(0, a[9]);
             EXPECT_EQ(2026, fenxtest__net16(a, 10)) << "cut to 16 bits";
             EXPECT_EQ(12, a[12]);
             EXPECT_EQ(14, a[13]);
             EXPECT_EQ(13, a[14]);
             EXPECT_EQ(59, a[15]);
             EXPECT_EQ(2, a[16]) << "cut to 8 bits";
             EXPECT_EQ(0, fenxtest__net16(a, 18));
         }},
        {"SecurityFtp", "1.3.0.8", 0xDF20, REQUEST_CODE_FTP_GET,
         DwupcomRecordC(MESSAGE_TYPE_FTP_GET_RESPONSE, DWUPCOM_FTP_GET_RESPONSE_SIZE).word(104, 0).frame(), 0xDF21, 12,
         [](const FenxBytes& a) {
             EXPECT_EQ(1, a[8]);
             EXPECT_EQ(1, a[9]) << "deactivation supported";
             EXPECT_EQ(0, a[10]);
         }},
    };
    return all;
}

class FenxAnswer : public FenxTest, public ::testing::WithParamInterface<size_t> {
protected:
    void SetUp() override
    {
        FenxOptionsS options;
        options.version = cases()[GetParam()].version;
        startAll(options);
    }
};

TEST_P(FenxAnswer, OneDaemonAnswerGivesTheAnswerByteForByte)
{
    const AnswerCaseS& c = cases()[GetParam()];
    daemon_->answerNext(c.daemonCode, {c.daemonAnswer});
    request(c.request);
    const FenxBytes a = answer(c.answerNo);
    ASSERT_EQ(c.answerSize, a.size()) << program_.out();
    EXPECT_EQ(c.answerNo, fenxtest__host(a, 0));
    EXPECT_EQ(0u, fenxtest__host(a, 4));
    c.check(a);
    EXPECT_EQ(1u, daemon_->requests(c.daemonCode).size());
}

INSTANTIATE_TEST_SUITE_P(Table, FenxAnswer, ::testing::Range<size_t>(0, cases().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) { return cases()[info.param].name; });

}  // namespace
