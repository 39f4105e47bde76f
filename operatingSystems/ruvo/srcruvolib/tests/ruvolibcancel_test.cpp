// Threads cancelled inside the library give up what they hold: the endpoint
// a thread waits in, and the shared connection it writes on. The other
// threads of the program go on sending and receiving.

#include "ruvolib.h"
#include "ruvolibendpoint.h"

#include "testpeersprocess.h"
#include "testpeersserver.h"
#include "testwait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <pthread.h>
#include <thread>

namespace ruvolibcancel_test {

const int limitMs = 5000;

// A library left locked would hang the test: a watchdog ends the program
// when work does not end in time.
void endsInTime(const char* what, const std::function<void()>& work) {
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
  std::thread watchdog([&] {
    std::unique_lock<std::mutex> lock(mutex);
    if (ended.wait_for(lock, std::chrono::milliseconds(limitMs), [&] { return done; })) return;
    std::fprintf(stderr, "FAILED: %s did not end within %d ms\n", what, limitMs);
    std::_Exit(1);
  });
  work();
  {
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
  }
  ended.notify_one();
  watchdog.join();
}

bool eventually(const std::function<bool()>& condition) {
  return testwait__until(condition, limitMs, 5);
}

// Whether the endpoint waits for an answer of this kind (1 or 0); -1 while a
// thread holds its mutex (a waiting thread lets it go in the wait).
int waitingFlag(RuvoLibEndpoint* endpoint, ruvolib__WaitKind kind) {
  if (pthread_mutex_trylock(&endpoint->mutex) != 0) return -1;
  const int flag = static_cast<int>(endpoint->waiting[kind]);
  pthread_mutex_unlock(&endpoint->mutex);
  return flag;
}

class RuvolibCancel : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new TestPeerServerC();
    ASSERT_TRUE(server_->start()) << server_->output();
    me_ = testpeers__open("cancelmain");
    ASSERT_NE(me_, nullptr);
  }
  static void TearDownTestSuite() {
    if (me_ != nullptr) ruvo__close(me_);
    delete server_;
  }

  // The program still works for the others: a signal to ourselves comes back.
  static void expectSendAndReceive(uint32_t number) {
    endsInTime("a send and receive of another thread", [number] {
      ASSERT_EQ(testpeers__send(me_, ruvo__get_spid(me_), number), 0);
      void* signal = testpeers__waitSignal(me_, number, limitMs);
      ASSERT_NE(signal, nullptr);
      testpeers__free(me_, signal);
    });
  }

  static TestPeerServerC* server_;
  static RuvoLibEndpoint* me_;
};

TestPeerServerC* RuvolibCancel::server_ = nullptr;
RuvoLibEndpoint* RuvolibCancel::me_ = nullptr;

struct Waiter {
  std::atomic<RuvoLibEndpoint*> endpoint{nullptr};
};

void* receiveForEver(void* argument) {
  Waiter& waiter = *static_cast<Waiter*>(argument);
  RuvoLibEndpoint* endpoint = testpeers__open("cancelwaiter");
  waiter.endpoint = endpoint;
  void* signal = nullptr;
  ruvo__receive(endpoint, &signal, nullptr);
  return nullptr;
}

TEST_F(RuvolibCancel, ThreadCancelledInItsWaitGivesTheEndpointUp) {
  Waiter waiter;
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, nullptr, receiveForEver, &waiter), 0);
  ASSERT_TRUE(eventually([&] {
    RuvoLibEndpoint* endpoint = waiter.endpoint;
    return endpoint != nullptr && waitingFlag(endpoint, ruvolib__waitReceive) == 1;
  })) << "the thread waits for its receive";
  RuvoLibEndpoint* endpoint = waiter.endpoint;
  const uint32_t waiterSpid = endpoint->spid;
  ASSERT_EQ(pthread_cancel(thread), 0);
  endsInTime("the cancelled thread", [thread] { pthread_join(thread, nullptr); });
  EXPECT_EQ(waitingFlag(endpoint, ruvolib__waitReceive), 0) << "mutex free, no receive waits any more";
  // The server still answers the receive it was asked for: the reader finds
  // nobody waiting and drops the signal.
  ASSERT_EQ(testpeers__send(me_, waiterSpid, 0x7101), 0);
  expectSendAndReceive(0x7102);
  EXPECT_EQ(waitingFlag(endpoint, ruvolib__waitReceive), 0);
  EXPECT_EQ(endpoint->answerMessage, nullptr);
}

struct Sender {
  uint32_t to = 0;
  std::atomic<int> step{0};  // 1 cancellation off, 2 cancel requested, 3 sent
};

// Sends with a cancel pending: the write must not be cut short by it.
void* sendWithCancelPending(void* argument) {
  Sender& sender = *static_cast<Sender*>(argument);
  RuvoLibEndpoint* endpoint = testpeers__open("cancelsender");
  pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, nullptr);
  sender.step = 1;
  while (sender.step != 2) sched_yield();
  pthread_setcancelstate(PTHREAD_CANCEL_ENABLE, nullptr);
  testpeers__send(endpoint, sender.to, 0x7201, 3000);
  sender.step = 3;
  pthread_testcancel();
  return nullptr;
}

TEST_F(RuvolibCancel, CancelPendingAtAWriteLetsTheWholeMessageOut) {
  Sender sender;
  sender.to = ruvo__get_spid(me_);
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, nullptr, sendWithCancelPending, &sender), 0);
  ASSERT_TRUE(eventually([&] { return sender.step == 1; }));
  ASSERT_EQ(pthread_cancel(thread), 0);
  sender.step = 2;
  endsInTime("the cancelled thread", [thread] { pthread_join(thread, nullptr); });
  EXPECT_EQ(sender.step, 3) << "the send returned; the cancel came after it";
  endsInTime("the receive of the cancelled thread's signal", [] {
    void* signal = testpeers__waitSignal(me_, 0x7201, limitMs);
    ASSERT_NE(signal, nullptr);
    EXPECT_EQ(ruvo__sigsize(me_, &signal), 3000u);
    testpeers__free(me_, signal);
  });
  expectSendAndReceive(0x7202);
}

}  // namespace
