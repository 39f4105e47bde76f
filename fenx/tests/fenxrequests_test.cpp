// Requesters, caches, records passed to the library and change
// registrations: the edge cases of the requests and the answer bookkeeping.

#include "support/fenxTestSupport.h"

#include "qavdwupcom.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace fenxrequests_test {

DwupcomFrameS ntpAnswer(const std::string& server)
{
    return DwupcomRecordC(MESSAGE_TYPE_NTP_SERVER_GET_RESPONSE, DWUPCOM_NTP_SERVER_GET_RESPONSE_SIZE)
        .word(104, 1)
        .text(108, server)
        .frame();
}

DwupcomFrameS timezoneAnswer(const std::string& zone)
{
    return DwupcomRecordC(MESSAGE_TYPE_TIMEZONE_GET_RESPONSE, DWUPCOM_TIMEZONE_GET_RESPONSE_SIZE)
        .text(104, zone)
        .frame();
}

DwupcomFrameS networkAnswer(const std::string& host)
{
    return DwupcomRecordC(MESSAGE_TYPE_NETWORK_GET_RESPONSE, DWUPCOM_NETWORK_GET_RESPONSE_SIZE)
        .text(6532, host)
        .frame();
}

// The three cached queries: request, answer number, daemon code, where the
// answer's text lies.
struct CachedS {
    uint32_t request;
    uint32_t answerNo;
    uint32_t code;
    size_t textAt;
};
const CachedS ntp{0xDF19, 0xDF1A, REQUEST_CODE_NTP_SERVER_GET, 10};
const CachedS timezone{0xDF1C, 0xDF1D, REQUEST_CODE_TIMEZONE_GET, 9};
const CachedS network{0xDF07, 0xDF08, REQUEST_CODE_NETWORK_GET, 5364};

class FenxRequests : public FenxTest {
protected:
    void answerEveryCachedQuery(const std::string& text)
    {
        daemon_->onRequest(REQUEST_CODE_NTP_SERVER_GET, [text](const DwupcomFrameS&) {
            return std::vector<DwupcomFrameS>{ntpAnswer(text)};
        });
        daemon_->onRequest(REQUEST_CODE_TIMEZONE_GET, [text](const DwupcomFrameS&) {
            return std::vector<DwupcomFrameS>{timezoneAnswer(text)};
        });
        daemon_->onRequest(REQUEST_CODE_NETWORK_GET, [text](const DwupcomFrameS&) {
            return std::vector<DwupcomFrameS>{networkAnswer(text)};
        });
    }

    std::string ask(const CachedS& query)
    {
        request(query.request);
        const FenxBytes a = answer(query.answerNo);
        return a.empty() ? "none" : fenxtest__text(a, query.textAt, 64);
    }

    const uint32_t me = static_cast<uint32_t>(syscall(SYS_gettid));
};

TEST_F(FenxRequests, SameProcessTwiceBeforeTheAnswer)
{
    // Network: the second request replaces the first entry.
    request(0xDF07);
    request(0xDF07);
    ASSERT_TRUE(daemon_->waitFor(REQUEST_CODE_NETWORK_GET, 2));
    daemon_->send(networkAnswer("once"));
    EXPECT_EQ("once", fenxtest__text(answer(0xDF08), 5364, 101));
    EXPECT_TRUE(answer(0xDF08, 300).empty());

    // Date and time: both entries stay, both are answered from one answer.
    request(0xDF1E);
    request(0xDF1E);
    ASSERT_TRUE(daemon_->waitFor(REQUEST_CODE_DATETIME_GET, 2));
    daemon_->send(DwupcomRecordC(MESSAGE_TYPE_DATETIME_GET_RESPONSE, DWUPCOM_DATETIME_GET_RESPONSE_SIZE)
                      .word(104, 3)
                      .frame());
    EXPECT_EQ(3, answer(0xDF1F)[13]);
    EXPECT_EQ(3, answer(0xDF1F)[13]);
    EXPECT_TRUE(answer(0xDF1F, 300).empty());
}

TEST_F(FenxRequests, OneMdBlockAnswerServesTwoProcesses)
{
    const std::string eid(40, 'e');
    FenxRequesterC other("dectAsker", fenx_, 0xDF15, 0xDF16, testwait__patienceMs);
    request(0xDF13);
    ASSERT_TRUE(daemon_->waitFor(REQUEST_CODE_MDBLOCK_GET, 2));
    daemon_->send(DwupcomRecordC(MESSAGE_TYPE_MDBLOCK_RESPONSE, DWUPCOM_MDBLOCK_RESPONSE_SIZE)
                      .text(204, "dect-id")
                      .text(304, eid)
                      .frame());
    const FenxBytes mine = answer(0xDF14);
    ASSERT_EQ(44u, mine.size());
    EXPECT_EQ(1, mine[8]);
    EXPECT_EQ(std::string(33, 'e'), fenxtest__text(mine, 9, 35)) << "at most 33 characters";
    const FenxBytes theirs = other.result();
    ASSERT_EQ(44u, theirs.size());
    EXPECT_EQ(0xDF16u, fenxtest__host(theirs, 0));
    EXPECT_EQ("dect-id", fenxtest__text(theirs, 9, 34));
    EXPECT_TRUE(answer(0xDF16, 200).empty()) << "each process gets only its own answer";
}

TEST_F(FenxRequests, CachedAnswersAndInterfaceTimeouts)
{
    struct RowS {
        int item;
        bool ntpAsked, timezoneAsked, networkAsked;
    };
    const RowS rows[] = {
        {5, false, false, false}, {0, true, true, true},   {1, false, false, true}, {2, false, false, true},
        {3, false, false, true},  {4, true, false, false}, {6, false, true, false}, {7, false, false, false},
        {-1, false, false, false},
    };
    answerEveryCachedQuery("first");
    for (const CachedS* query : {&ntp, &timezone, &network}) EXPECT_EQ("first", ask(*query));
    int round = 0;
    for (const RowS& row : rows) {
        const std::string text = "round" + std::to_string(++round);
        answerEveryCachedQuery(text);
        const size_t before[] = {daemon_->requests(ntp.code).size(), daemon_->requests(timezone.code).size(),
                                 daemon_->requests(network.code).size()};
        request(0xDF26, 12, fenxtest__payload(12, {{8, fenxtest__net32Bytes(row.item)}}));
        const bool asked[] = {row.ntpAsked, row.timezoneAsked, row.networkAsked};
        const CachedS* queries[] = {&ntp, &timezone, &network};
        for (int q = 0; q < 3; ++q) {
            const std::string got = ask(*queries[q]);
            EXPECT_EQ(before[q] + (asked[q] ? 1 : 0), daemon_->requests(queries[q]->code).size())
                << "item " << row.item << " query " << q;
            if (asked[q]) {
                EXPECT_EQ(text, got) << "item " << row.item << " query " << q;
            }
        }
    }
}

TEST_F(FenxRequests, AnAnswerWithNobodyWaitingStillFillsTheCache)
{
    daemon_->send(ntpAnswer("unasked"));
    daemon_->send(timezoneAnswer("zone"));
    ASSERT_TRUE(fenxtest__eventually([&] { return program_.out().find("TIMEZONE_GET_RESPONSE") != std::string::npos; }));
    connectionState();
    request(0xDF19);
    const FenxBytes a = answer(0xDF1A);
    EXPECT_EQ("unasked", fenxtest__text(a, 10, 64));
    EXPECT_EQ(0u, daemonRequests(REQUEST_CODE_NTP_SERVER_GET));
}

TEST_F(FenxRequests, EventLogRecords)
{
    struct RowS {
        char letter;
        std::string text;
        int32_t severity;
        std::string logged;
    };
    const RowS rows[] = {
        {'A', "alarm", 3, "alarm"},   {'C', "critical", 3, "critical"},       {'E', "error", 2, "error"},
        {'W', "warning", 1, "warning"}, {'X', "unknown letter", 0, ""},       {'E', "", 2, ""},
        {'W', std::string(150, 'w'), 1, std::string(100, 'w')},
    };
    for (const RowS& row : rows) {
        FenxBytes payload = fenxtest__payload(9 + row.text.size() + 1, {{8, {static_cast<uint8_t>(row.letter)}}});
        std::copy(row.text.begin(), row.text.end(), payload.begin() + 5);
        request(0xDF1B, 4 + payload.size(), payload);
    }
    ASSERT_TRUE(daemon_->waitFor(REQUEST_CODE_EVENTLOG_SET, std::size(rows)));
    const std::vector<DwupcomFrameS> records = daemon_->requests(REQUEST_CODE_EVENTLOG_SET);
    for (size_t i = 0; i < std::size(rows); ++i) {
        ASSERT_EQ(208u, records[i].bytes.size());
        EXPECT_EQ(static_cast<uint32_t>(rows[i].severity), fenxtest__host(records[i].bytes, 104)) << rows[i].letter;
        EXPECT_EQ(rows[i].logged, fenxtest__text(records[i].bytes, 108, 100)) << rows[i].letter;
    }
}

TEST_F(FenxRequests, SensorAndConfirmationRecords)
{
    request(0xDF0D);
    request(0xDF0E, 20, fenxtest__payload(20, {{8, {0x81, 0xFF, 0, 1, 0x7F, 0x80, 5, 0xEE, 0xC8}}}));
    FenxBytes reboot = fenxtest__payload(9 + 6, {{8, {65}}, {9, fenxtest__textBytes("reboot")}});
    request(0xDF0F, 4 + reboot.size(), reboot);
    request(0xDF11, 9, fenxtest__payload(9, {{8, {64}}}));
    EXPECT_EQ(8u, answer(0xDF10).size());
    EXPECT_EQ(8u, answer(0xDF12).size());

    ASSERT_TRUE(daemon_->waitFor(REQUEST_CODE_CONFIRMATION_EVENT, 2));
    EXPECT_EQ(1u, daemon_->requests(REQUEST_CODE_SENSOR_GET).size());
    const FenxBytes sensor = daemon_->requests(REQUEST_CODE_SENSOR_SET).at(0).bytes;
    ASSERT_EQ(136u, sensor.size());
    const int32_t values[] = {-127, -1, 0, 1, 127, -128, 5};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(values[i], static_cast<int32_t>(fenxtest__host(sensor, 104 + 4 * i)));
    EXPECT_EQ(200u, fenxtest__host(sensor, 132)) << "byte 16, unsigned; byte 15 is not read";
    const std::vector<DwupcomFrameS> confirmations = daemon_->requests(REQUEST_CODE_CONFIRMATION_EVENT);
    EXPECT_EQ(65u, fenxtest__host(confirmations[0].bytes, 104));
    EXPECT_EQ("reboot", fenxtest__text(confirmations[0].bytes, 108, 100));
    EXPECT_EQ(64u, fenxtest__host(confirmations[1].bytes, 104));
    EXPECT_EQ("", fenxtest__text(confirmations[1].bytes, 108, 100));
    EXPECT_NE(std::string::npos, program_.out().find("[FENX] handleSig: handleSendSensorSetRequest"));
}

TEST_F(FenxRequests, SecurityFtpAndCertificatesGoToTheDaemon)
{
    request(0xDF09);
    request(0xDF09);
    request(0xDF20);
    ASSERT_TRUE(daemon_->waitFor(REQUEST_CODE_FTP_GET, 1));
    ASSERT_TRUE(daemon_->waitFor(REQUEST_CODE_CERTIFICATE_GET_ACTIVE_FILES, 2));
    EXPECT_EQ(104u, daemon_->requests(REQUEST_CODE_CERTIFICATE_GET_ACTIVE_FILES)[0].bytes.size());
    daemon_->send(DwupcomRecordC(MESSAGE_TYPE_CERTIFICATE_GET_ACTIVE_FILES_RESPONSE,
                                 DWUPCOM_CERTIFICATE_GET_ACTIVE_FILES_RESPONSE_SIZE)
                      .word(104, 1)
                      .frame());
    EXPECT_EQ(1, fenxtest__net32(answer(0xDF0A), 12));
    EXPECT_TRUE(answer(0xDF0A, 300).empty()) << "one entry per process for the certificates";
}

TEST_F(FenxRequests, ConfigurationEventsRequeryAndNotify)
{
    for (int item : {1, 2, 4, 5, 6}) {
        request(0xDF23, 16, fenxtest__payload(16, {{8, fenxtest__net32Bytes(item)}, {12, fenxtest__net32Bytes(me)}}));
    }
    // Twice registered is one entry.
    request(0xDF23, 16, fenxtest__payload(16, {{8, fenxtest__net32Bytes(4)}, {12, fenxtest__net32Bytes(me)}}));
    answerEveryCachedQuery("requeried");
    connectionState();  // fenx has handled the requests before the event comes

    struct RowS {
        int code;
        uint32_t requeried;  // 0: none
        int notified;        // -1: none
    };
    const RowS rows[] = {
        {2, REQUEST_CODE_NETWORK_GET, 1},     {3, REQUEST_CODE_NETWORK_GET, 1},
        {4, REQUEST_CODE_NTP_SERVER_GET, 4},  {5, 0, 5},
        {6, REQUEST_CODE_TIMEZONE_GET, 6},    {7, 0, -1},
    };
    for (const RowS& row : rows) {
        const size_t before = row.requeried != 0 ? daemon_->requests(row.requeried).size() : 0;
        daemon_->send(
            DwupcomRecordC(MESSAGE_TYPE_CONFIGURATION_EVENT, DWUPCOM_CONFIGURATION_EVENT_SIZE).word(104, row.code).frame());
        const FenxBytes note = answer(0xDF25, row.notified < 0 ? 300 : testwait__patienceMs);
        if (row.notified < 0) {
            EXPECT_TRUE(note.empty()) << row.code;
        } else {
            ASSERT_EQ(12u, note.size()) << row.code;
            EXPECT_EQ(row.notified, fenxtest__net32(note, 8)) << row.code;
            EXPECT_TRUE(answer(0xDF25, 200).empty()) << "one notification, code " << row.code;
        }
        if (row.requeried != 0) {
            EXPECT_TRUE(daemon_->waitFor(row.requeried, before + 1)) << row.code;
        }
    }
    EXPECT_TRUE(answer(0xDF08, 200).empty()) << "the re-query's answer goes to nobody";
    EXPECT_EQ("requeried", ask(network)) << "but fills the cache";
    EXPECT_EQ("requeried", ask(timezone));

    request(0xDF24, 16, fenxtest__payload(16, {{8, fenxtest__net32Bytes(4)}, {12, fenxtest__net32Bytes(me)}}));
    connectionState();  // fenx has handled the requests before the event comes
    daemon_->send(DwupcomRecordC(MESSAGE_TYPE_CONFIGURATION_EVENT, DWUPCOM_CONFIGURATION_EVENT_SIZE).word(104, 4).frame());
    EXPECT_TRUE(answer(0xDF25, 500).empty()) << "deregistered";
}

}  // namespace
