// Signals through a real kernel server, in bulk: between two programs (the
// bytes travel) and between two threads of one program (the buffer travels).

#include "ruvolib.h"

#include "testpeerschild.h"
#include "testpeersprocess.h"
#include "testpeersserver.h"
#include "testwait.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/wait.h>
#include <thread>

namespace ruvolibexchange_slow_test {

const uint32_t count = 100000;
const uint32_t dataSig = 0x1000;
const uint32_t doneSig = 0x1001;
const uint32_t ackSig = 0x1002;
const uint32_t window = 1000;  // the consumer acknowledges every window signals
const uint32_t waitMs = 20000;

uint32_t sequenceOf(const void* signal) {
  uint32_t sequence;
  std::memcpy(&sequence, static_cast<const uint8_t*>(signal) + 4, sizeof(sequence));
  return sequence;
}

// Receives count data signals from the sender in order, acknowledging every
// window of them, then checks that no further one comes. Returns the number
// of faults.
uint32_t consume(RuvoLibEndpoint* me, uint32_t from, bool byReference) {
  uint32_t faults = 0;
  for (uint32_t expected = 0; expected < count; ++expected) {
    void* signal = testpeers__waitSignal(me, dataSig, waitMs);
    if (signal == nullptr) return faults + count - expected;
    const ruvolibbuffer__Header* header = ruvolibbuffer__header(signal);
    if (sequenceOf(signal) != expected || ruvo__sender(me, &signal) != from ||
        header->transfer != (byReference ? 'n' : '-') || header->userSize != 12) {
      ++faults;
    }
    testpeers__free(me, signal);
    if ((expected + 1) % window == 0) testpeers__send(me, from, ackSig);
  }
  void* extra = testpeers__waitSignal(me, dataSig, 200);
  if (extra != nullptr) {
    ++faults;
    testpeers__free(me, extra);
  }
  return faults;
}

void produce(RuvoLibEndpoint* me, uint32_t to) {
  for (uint32_t sequence = 0; sequence < count; ++sequence) {
    std::vector<uint8_t> payload(8, 0);
    std::memcpy(payload.data(), &sequence, sizeof(sequence));
    ASSERT_EQ(testpeers__send(me, to, dataSig, 12, payload), 0) << sequence;
    if ((sequence + 1) % window != 0) continue;
    void* ack = testpeers__waitSignal(me, ackSig, waitMs);
    ASSERT_NE(ack, nullptr) << sequence;
    testpeers__free(me, ack);
  }
}

TEST(RuvolibExchange, TwoProgramsExchange100000SignalsNoneLostDuplicatedOrReordered) {
  TestPeerServerC server;
  ASSERT_TRUE(server.start()) << server.output();
  const pid_t consumer = testpeers__forkChild([] {
    RuvoLibEndpoint* me = testpeers__open("consumer");
    if (me == nullptr) return 10;
    const uint32_t producer = testpeers__hunt(me, "producer", waitMs);
    if (producer == 0) return 11;
    const uint32_t faults = consume(me, producer, false);
    std::vector<uint8_t> result(4);
    std::memcpy(result.data(), &faults, sizeof(faults));
    testpeers__send(me, producer, doneSig, 8, result);
    ruvo__close(me);
    return faults == 0 ? 0 : 1;
  });
  RuvoLibEndpoint* me = testpeers__open("producer");
  ASSERT_NE(me, nullptr);
  const uint32_t to = testpeers__hunt(me, "consumer", waitMs);
  ASSERT_NE(to, 0u);
  produce(me, to);
  void* done = testpeers__waitSignal(me, doneSig, 60000);
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(sequenceOf(done), 0u) << "faults seen by the consumer";
  testpeers__free(me, done);
  const int status = testpeers__waitChild(consumer, testwait__patienceMs);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(ruvo__close(me), 0);
}

TEST(RuvolibExchange, TwoThreadsOfOneProgramExchange100000SignalsByReference) {
  TestPeerServerC server;
  ASSERT_TRUE(server.start()) << server.output();
  RuvoLibEndpoint* me = testpeers__open("producer");
  ASSERT_NE(me, nullptr);
  const uint32_t producer = ruvo__get_spid(me);
  uint32_t faults = count;
  std::thread consumerThread([&] {
    RuvoLibEndpoint* consumer = testpeers__open("consumer");
    ASSERT_NE(consumer, nullptr);
    faults = consume(consumer, producer, true);
    ruvo__close(consumer);
  });
  const uint32_t to = testpeers__hunt(me, "consumer", waitMs);
  ASSERT_NE(to, 0u);
  produce(me, to);
  consumerThread.join();
  EXPECT_EQ(faults, 0u);
  EXPECT_EQ(ruvo__close(me), 0);
}

}  // namespace
