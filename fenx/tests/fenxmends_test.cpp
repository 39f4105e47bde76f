// What fenx does with signals and records that are not what they should
// be: foreign call-back events and timer expiries, short requests, texts
// without an end, unknown operations, and requesters whose answer never
// comes.

#include "support/fenxTestSupport.h"

#include "qavdwupcom.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace fenxmends_test {

const uint16_t unexpectedSignal = 12;

class FenxMends : public FenxTest {
protected:
    // 'E' 12 reports of this signal number.
    size_t unexpected(uint32_t sigNo) const
    {
        size_t count = 0;
        for (const FenxBytes& report : errors_.of(0x1101)) {
            uint16_t code = 0;
            memcpy(&code, report.data() + 12, 2);
            if (code == unexpectedSignal && fenxtest__host(report, 16) == sigNo) ++count;
        }
        return count;
    }
};

TEST_F(FenxMends, CallBackEventsAndTimerExpiriesFromOutsideAreNotActedOn)
{
    const FenxBytes address = {0xEF, 0xBE, 0xAD, 0xDE, 0x01, 0x00, 0x00, 0x00};
    request(0xDF22, 16, fenxtest__payload(16, {{8, address}}));
    request(0xDF22, 8);
    request(0x1200, 16, fenxtest__payload(16, {{8, address}}));
    request(0x1200, 4);
    EXPECT_EQ(1, connectionState());
    EXPECT_EQ(2, fenxtest__count(program_.out(), "[FENX] handleSig: call-back event from 0x"));
    EXPECT_EQ(0u, unexpected(0xDF22));
    EXPECT_EQ(0u, unexpected(0x1200)) << "an expiry signal is consumed";
    EXPECT_TRUE(program_.running());
}

TEST_F(FenxMends, RequestsTooShortForTheirFieldsAreConsumedWithoutEffect)
{
    const uint32_t me = static_cast<uint32_t>(syscall(SYS_gettid));
    request(0xDF0E, 16, fenxtest__payload(16, {{8, {1, 2, 3, 4, 5, 6, 7}}}));
    request(0xDF1B, 8);
    request(0xDF0F, 8);
    request(0xDF11, 8);
    request(0xDF23, 12, fenxtest__payload(12, {{8, fenxtest__net32Bytes(1)}}));
    request(0xDF26, 8);
    EXPECT_EQ(0u, daemonRequests(REQUEST_CODE_SENSOR_SET)) << "daemonRequests waits for fenx to handle them";
    for (uint32_t code : {REQUEST_CODE_EVENTLOG_SET, REQUEST_CODE_CONFIRMATION_EVENT}) {
        EXPECT_EQ(0u, daemon_->requests(code).size()) << code;
    }
    EXPECT_TRUE(answer(0xDF10, 100).empty());
    EXPECT_TRUE(answer(0xDF12, 100).empty());
    daemon_->send(DwupcomRecordC(MESSAGE_TYPE_CONFIGURATION_EVENT, DWUPCOM_CONFIGURATION_EVENT_SIZE).word(104, 1).frame());
    EXPECT_TRUE(answer(0xDF25, 300).empty()) << "the short registration registered nobody";
    for (uint32_t sigNo : {0xDF0Eu, 0xDF1Bu, 0xDF0Fu, 0xDF23u, 0xDF26u}) EXPECT_EQ(0u, unexpected(sigNo)) << sigNo;

    // The same requests whole do their work.
    request(0xDF23, 16, fenxtest__payload(16, {{8, fenxtest__net32Bytes(1)}, {12, fenxtest__net32Bytes(me)}}));
    request(0xDF0E, 17, fenxtest__payload(17, {{8, {1, 2, 3, 4, 5, 6, 7}}}));
    connectionState();  // fenx has handled the requests before the event comes
    daemon_->send(DwupcomRecordC(MESSAGE_TYPE_CONFIGURATION_EVENT, DWUPCOM_CONFIGURATION_EVENT_SIZE).word(104, 1).frame());
    EXPECT_EQ(1, fenxtest__net32(answer(0xDF25), 8));
    EXPECT_TRUE(daemon_->waitFor(REQUEST_CODE_SENSOR_SET, 1));
}

TEST_F(FenxMends, RequestTextsEndWithTheBuffer)
{
    // 20 letters and no end: the text is what the buffer holds.
    FenxBytes payload = fenxtest__payload(29, {{8, {'E'}}});
    std::fill(payload.begin() + 5, payload.end(), 'q');
    request(0xDF1B, 29, payload);
    ASSERT_TRUE(daemon_->waitFor(REQUEST_CODE_EVENTLOG_SET, 1));
    EXPECT_EQ(std::string(20, 'q'), fenxtest__text(daemon_->requests(REQUEST_CODE_EVENTLOG_SET)[0].bytes, 108, 100));
}

TEST_F(FenxMends, LibraryTextsStayInTheirFields)
{
    // A time-zone text that fills its whole field runs into the flag word.
    DwupcomRecordC zone(MESSAGE_TYPE_TIMEZONE_GET_RESPONSE, DWUPCOM_TIMEZONE_GET_RESPONSE_SIZE);
    zone.text(104, std::string(100, 'z')).word(204, 0x41414141);
    daemon_->answerNext(REQUEST_CODE_TIMEZONE_GET, {zone.frame()});
    request(0xDF1C);
    const FenxBytes a = answer(0xDF1D);
    ASSERT_EQ(112u, a.size());
    EXPECT_EQ(1, a[8]);
    EXPECT_EQ(std::string(99, 'z'), fenxtest__text(a, 9, 103));
    for (size_t i = 9 + 99; i < a.size(); ++i) EXPECT_EQ(0, a[i]) << i;
}

TEST_F(FenxMends, UnknownOperationsAndOtherFamiliesAreReported)
{
    for (uint32_t sigNo : {0xDF08u, 0xDF25u, 0xDF27u, 0xDF00u, 0x4711u}) request(sigNo, 8);
    ASSERT_TRUE(fenxtest__eventually([&] { return unexpected(0x4711) == 1; }));
    for (uint32_t sigNo : {0xDF08u, 0xDF25u, 0xDF27u, 0xDF00u}) EXPECT_EQ(1u, unexpected(sigNo)) << sigNo;
}

TEST_F(FenxMends, AnItemKeepsAtMost32WaitingEntries)
{
    for (int i = 0; i < 40; ++i) request(0xDF1E);
    ASSERT_TRUE(daemon_->waitFor(REQUEST_CODE_DATETIME_GET, 40));
    daemon_->send(DwupcomRecordC(MESSAGE_TYPE_DATETIME_GET_RESPONSE, DWUPCOM_DATETIME_GET_RESPONSE_SIZE).frame());
    int answers = 0;
    while (!answer(0xDF1F, answers < 32 ? testwait__patienceMs : 300).empty()) ++answers;
    EXPECT_EQ(32, answers);
    EXPECT_EQ(8, fenxtest__count(program_.out(), "[FENX] storeRequesterAndItem: item 7 has 32 waiting, dropped the oldest"));
}

}  // namespace
