// The daemon's own events: shutdown and restart confirmations to the system
// manager, fan and CPU alarms to the error process, platform call-back
// events as change notifications.

#include "support/fenxTestSupport.h"

#include "qavdwupcom.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace fenxevents_test {

const uint16_t alarmLoggedIn = 16876;

DwupcomFrameS callbackEvent(int32_t subType, int32_t code, int32_t value)
{
    return DwupcomRecordC(MESSAGE_TYPE_CALLBACK_EVENT, DWUPCOM_CALLBACK_EVENT_SIZE)
        .word(4, subType)
        .word(8, code)
        .word(12, value)
        .frame();
}

class FenxEvents : public FenxTest {
protected:
    void SetUp() override
    {
        FenxTest::SetUp();
        // The login's own alarm first, so that the counts below are the events'.
        ASSERT_TRUE(errors_.waitFor(0x1101, 1));
    }

    // Reports after the login's alarm, as (severity, code).
    std::vector<std::pair<char, uint16_t>> laterReports() const
    {
        std::vector<std::pair<char, uint16_t>> found;
        const std::vector<FenxBytes> all = errors_.of(0x1101);
        for (size_t i = 1; i < all.size(); ++i) {
            uint16_t code = 0;
            memcpy(&code, all[i].data() + 12, 2);
            found.emplace_back(static_cast<char>(fenxtest__host(all[i], 8)), code);
        }
        return found;
    }
};

TEST_F(FenxEvents, ConfirmationsReachTheSystemManager)
{
    for (int32_t code : {66, 64, 65}) {
        daemon_->send(DwupcomRecordC(MESSAGE_TYPE_CONFIRMATION_EVENT, DWUPCOM_CONFIRMATION_EVENT_SIZE)
                          .word(104, code)
                          .text(108, "by the platform")
                          .frame());
    }
    ASSERT_TRUE(systemManager_.waitFor(0xCE01, 2));
    connectionState();
    const std::vector<FenxBytes> commands = systemManager_.of(0xCE01);
    ASSERT_EQ(2u, commands.size()) << "code 66 has no effect";
    EXPECT_EQ(12u, commands[0].size());
    EXPECT_EQ(9, fenxtest__net32(commands[0], 8)) << "64: shut everything down";
    EXPECT_EQ(20, fenxtest__net32(commands[1], 8)) << "65: restart the host";
}

TEST_F(FenxEvents, FanAndCpuAlarms)
{
    struct RowS {
        int32_t subType, code, value;
        int alarm;  // -1: none
    };
    const RowS rows[] = {
        {SUBTYPE_INTEGER, 97, 1, 16660},      {SUBTYPE_INTEGER, 97, 0, 16876},  {SUBTYPE_INTEGER, 101, 2, 16659},
        {SUBTYPE_INTEGER, 101, 0, 16941},     {SUBTYPE_INTEGER_ARRAY, 97, 1, -1}, {SUBTYPE_STRING, 101, 1, -1},
        {SUBTYPE_INTEGER, 98, 1, -1},         {5, 97, 1, -1},
    };
    std::vector<std::pair<char, uint16_t>> expected;
    for (const RowS& row : rows) {
        daemon_->send(callbackEvent(row.subType, row.code, row.value));
        if (row.alarm >= 0) expected.emplace_back('A', static_cast<uint16_t>(row.alarm));
    }
    ASSERT_TRUE(errors_.waitFor(0x1101, 1 + expected.size()));
    connectionState();
    EXPECT_EQ(expected, laterReports());
    const FenxBytes report = errors_.of(0x1101).back();
    EXPECT_EQ(0u, fenxtest__host(report, 16));
    EXPECT_EQ(0xFFFF, report[162] | report[163] << 8) << "node 0xFFFF";
    EXPECT_NE(std::string::npos, program_.out().find("[FENX] eventCallback: Case is not forwarded to fenx"))
        << "sub-type 5";
}

TEST_F(FenxEvents, PlatformEventsNotifyTheirItems)
{
    const uint32_t me = static_cast<uint32_t>(syscall(SYS_gettid));
    for (int item : {7, 8}) {
        request(0xDF23, 16, fenxtest__payload(16, {{8, fenxtest__net32Bytes(item)}, {12, fenxtest__net32Bytes(me)}}));
    }
    connectionState();  // fenx has handled the requests before the event comes
    struct RowS {
        int32_t code;
        int item;  // -1: none
    };
    const RowS rows[] = {{0x75, 7}, {0x76, 7}, {0x77, 7}, {0x78, 8}, {0x79, -1}, {0x74, -1}};
    for (const RowS& row : rows) {
        daemon_->send(callbackEvent(SUBTYPE_STRING, row.code, 0));
        const FenxBytes note = answer(0xDF25, row.item < 0 ? 300 : testwait__patienceMs);
        if (row.item < 0) {
            EXPECT_TRUE(note.empty()) << row.code;
        } else {
            EXPECT_EQ(row.item, fenxtest__net32(note, 8)) << row.code;
        }
    }
}

TEST_F(FenxEvents, CallbackEventLinesShowTheirValues)
{
    daemon_->send(DwupcomRecordC(MESSAGE_TYPE_CALLBACK_EVENT, DWUPCOM_CALLBACK_EVENT_SIZE)
                      .word(4, SUBTYPE_INTEGER_ARRAY)
                      .word(8, 0x30)
                      .word(12, 2)
                      .word(16, 11)
                      .word(20, 22)
                      .frame());
    daemon_->send(DwupcomRecordC(MESSAGE_TYPE_CALLBACK_EVENT, DWUPCOM_CALLBACK_EVENT_SIZE)
                      .word(4, SUBTYPE_STRING)
                      .word(8, 0x31)
                      .text(16, "text value")
                      .frame());
    ASSERT_TRUE(fenxtest__eventually([&] {
        return fenxtest__count(program_.out(), "[FENX] handleFenxCallBackEvent: Received MESSAGE_TYPE_CALLBACK_EVENT") == 2;
    }));
    const std::string out = program_.out();
    for (const char* line : {"[FENX] eventCallback: Received CALLBACK_EVENT type=0xfe, sub_type=2, event_code=0x30\n",
                             "sub_type: SUBTYPE_INTEGER_ARRAY:\n", "    size: 2\n", "  value 0 : 11\n",
                             "  value 1 : 22\n", "sub_type: SUBTYPE_STRING:\n", "  value  : text value\n",
                             "[FENX] handleFenxCallBackEvent: Received MESSAGE_TYPE_CALLBACK_EVENT"}) {
        EXPECT_NE(std::string::npos, out.find(line)) << line;
    }
}

}  // namespace
