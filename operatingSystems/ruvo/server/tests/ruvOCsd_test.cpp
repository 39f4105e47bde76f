// The socket-descriptor layer in this process, on one end of a socket pair.

#include "ruvOCsd.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "ruvocliserthread.h"
#include "ruvomemory.h"

namespace ruvOCsd_test {

constexpr uint32_t kBits = RUVOCSD__UDS | RUVOCSD__SERVER_SIDE | RUVOCSD__USER_MODULE;

int closedCalls;

int openReady(int, void*, uint32_t, int) { return 0; }
void connected(int, void*) {}
void readyForRead(int, void*) {}
void closed(int, void*) { ++closedCalls; }
uint64_t timeFunction(uint64_t, uint64_t) { return 1000000000ull; }

class RuvOCsdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ruvocliserthread__server_open();
    ruvomemory__init();
    ruvOCsd__init(timeFunction);
    ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, pair));
    int small = 4096;
    setsockopt(pair[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    fcntl(pair[1], F_SETFL, O_NONBLOCK);
    RuvOCsdConnectParams params{};
    params.ctrlBits = kBits;
    params.user = ruvoclisermemory__calloc(__FILE__, __LINE__, RUVOMEMORY__MODULE, 1, 16);
    params.openReady = openReady;
    params.connect = connected;
    params.readyForRead = readyForRead;
    params.closed = closed;
    params.nonBlocking = 1;
    ASSERT_EQ(0, ruvOCsd__openConnect(pair[0], &params));
  }

  // Hands one borrowed message to the layer, with an appended part in a
  // module-memory block the layer owns from then on; true when it had to
  // queue it.
  bool write(const std::string& message, const std::string& appended = "") {
    auto* request = static_cast<RuvOCsdWriteRequest*>(
        ruvoclisermemory__calloc(__FILE__, __LINE__, RUVOMEMORY__MODULE, 1, sizeof(RuvOCsdWriteRequest)));
    request->segments = appended.empty() ? 1 : 2;
    request->segment[0].length = uint16_t(message.size());
    request->segment[0].borrowed = message.data();
    if (!appended.empty()) {
      owned.push_back(ruvoclisermemory__malloc(__FILE__, __LINE__, RUVOMEMORY__MODULE, appended.size()));
      std::memcpy(owned.back(), appended.data(), appended.size());
      request->segment[1].length = uint16_t(appended.size());
      request->segment[1].owned = &owned.back();
    }
    RuvOCsdWriteRequest* handed = request;
    ruvOCsd__dataWriteWithSd(pair[0], &handed);
    if (!handed) return true;
    void* p = handed;
    ruvoclisermemory__free(__FILE__, __LINE__, RUVOMEMORY__MODULE, &p);
    return false;
  }

  std::string drain() {
    std::string got;
    char buffer[65536];
    ssize_t n;
    while ((n = read(pair[1], buffer, sizeof buffer)) > 0) got.append(buffer, size_t(n));
    return got;
  }

  void pass() {
    timeval timeout{0, 0};
    ASSERT_EQ(0, ruvOCsd__select(&timeout));
  }

  int pair[2] = {-1, -1};
  std::deque<void*> owned;  // where the layer clears each appended block it freed
};

TEST_F(RuvOCsdTest, WritesThatMustWaitGoOutLaterInOrder) {
  std::string expected;
  bool queued = false;
  for (int i = 0; i < 40; ++i) {
    // Every third message has an appended part, which goes out in the same
    // call as its head and can be cut anywhere in either.
    std::string message(1000 + i, char('a' + i % 26));
    std::string appended = i % 3 == 0 ? std::string(700 + 13 * i, char('A' + i % 26)) : "";
    expected += message + appended;
    queued = write(message, appended) || queued;
  }
  ASSERT_TRUE(queued) << "the small send buffer should have made writes wait";

  std::string got;
  for (int i = 0; i < 500 && got.size() < expected.size(); ++i) {
    got += drain();
    pass();
  }
  got += drain();
  EXPECT_EQ(expected.size(), got.size());
  EXPECT_TRUE(expected == got);
  EXPECT_EQ(0, closedCalls);
  for (void* block : owned) EXPECT_EQ(nullptr, block) << "every appended block is freed once sent";
}

TEST_F(RuvOCsdTest, APeerThatStopsReadingIsClosedOnceItsQueueIsPastTheCap) {
  std::string message(60000, 'x');
  uint64_t handed = 0;
  while (handed <= RUVOCSD__WRITE_QUEUE_CAP + message.size()) {
    write(message);
    handed += message.size();
  }
  EXPECT_FALSE(write(message)) << "a connection to be closed takes nothing more";
  for (int i = 0; i < 5 && closedCalls == 0; ++i) pass();
  EXPECT_EQ(1, closedCalls);
  EXPECT_EQ(RUVOCSD__NO_RECORD, ruvOCsd__getCtrlBitsWithSd(pair[0]));
}

TEST_F(RuvOCsdTest, SettingsOfTheLoopAreClamped) {
  struct Case {
    long asked;
    long stored;
  };
  for (Case c : {Case{5000, 20000}, Case{2000000, 999999}, Case{500000, 500000}}) {
    EXPECT_EQ(c.stored, ruvOCsd__setSelectTimeOutMax(c.asked)) << c.asked;
  }
  int flag = 0;
  for (int i = 0; i < 4; ++i) EXPECT_EQ(i, ruvOCsd__setSelectTimeOutFunc(&flag, nullptr, nullptr));
  EXPECT_EQ(-1, ruvOCsd__setSelectTimeOutFunc(&flag, nullptr, nullptr));
  EXPECT_EQ(kBits | RUVOCSD__CONNECTION | RUVOCSD__ACCEPTED, ruvOCsd__getCtrlBitsWithSd(pair[0]));
  EXPECT_EQ(RUVOCSD__NO_RECORD, ruvOCsd__getCtrlBitsWithSd(-1));
}

}  // namespace
