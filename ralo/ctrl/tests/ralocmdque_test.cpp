// The manager's reply queue.

#include "RaloCtrlCmdQueC.h"

#include <gtest/gtest.h>

#include <cstring>

namespace ralocmdque_test {

// Both holders let go at the end of the test.
struct Queue {
    Queue() : queue(new RaloCtrlCmdQueC) {}
    ~Queue() {
        queue->unused();
        queue->unused();
    }
    RaloCtrlCmdQueC* queue;
};

TEST(RaloCmdQue, FirstInFirstOutWithTheRecordsOwnBytes) {
    Queue q;
    const RaloCtrlCmdS shutDown{8, RaloCtrlCmdMan2ShutDown};
    RaloCtrlCmdMan2HeartBeatS beat{{sizeof beat, RaloCtrlCmdMan2HeartBeat}, 0, 0x99, 5};
    EXPECT_EQ(0, q.queue->write(&shutDown));
    EXPECT_EQ(0, q.queue->write(&beat.head));

    RaloCtrlCmdQueEle* element = nullptr;
    ASSERT_EQ(0, q.queue->readEle(&element));
    ASSERT_NE(nullptr, element);
    EXPECT_EQ(RaloCtrlCmdMan2ShutDown, element->record.head.cmd);
    for (unsigned char byte : element->record.payload) EXPECT_EQ(0, byte);
    EXPECT_EQ(0, q.queue->freeEle(&element));
    EXPECT_EQ(nullptr, element);

    ASSERT_EQ(0, q.queue->readEle(&element));
    ASSERT_NE(nullptr, element);
    EXPECT_EQ(0, std::memcmp(&beat, &element->record, sizeof beat));
    EXPECT_EQ(0, q.queue->freeEle(&element));

    ASSERT_EQ(0, q.queue->readEle(&element));
    EXPECT_EQ(nullptr, element);
}

TEST(RaloCmdQue, NullArgumentsGiveTheirCodes) {
    Queue q;
    EXPECT_EQ(136, q.queue->readEle(nullptr));
    EXPECT_EQ(191, q.queue->freeEle(nullptr));
    RaloCtrlCmdQueEle* none = nullptr;
    EXPECT_EQ(196, q.queue->freeEle(&none));
}

}  // namespace
