// The stand-in client library against the test daemon: requests carry their
// code and a copy of their record, answers come back on the library's
// thread zero-filled to their type's size, a closed socket gives
// MESSAGE_TYPE_UNDEF, and without the setting there is no connection.

#include "dwupcomdaemon.h"

#include "qavdwupcom.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace dwupcomdaemon_test {

struct DeliveredS {
    unsigned short type;
    bool withData;
    size_t size;
    std::vector<uint8_t> bytes;  // the record up to size
};

std::mutex deliveredLock;
std::condition_variable deliveredChanged;
std::vector<DeliveredS> delivered;

void collect(unsigned short type, void* data)
{
    DeliveredS entry{type, data != nullptr, data != nullptr ? malloc_usable_size(data) : 0, {}};
    if (data != nullptr) entry.bytes.assign(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + entry.size);
    free(data);
    std::lock_guard<std::mutex> hold(deliveredLock);
    delivered.push_back(std::move(entry));
    deliveredChanged.notify_all();
}

// The n-th delivery (from 0), waiting for it up to 5 s.
bool deliveredAt(size_t n, DeliveredS* entry)
{
    std::unique_lock<std::mutex> hold(deliveredLock);
    const bool came = deliveredChanged.wait_for(hold, std::chrono::seconds(5), [n] { return delivered.size() > n; });
    if (came) *entry = delivered[n];
    return came;
}

class StandInLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/dwupcom.XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        dir_ = pattern;
        daemon_ = std::make_unique<DwupcomDaemonC>(dir_ + "/s");
        ASSERT_TRUE(daemon_->start());
        setenv("OSEL_DWUPCOM_SOCKET", daemon_->path().c_str(), 1);
        dwupcom_set_callback(collect);
    }
    void TearDown() override
    {
        // The reader thread outlives the test: its last delivery must not
        // reach the collection that the program's end destroys.
        dwupcom_set_callback(nullptr);
        daemon_->stop();
        rmdir(dir_.c_str());
    }

    std::string dir_;
    std::unique_ptr<DwupcomDaemonC> daemon_;
};

TEST_F(StandInLibrary, CallsSendTheirCodeAndACopyOfTheirRecord)
{
    ASSERT_EQ(0, dwupcom_init_client_connection(0));
    DeliveredS uuid;
    ASSERT_TRUE(deliveredAt(0, &uuid));
    EXPECT_EQ(MESSAGE_TYPE_UUID_RESPONSE, uuid.type);
    EXPECT_FALSE(uuid.withData);

    unsigned char login[DWUPCOM_LOGIN_LOCAL_REQUEST_SIZE] = {};
    for (size_t i = 0; i < sizeof login; ++i) login[i] = static_cast<unsigned char>(i);
    EXPECT_EQ(0, dwupcom_login_local_request(login));
    login[0] = 0xFF;  // the library sent its own copy
    unsigned char sensor[DWUPCOM_SENSOR_SET_REQUEST_SIZE] = {1};
    EXPECT_EQ(0, dwupcom_sensor_set_request(sensor));
    EXPECT_EQ(0, dwupcom_mdblock_get_request());
    ASSERT_TRUE(daemon_->waitFor(REQUEST_CODE_MDBLOCK_GET, 1));
    const std::vector<DwupcomFrameS> requests = daemon_->requests();
    ASSERT_EQ(4u, requests.size());
    EXPECT_EQ(REQUEST_CODE_UUID, requests[0].code);
    EXPECT_TRUE(requests[0].bytes.empty());
    EXPECT_EQ(REQUEST_CODE_LOGIN_LOCAL, requests[1].code);
    ASSERT_EQ(108u, requests[1].bytes.size());
    EXPECT_EQ(0, requests[1].bytes[0]);
    EXPECT_EQ(107, requests[1].bytes[107]);
    EXPECT_EQ(REQUEST_CODE_SENSOR_SET, requests[2].code);
    EXPECT_EQ(136u, requests[2].bytes.size());
    EXPECT_TRUE(requests[3].bytes.empty());

    DeliveredS answer;
    ASSERT_TRUE(deliveredAt(1, &answer)) << "the daemon's login answer";
    EXPECT_EQ(MESSAGE_TYPE_LOGIN_LOCAL_RESPONSE, answer.type);
    EXPECT_GE(answer.size, DWUPCOM_LOGIN_LOCAL_RESPONSE_SIZE);
    EXPECT_STREQ("2.0", reinterpret_cast<const char*>(answer.bytes.data()) + 116);
}

TEST_F(StandInLibrary, ShortAnswersAreZeroFilledToTheirTypesSize)
{
    ASSERT_EQ(0, dwupcom_init_client_connection(0));
    DeliveredS entry;
    ASSERT_TRUE(deliveredAt(0, &entry));
    struct RowS {
        unsigned short type;
        unsigned size;
    };
    const RowS rows[] = {{MESSAGE_TYPE_NETWORK_GET_RESPONSE, DWUPCOM_NETWORK_GET_RESPONSE_SIZE},
                         {MESSAGE_TYPE_CALLBACK_EVENT, DWUPCOM_CALLBACK_EVENT_SIZE},
                         {MESSAGE_TYPE_SENSOR_GET_RESPONSE, DWUPCOM_HEADER_SIZE}};
    size_t n = 1;
    for (const RowS& row : rows) {
        std::vector<uint8_t> bytes(8, 0xAB);
        memcpy(bytes.data(), &row.type, 2);
        ASSERT_TRUE(daemon_->send({row.type, bytes}));
        ASSERT_TRUE(deliveredAt(n++, &entry));
        EXPECT_EQ(row.type, entry.type);
        ASSERT_GE(entry.size, row.size) << row.type;
        EXPECT_EQ(0xAB, entry.bytes[7]);
        for (size_t i = 8; i < row.size; ++i) ASSERT_EQ(0, entry.bytes[i]) << row.type << " at " << i;
    }
    // Types 10 and 255 never carry data.
    ASSERT_TRUE(daemon_->send({MESSAGE_TYPE_UNDEF, std::vector<uint8_t>(300, 1)}));
    ASSERT_TRUE(deliveredAt(n, &entry));
    EXPECT_EQ(MESSAGE_TYPE_UNDEF, entry.type);
    EXPECT_FALSE(entry.withData);
}

TEST_F(StandInLibrary, AClosedSocketDeliversUndefAndAConnectionCanBeOpenedAgain)
{
    ASSERT_EQ(0, dwupcom_init_client_connection(0));
    DeliveredS entry;
    ASSERT_TRUE(deliveredAt(0, &entry));
    daemon_->dropClient();
    ASSERT_TRUE(deliveredAt(1, &entry));
    EXPECT_EQ(MESSAGE_TYPE_UNDEF, entry.type);
    EXPECT_FALSE(entry.withData);
    EXPECT_EQ(-1, dwupcom_ntp_server_get_request());

    ASSERT_EQ(0, dwupcom_init_client_connection(0));
    ASSERT_TRUE(deliveredAt(2, &entry));
    EXPECT_EQ(MESSAGE_TYPE_UUID_RESPONSE, entry.type);
    // Opening again replaces the open connection quietly.
    ASSERT_EQ(0, dwupcom_init_client_connection(0));
    ASSERT_TRUE(deliveredAt(3, &entry));
    EXPECT_EQ(MESSAGE_TYPE_UUID_RESPONSE, entry.type);
    EXPECT_EQ(0, dwupcom_ntp_server_get_request());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::lock_guard<std::mutex> hold(deliveredLock);
    EXPECT_EQ(4u, delivered.size()) << "no UNDEF for the replaced connection";
}

// 1 while a delivery is inside, 2 once it is done.
std::atomic<int> slowDelivery{0};

void collectSlowly(unsigned short, void* data)
{
    free(data);
    slowDelivery = 1;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    slowDelivery = 2;
}

TEST_F(StandInLibrary, AReplacedCallBackIsDoneWith)
{
    dwupcom_set_callback(collectSlowly);
    ASSERT_EQ(0, dwupcom_init_client_connection(0));
    for (int waited = 0; waited < 5000 && slowDelivery == 0; ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(1, slowDelivery.load());
    dwupcom_set_callback(nullptr);
    EXPECT_EQ(2, slowDelivery.load());
}

TEST(StandInLibraryWithoutSetting, HasNoConnection)
{
    unsetenv("OSEL_DWUPCOM_SOCKET");
    EXPECT_EQ(-1, dwupcom_init_client_connection(0));
    EXPECT_EQ(-1, dwupcom_network_get_request());
    unsigned char record[DWUPCOM_EVENTLOG_SET_REQUEST_SIZE] = {};
    EXPECT_EQ(-1, dwupcom_eventlog_set_request(record));
}

}  // namespace
