// The library against a scripted server: the bytes it writes, how it routes
// answers, and how it treats a server that misbehaves, ends or falls silent.

#include "ruvolib.h"
#include "ruvolibbuffer.h"
#include "ruvolibsignal.h"

#include "ruvorawclient.h"
#include "support/fakeserver.h"
#include "testpeersserver.h"
#include "testtime.h"
#include "testwait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <arpa/inet.h>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <sstream>
#include <future>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace ruvolibwire_test {

const uint32_t moduleRef = 0x77;
const uint32_t spidA = 0x00020005;
const uint32_t spidB = 0x00010006;
const uint32_t foreignSpid = 0x00030009;

using Clock = std::chrono::steady_clock;

class RuvolibWire : public ::testing::Test {
 protected:
  explicit RuvolibWire(uint32_t timeOutSec = 6) : config_(TestPeerConfigS{false, timeOutSec, 0}), server_(config_.udsPath()) {
    config_.useInThisProcess();
  }

  // Runs body on a new thread, which opens process name (answered with spid)
  // first; the test scripts the server meanwhile.
  template <class F>
  std::future<void> client(const char* name, uint32_t spid, F body, bool handshake = true) {
    auto done = std::async(std::launch::async, [name, body] {
      RuvoLibEndpoint* me = ruvo__open(name, 0, 0);
      ASSERT_NE(me, nullptr);
      body(me);
    });
    FakeMessageS message;
    if (handshake) {
      EXPECT_TRUE(server_.handshake(moduleRef, message));
    }
    EXPECT_TRUE(server_.answerOpen(spid, message));
    return done;
  }

  // The reader handles messages in order: once a marker process of our own
  // module shows in (or leaves) the hunt cache, the messages before it have
  // been handled too. Own processes are answered without counting lookups.
  static constexpr uint32_t markerSpid = 0x0001000A;
  bool sendMarker() { return server_.send(ruvoProtocol__scInfoOpen(markerSpid, moduleRef, "marker")); }
  static void awaitMarker(RuvoLibEndpoint* me, bool present) {
    uint32_t spid = 0;
    for (int i = 0; i < 500; ++i) {
      ruvo__huntCache(me, "marker", &spid);
      if ((spid != 0) == present) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << "marker never " << (present ? "came" : "left");
  }

  static ruvoScSigAnswerRec receiveAnswer(uint32_t spid, uint32_t from, const ifSignal& sig, uint32_t appended) {
    ruvoScSigAnswerRec answer = ruvoProtocol__serverMsg<ruvoScSigAnswerRec>(SC_RECEIVE);
    answer.spid = spid;
    answer.spidFrom = from;
    answer.sig = sig;
    answer.sig.flags = ruvoProtocol__flagDelivered;
    answer.hdr.appendedLength = appended;
    return answer;
  }

  TestPeerConfigC config_;
  FakeServerC server_;
};

// The server counts as down after a silence of its limit and one second
// more, counted from the last byte the library read, in waits of a second.
// A limit of 1 (the built-in one is 6), so that a library deaf to it fails.
class RuvolibSilentWire : public RuvolibWire {
 protected:
  static constexpr uint32_t limitSec = 1;
  static constexpr double silenceMs = (limitSec + 1) * 1000.0;
  RuvolibSilentWire() : RuvolibWire(limitSec) {}

  // How late the same loop of one-second waits ends on this machine: taken
  // by the test's thread while the library waits out its silence.
  static double loopLateMs() { return testtime__wakeLateness(10, silenceMs).loopMs(limitSec + 1); }
};

std::string threadNames() {
  std::string names;
  DIR* tasks = opendir("/proc/self/task");
  while (dirent* entry = readdir(tasks)) {
    std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
    std::string name;
    if (std::getline(comm, name)) names += name + ",";
  }
  closedir(tasks);
  return names;
}

TEST_F(RuvolibWire, OpenAnnouncesTheProgramAndRegistersTheProcess) {
  std::atomic<int32_t> tid{0};
  std::promise<void> closing;
  auto done = std::async(std::launch::async, [&] {
    tid = static_cast<int32_t>(syscall(SYS_gettid));
    RuvoLibEndpoint* me = ruvo__open("wireProc", 0x55, 0);
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(ruvo__get_spid(me), spidA);
    errno = 0;
    EXPECT_EQ(ruvo__open("again", 0, 0), nullptr);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_NE(threadNames().find("LR_wireProc,"), std::string::npos) << threadNames();
    closing.get_future().wait();
    EXPECT_EQ(ruvo__close(me), 0);
  });
  FakeMessageS init;
  ASSERT_TRUE(server_.handshake(moduleRef, init));
  ruvoCsInitRec initRec;
  ASSERT_TRUE(init.as(initRec));
  EXPECT_EQ(init.bytes.size(), 94u + 9u);
  EXPECT_EQ(initRec.pid, tid.load());
  EXPECT_EQ(initRec.major, 1u);
  EXPECT_EQ(initRec.minor, 2u);
  EXPECT_EQ(initRec.patch, 8u);
  EXPECT_EQ(initRec.ipv4, 0u) << "no default interface without the OS facade";
  EXPECT_EQ(initRec.nameLength, 9u);
  EXPECT_STREQ(reinterpret_cast<const char*>(init.bytes.data() + 88), "wireProc");

  FakeMessageS open;
  ASSERT_TRUE(server_.answerOpen(spidA, open));
  ruvoCsOpenRec openRec;
  ASSERT_TRUE(open.as(openRec));
  EXPECT_EQ(open.bytes.size(), 104u + 9u);
  EXPECT_EQ(openRec.owner, tid.load());
  EXPECT_EQ(openRec.option, 0x55u);
  EXPECT_STREQ(reinterpret_cast<const char*>(open.bytes.data() + 98), "wireProc");

  closing.set_value();
  FakeMessageS close;
  ASSERT_TRUE(server_.nextOf(CS_CLOSE, close, 5000));
  ruvoCsSpidValueRec closeRec;
  ASSERT_TRUE(close.as(closeRec));
  EXPECT_EQ(closeRec.spid, spidA);
  ruvoScCloseRec answer = ruvoProtocol__serverMsg<ruvoScCloseRec>(SC_CLOSE);
  answer.spid = spidA;
  ASSERT_TRUE(server_.sendRecord(answer));
  done.get();
  FakeMessageS after;
  EXPECT_FALSE(server_.next(after, 2000)) << "the last close ends the connection";
  const auto deadline = Clock::now() + std::chrono::seconds(1);
  while (threadNames().find("LR_") != std::string::npos && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(threadNames().find("LR_"), std::string::npos) << "the reader thread ended";
}

TEST_F(RuvolibWire, InitCarriesTheAddressOfTheInterfaceTheHookNames) {
  ruvolibconn__setIpV4DefaultIfNameFunc([] { return "lo"; });
  auto done = std::async(std::launch::async, [] { EXPECT_NE(ruvo__open("withIf", 0, 0), nullptr); });
  FakeMessageS init;
  ASSERT_TRUE(server_.handshake(moduleRef, init));
  ruvoCsInitRec rec;
  ASSERT_TRUE(init.as(rec));
  EXPECT_EQ(rec.ipv4, htonl(INADDR_LOOPBACK));
  EXPECT_EQ(rec.netmask, htonl(0xFF000000));
  FakeMessageS open;
  ASSERT_TRUE(server_.answerOpen(spidA, open));
  done.get();
}

TEST_F(RuvolibWire, SignalsToOwnEndpointsTravelByReferenceOthersAreCopied) {
  std::promise<uint64_t> sentAddress;
  std::promise<void> sent;
  std::atomic<bool> bReady{false};
  auto a = client("procA", spidA, [&](RuvoLibEndpoint* me) {
    while (!bReady) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    void* byRef = ruvo__allocFL(__FILE__, __LINE__, me, 64, 0x100);
    sentAddress.set_value(reinterpret_cast<uint64_t>(byRef));
    EXPECT_EQ(ruvo__send(me, &byRef, spidB), 0);
    EXPECT_EQ(byRef, nullptr);
    void* copied = ruvo__allocFL(__FILE__, __LINE__, me, 10, 0x101);
    std::memcpy(static_cast<char*>(copied) + 4, "abcdef", 6);
    const uint32_t id = ruvolibbuffer__header(copied)->bufferId;
    const uint64_t address = reinterpret_cast<uint64_t>(copied);
    EXPECT_EQ(ruvo__send_w_s(me, &copied, 0x4444, foreignSpid), 0);
    EXPECT_EQ(ruvolibbuffer__byId(id, address), nullptr) << "a copied signal's buffer is freed";
    sent.set_value();
  });
  auto b = client(
      "procB", spidB,
      [&](RuvoLibEndpoint* me) {
        bReady = true;
        sent.get_future().wait();
        void* signal = nullptr;
        ASSERT_EQ(ruvo__receive(me, &signal, nullptr), 64);
        EXPECT_EQ(reinterpret_cast<uint64_t>(signal), sentAddress.get_future().get()) << "the very same buffer";
        EXPECT_EQ(ruvo__sender(me, &signal), spidA);
        ruvo__free_bufFL(__FILE__, __LINE__, me, &signal);
      },
      false);

  FakeMessageS byRef;
  ASSERT_TRUE(server_.nextOf(CS_SEND_NOWAIT, byRef, 5000));
  ruvoCsSendRec sendRec;
  ASSERT_TRUE(byRef.as(sendRec));
  EXPECT_EQ(byRef.bytes.size(), 104u);
  EXPECT_EQ(sendRec.spid, spidA);
  EXPECT_EQ(sendRec.mode, 1u);
  EXPECT_EQ(sendRec.destSpid, spidB);
  EXPECT_NE(sendRec.sig.userAddr, 0u);
  EXPECT_NE(sendRec.sig.bufferId, 0u);
  EXPECT_EQ(sendRec.sig.sigNo, 0x100u);
  EXPECT_EQ(sendRec.sig.sigSize, 64u);
  EXPECT_EQ(sendRec.sig.moduleRef, moduleRef);
  EXPECT_EQ(sendRec.marker, 0xEE);
  EXPECT_EQ(sendRec.hdr.appendedLength, 0u);

  FakeMessageS copied;
  ASSERT_TRUE(server_.nextOf(CS_SEND_NOWAIT, copied, 5000));
  ruvoCsSendRec copiedRec;
  ASSERT_TRUE(copied.as(copiedRec));
  EXPECT_EQ(copiedRec.mode, 2u);
  EXPECT_EQ(copiedRec.namedSender, 0x4444u);
  EXPECT_EQ(copiedRec.sig.userAddr, 0u);
  EXPECT_EQ(copiedRec.sig.bufferId, 0u);
  EXPECT_EQ(copiedRec.sig.sigSize, 10u);
  ASSERT_EQ(copied.appended.size(), 10u);
  EXPECT_EQ(std::memcmp(copied.appended.data() + 4, "abcdef", 6), 0);

  FakeMessageS receive;
  ASSERT_TRUE(server_.nextOf(CS_RECEIVE, receive, 5000));
  ASSERT_TRUE(server_.sendRecord(receiveAnswer(spidB, spidA, sendRec.sig, 0)));
  a.get();
  b.get();
}

// Two threads of one program wait at once: one of them reads the connection,
// the other waits for what is read. Each answer reaches its own thread,
// whichever comes first, also once the reading thread got its own and left.
TEST_F(RuvolibWire, TwoWaitingThreadsEachGetTheirAnswerWhicheverComesFirst) {
  std::atomic<int> opened{0};
  auto waiter = [&opened](uint32_t number) {
    return [&opened, number](RuvoLibEndpoint* me) {
      ++opened;
      while (opened < 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      for (uint32_t round = 0; round < 2; ++round) {
        void* signal = nullptr;
        ASSERT_EQ(ruvo__receive(me, &signal, nullptr), 4);
        EXPECT_EQ(*static_cast<uint32_t*>(signal), number + round);
        ruvo__free_bufFL(__FILE__, __LINE__, me, &signal);
      }
    };
  };
  auto a = client("waitA", spidA, waiter(0xA0));
  auto b = client("waitB", spidB, waiter(0xB0), false);
  const uint32_t orders[2][2] = {{spidA, spidB}, {spidB, spidA}};
  for (uint32_t round = 0; round < 2; ++round) {
    FakeMessageS request;
    ASSERT_TRUE(server_.nextOf(CS_RECEIVE, request, 5000));
    ASSERT_TRUE(server_.nextOf(CS_RECEIVE, request, 5000));
    for (const uint32_t spid : orders[round]) {
      ifSignal sig{};
      sig.sigNo = (spid == spidA ? 0xA0 : 0xB0) + round;
      sig.sigSize = 4;
      ASSERT_TRUE(server_.send(ruvoProtocol__bytes(receiveAnswer(spid, foreignSpid, sig, 4)), &sig.sigNo, 4));
      // The first one answered has left before the other's answer comes.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
  }
  a.get();
  b.get();
}

TEST_F(RuvolibWire, ReceiveWritesModeLimitAndFilterAndTakesEachKindOfAnswer) {
  auto done = client("recv", spidA, [](RuvoLibEndpoint* me) {
    void* signal = reinterpret_cast<void*>(1);
    const uint32_t filter[] = {3, 0x10, 0x20, 0x30};
    ASSERT_EQ(ruvo__receive_w_tmo(me, &signal, 250, filter), 12);
    EXPECT_EQ(std::memcmp(static_cast<char*>(signal) + 4, "payload!", 8), 0);
    EXPECT_EQ(ruvo__sender(me, &signal), foreignSpid);
    ruvo__free_bufFL(__FILE__, __LINE__, me, &signal);
    EXPECT_EQ(ruvo__receive_w_tmo(me, &signal, 0, nullptr), 0);
    EXPECT_EQ(signal, nullptr);
    errno = 0;
    EXPECT_EQ(ruvo__receive(me, &signal, nullptr), -1) << "refused by the server";
  });
  FakeMessageS request;
  ASSERT_TRUE(server_.nextOf(CS_RECEIVE, request, 5000));
  ruvoCsReceiveRec rec;
  ASSERT_TRUE(request.as(rec));
  EXPECT_EQ(request.bytes.size(), 84u);
  EXPECT_EQ(rec.mode, 2u);
  EXPECT_EQ(rec.timeLimitMs, 250);
  EXPECT_EQ(rec.filterCount, 3u);
  uint32_t third;
  std::memcpy(&third, request.bytes.data() + 76, 4);
  EXPECT_EQ(third, 0x30u);
  ifSignal copied{};
  copied.sigNo = 0x20;
  copied.sigSize = 12;
  uint8_t bytes[12] = {0x20, 0, 0, 0, 'p', 'a', 'y', 'l', 'o', 'a', 'd', '!'};
  ASSERT_TRUE(server_.send(ruvoProtocol__bytes(receiveAnswer(spidA, foreignSpid, copied, 12)), bytes, 12));

  ASSERT_TRUE(server_.nextOf(CS_RECEIVE, request, 5000));
  ASSERT_TRUE(request.as(rec));
  EXPECT_EQ(request.bytes.size(), 72u);
  ruvoScSigAnswerRec timeout = ruvoProtocol__serverMsg<ruvoScSigAnswerRec>(SC_RECEIVE_TMO);
  timeout.spid = spidA;
  timeout.sig.flags = ruvoProtocol__flagPollEmpty;
  ASSERT_TRUE(server_.sendRecord(timeout));

  ASSERT_TRUE(server_.nextOf(CS_RECEIVE, request, 5000));
  ASSERT_TRUE(request.as(rec));
  EXPECT_EQ(rec.mode, 1u);
  EXPECT_EQ(rec.timeLimitMs, -1);
  ruvoScSigAnswerRec refused = ruvoProtocol__serverMsg<ruvoScSigAnswerRec>(SC_RECEIVE);
  refused.spid = spidA;
  refused.result = 1124;
  ASSERT_TRUE(server_.sendRecord(refused));
  done.get();
}

struct CutCase {
  const char* what;
  std::vector<size_t> pieces;
};

TEST_F(RuvolibWire, ServerMessagesRunTogetherOrCutAnywhereAreReadWhole) {
  // Up to the largest signal, whose appended part is more than one read takes.
  const std::vector<uint32_t> sizes = {4, 251, 4096, 64000};
  const std::vector<CutCase> cases = {
      {"all in one write", {SIZE_MAX}},
      {"cut inside heads, bodies and appended parts", {1, 47, 3, 4093, 20000, 5}},
  };
  auto done = client("cuts", spidA, [&](RuvoLibEndpoint* me) {
    for (size_t turn = 0; turn < cases.size(); ++turn) {
      for (uint32_t size : sizes) {
        void* signal = nullptr;
        ASSERT_EQ(ruvo__receive(me, &signal, nullptr), static_cast<int>(size));
        EXPECT_EQ(std::memcmp(signal, ruvoRaw__patterned(size).data(), size), 0) << size;
        ruvo__free_bufFL(__FILE__, __LINE__, me, &signal);
      }
    }
  });
  uint32_t otherSpid = 0x00040010;
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.what);
    for (uint32_t size : sizes) {
      FakeMessageS request;
      ASSERT_TRUE(server_.nextOf(CS_RECEIVE, request, 5000));
      // Each answer comes behind news of another program's process, in one write.
      std::vector<uint8_t> bytes = ruvoProtocol__scInfoOpen(++otherSpid, 0x99, "elsewhere");
      ifSignal copied{};
      std::memcpy(&copied.sigNo, ruvoRaw__patterned(size).data(), sizeof copied.sigNo);
      copied.sigSize = size;
      const std::vector<uint8_t> answer = ruvoProtocol__bytes(receiveAnswer(spidA, foreignSpid, copied, size));
      const std::vector<uint8_t> appended = ruvoRaw__patterned(size);
      bytes.insert(bytes.end(), answer.begin(), answer.end());
      bytes.insert(bytes.end(), appended.begin(), appended.end());
      ASSERT_TRUE(server_.sendInPieces(bytes, c.pieces, 2));
    }
  }
  done.get();
}

TEST_F(RuvolibWire, ByReferenceDescriptorMustNameALiveBufferOfThisProgram) {
  std::atomic<uint64_t> freedAddress{0};
  std::atomic<uint32_t> freedId{0};
  auto done = client("stale", spidA, [&](RuvoLibEndpoint* me) {
    void* mine = ruvo__allocFL(__FILE__, __LINE__, me, 16, 0x99);
    freedAddress = reinterpret_cast<uint64_t>(mine);
    freedId = ruvolibbuffer__header(mine)->bufferId;
    ruvo__free_bufFL(__FILE__, __LINE__, me, &mine);
    void* signal = nullptr;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ruvo__receive(me, &signal, nullptr), -1) << i;
    EXPECT_EQ(signal, nullptr);
  });
  struct Case {
    uint64_t address;
    uint32_t bufferId;
    uint32_t moduleRef;
  };
  FakeMessageS request;
  ASSERT_TRUE(server_.nextOf(CS_RECEIVE, request, 5000));
  const Case cases[] = {
      {freedAddress, freedId, moduleRef},    // freed buffer
      {0xdeadbeef, 0x00070003, moduleRef},   // never given out
      {freedAddress, freedId, 0x55},         // another connection's
  };
  for (const Case& c : cases) {
    if (&c != cases) {
      ASSERT_TRUE(server_.nextOf(CS_RECEIVE, request, 5000));
    }
    ifSignal sig{};
    sig.userAddr = c.address;
    sig.bufferId = c.bufferId;
    sig.sigNo = 0x99;
    sig.sigSize = 16;
    sig.moduleRef = c.moduleRef;
    ASSERT_TRUE(server_.sendRecord(receiveAnswer(spidA, foreignSpid, sig, 0)));
  }
  done.get();
}

TEST_F(RuvolibWire, LengthsBeyondThePoolsTakeTheServerDown) {
  auto done = client("lengths", spidA, [](RuvoLibEndpoint* me) {
    void* signal = nullptr;
    errno = 0;
    EXPECT_EQ(ruvo__receive(me, &signal, nullptr), -1);
    EXPECT_EQ(errno, 502);
    void* next = ruvo__allocFL(__FILE__, __LINE__, me, 8, 1);
    errno = 0;
    EXPECT_EQ(ruvo__send(me, &next, foreignSpid), -1);
    EXPECT_EQ(errno, 502);
  });
  FakeMessageS request;
  ASSERT_TRUE(server_.nextOf(CS_RECEIVE, request, 5000));
  ruvoScSigAnswerRec huge = receiveAnswer(spidA, foreignSpid, ifSignal{}, 64001);
  ASSERT_TRUE(server_.sendRecord(huge));
  done.get();
}

// How the server ends the connection under a waiting receive: closed, or
// reset (closed with the receive request unread).
class RuvolibWireEnd : public RuvolibWire, public ::testing::WithParamInterface<bool> {};

TEST_P(RuvolibWireEnd, WakesWaitingThreadsWithServerDownAndTheProgramGoesOn) {
  auto done = client("eof", spidA, [](RuvoLibEndpoint* me) {
    void* signal = nullptr;
    const auto start = Clock::now();
    errno = 0;
    EXPECT_EQ(ruvo__receive(me, &signal, nullptr), -1);
    EXPECT_EQ(errno, 502);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
    errno = 0;
    EXPECT_EQ(ruvo__getSpidType(me, spidA), -1) << "later requests fail at once";
    EXPECT_EQ(errno, 502);
    EXPECT_EQ(ruvo__close(me), 0) << "close still frees the endpoint";
  });
  if (GetParam()) {
    ASSERT_TRUE(server_.resetClient(5000));
  } else {
    FakeMessageS request;
    ASSERT_TRUE(server_.nextOf(CS_RECEIVE, request, 5000));
    server_.closeClient();
  }
  done.get();
}

INSTANTIATE_TEST_SUITE_P(ClosedOrReset, RuvolibWireEnd, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Reset" : "Closed";
                         });

TEST_F(RuvolibSilentWire, SilenceOfTheLimitPlusOneSecondTakesTheServerDown) {
  std::atomic<double> wokenMs{0};
  auto done = client("silent", spidA, [&wokenMs](RuvoLibEndpoint* me) {
    void* signal = nullptr;
    errno = 0;
    EXPECT_EQ(ruvo__receive(me, &signal, nullptr), -1);
    EXPECT_EQ(errno, 502);
    wokenMs = testtime__nowMs();
  });
  const double lastSentMs = server_.lastSendMs();
  FakeMessageS request;
  ASSERT_TRUE(server_.nextOf(CS_RECEIVE, request, 5000));
  const double loopLate = loopLateMs();
  ASSERT_EQ(done.wait_for(std::chrono::milliseconds(testwait__patienceMs)), std::future_status::ready)
      << "the receive was never woken";
  done.get();
  EXPECT_EQ("", testtime__once(wokenMs - lastSentMs, silenceMs, loopLate));
}

TEST_F(RuvolibSilentWire, SilenceWakesAnOpenThatWaitsForItsAnswer) {
  std::atomic<double> wokenMs{0};
  auto done = std::async(std::launch::async, [&wokenMs] {
    errno = 0;
    EXPECT_EQ(ruvo__open("unanswered", 0, 0), nullptr);
    EXPECT_EQ(errno, 502);
    wokenMs = testtime__nowMs();
  });
  FakeMessageS message;
  ASSERT_TRUE(server_.handshake(moduleRef, message));
  const double lastSentMs = server_.lastSendMs();
  ASSERT_TRUE(server_.nextOf(CS_OPEN, message, 5000));
  const double loopLate = loopLateMs();
  ASSERT_EQ(done.wait_for(std::chrono::milliseconds(testwait__patienceMs)), std::future_status::ready)
      << "the open was never woken";
  done.get();
  EXPECT_EQ("", testtime__once(wokenMs - lastSentMs, silenceMs, loopLate));
}

TEST_F(RuvolibWire, HuntWritesTheNameAndRefusesLongOnes) {
  auto done = client("hunter", spidA, [](RuvoLibEndpoint* me) {
    EXPECT_EQ(ruvo__hunt(me, "abcdefghij", nullptr), 0);
    std::string tooLong(513, 'x');
    errno = 0;
    EXPECT_EQ(ruvo__hunt(me, tooLong.c_str(), nullptr), -1);
    EXPECT_EQ(errno, ENOMEM);
    EXPECT_EQ(ruvo__hunt_from(me, std::string(512, 'y').c_str(), nullptr, spidB), 0);
  });
  FakeMessageS hunt;
  ASSERT_TRUE(server_.nextOf(CS_HUNT_NOWAIT, hunt, 5000));
  ruvoCsHuntRec rec;
  ASSERT_TRUE(hunt.as(rec));
  EXPECT_EQ(hunt.bytes.size(), 115u);
  EXPECT_EQ(rec.mode, 1u);
  EXPECT_EQ(rec.nameLength, 11u);
  EXPECT_STREQ(reinterpret_cast<const char*>(hunt.bytes.data() + 98), "abcdefghij");
  EXPECT_EQ(rec.sig.sigNo, 251u);
  EXPECT_EQ(rec.sig.sigSize, 4u);
  EXPECT_NE(rec.sig.bufferId, 0u);
  ASSERT_TRUE(server_.nextOf(CS_HUNT_NOWAIT, hunt, 5000));
  ASSERT_TRUE(hunt.as(rec));
  EXPECT_EQ(rec.mode, 2u);
  EXPECT_EQ(rec.otherSpid, spidB);
  EXPECT_EQ(rec.nameLength, 513u);
  done.get();
}

TEST_F(RuvolibWire, HuntCacheAnswersOwnProcessesAtOnceOthersFromTheThirdLookup) {
  std::promise<void> looked;
  auto done = client("cacher", spidA, [&](RuvoLibEndpoint* me) {
    awaitMarker(me, true);
    uint32_t spid = 1;
    EXPECT_EQ(ruvo__huntCache(me, "cacher", &spid), 0);
    EXPECT_EQ(spid, spidA);
    for (uint32_t expected : {0u, 0u, foreignSpid, foreignSpid}) {
      ruvo__huntCache(me, "elsewhere", &spid);
      EXPECT_EQ(spid, expected);
    }
    ruvo__huntCache(me, "nobody", &spid);
    EXPECT_EQ(spid, 0u);
    EXPECT_EQ(ruvo__huntCache(me, "x", nullptr), -1);
    EXPECT_EQ(ruvo__huntSetSpids(me, 0, spidA), -1);
    EXPECT_EQ(ruvo__huntSetSpids(me, spidA, spidA), -1);
    EXPECT_EQ(ruvo__huntSetSpids(me, spidA, foreignSpid), 0);
    looked.set_value();
    awaitMarker(me, false);
    ruvo__huntCache(me, "elsewhere", &spid);
    EXPECT_EQ(spid, 0u) << "a closed process leaves the cache";
  });
  ASSERT_TRUE(server_.send(ruvoProtocol__scInfoOpen(foreignSpid, 0x55, "elsewhere")));
  ASSERT_TRUE(sendMarker());
  looked.get_future().wait();
  for (const auto& closed : {std::make_pair(foreignSpid, 0x55u), std::make_pair(markerSpid, moduleRef)}) {
    ruvoScInfoCloseRec close = ruvoProtocol__serverMsg<ruvoScInfoCloseRec>(SC_INFO_CLOSE);
    close.spid = closed.first;
    close.moduleRef = closed.second;
    ASSERT_TRUE(server_.sendRecord(close));
  }
  done.get();
}

TEST_F(RuvolibWire, SignalsGivenBackByDetachAndCancelAreFreed) {
  std::atomic<uint32_t> attachId{0};
  auto done = client("giver", spidA, [&](RuvoLibEndpoint* me) {
    uint32_t reference = ruvo__attach(me, nullptr, spidB);
    EXPECT_EQ(reference, 0x1234u);
    EXPECT_EQ(ruvo__detach(me, &reference), 0);
    EXPECT_EQ(reference, 0u);
    EXPECT_EQ(ruvolibbuffer__byId(attachId, 0), nullptr);
    uint32_t timeout = ruvo__request_tmo(me, 500, nullptr);
    EXPECT_EQ(timeout, 0u) << "refused";
    errno = 0;
    EXPECT_EQ(ruvo__detach(me, nullptr), -1);
    EXPECT_EQ(errno, EFAULT);
  });
  FakeMessageS request;
  ASSERT_TRUE(server_.nextOf(CS_ATTACH, request, 5000));
  ruvoCsSpidSigRec attach;
  ASSERT_TRUE(request.as(attach));
  EXPECT_EQ(request.bytes.size(), 88u);
  EXPECT_EQ(attach.value, spidB);
  EXPECT_EQ(attach.sig.sigNo, 252u);
  attachId = attach.sig.bufferId;
  ruvoScAnswerRec attached = ruvoProtocol__serverMsg<ruvoScAnswerRec>(SC_ATTACH);
  attached.spid = spidA;
  attached.value = 0x1234;
  ASSERT_TRUE(server_.sendRecord(attached));

  ASSERT_TRUE(server_.nextOf(CS_DETACH, request, 5000));
  ruvoCsSpidValueRec detach;
  ASSERT_TRUE(request.as(detach));
  EXPECT_EQ(detach.value, 0x1234u);
  ruvoScSigAnswerRec detached = ruvoProtocol__serverMsg<ruvoScSigAnswerRec>(SC_DETACH);
  detached.spid = spidA;
  detached.sig = attach.sig;
  ASSERT_TRUE(server_.sendRecord(detached));

  ASSERT_TRUE(server_.nextOf(CS_TMO_REQUEST, request, 5000));
  ruvoCsSpidSigRec tmo;
  ASSERT_TRUE(request.as(tmo));
  EXPECT_EQ(tmo.value, 500u);
  EXPECT_EQ(tmo.sig.sigNo, 249u);
  ruvoScAnswerRec refused = ruvoProtocol__serverMsg<ruvoScAnswerRec>(SC_TMO_REQUEST);
  refused.spid = spidA;
  refused.result = 1427;
  ASSERT_TRUE(server_.sendRecord(refused));
  done.get();
}

TEST_F(RuvolibWire, NameOfAnUnknownSpidIsEmptyAndDbListServesOnlyRlnh) {
  auto done = client("namer", spidA, [](RuvoLibEndpoint* me) {
    char* name = nullptr;
    EXPECT_EQ(ruvo__get_name(me, foreignSpid, &name), 1698);
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, "");
    uint32_t number;
    std::memcpy(&number, name - 4, 4);
    EXPECT_EQ(number, 241u);
    EXPECT_EQ(ruvo__free_name(me, &name), 0);
    EXPECT_EQ(name, nullptr);
    EXPECT_EQ(ruvo__free_name(me, &name), -1);
    char* list = nullptr;
    EXPECT_EQ(ruvo__db_list("other", 1, &list), 22);
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(list, "");
    EXPECT_EQ(ruvo__get_name(me, 0, &name), -1);
  });
  FakeMessageS request;
  ASSERT_TRUE(server_.nextOf(CS_GET_NAME, request, 5000));
  ASSERT_TRUE(server_.send(ruvoProtocol__scGetName(spidA, 1698, 0, nullptr)));
  done.get();
}

// A list that starts inside its area: only the area's rest is taken (the
// sanitizer build sees a copy that runs past the message).
TEST_F(RuvolibWire, DbListThatStartsInsideItsAreaIsTakenFromThere) {
  auto done = client("lister", spidA, [](RuvoLibEndpoint*) {
    char* list = nullptr;
    EXPECT_EQ(ruvo__db_list("rlnh", 1, &list), 0);
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(list, "linkB");
    EXPECT_STREQ(list + 6, "");
  });
  FakeMessageS request;
  ASSERT_TRUE(server_.nextOf(CS_DB_LIST, request, 5000));
  const std::string area = std::string(200, 'x') + '\0' + std::string("linkB") + '\0' + '\0';
  std::vector<uint8_t> answer = ruvoProtocol__scStringList(SC_DB_LIST, spidA, 0, 0, area.data(),
                                                           static_cast<uint32_t>(area.size()));
  const uint32_t listOffset = 201;
  std::memcpy(answer.data() + offsetof(ruvoScStringListRec, listOffset), &listOffset, sizeof listOffset);
  ASSERT_TRUE(server_.send(answer));
  done.get();
}

// An answer too short for the descriptor its kind carries is refused: the
// bytes behind it in the reader's buffer are a former message's, here one
// that names a live buffer of the client, which would be freed or delivered.
struct ShortAnswerCase {
  const char* what;
  uint32_t type;
  uint8_t request;
  // The call, once the answer that follows the refused one arrived.
  std::function<void(RuvoLibEndpoint*)> call;
};

TEST_F(RuvolibWire, AnAnswerTooShortForTheDescriptorOfItsKindIsRefused) {
  const std::vector<ShortAnswerCase> cases = {
      {"detach", SC_DETACH, CS_DETACH,
       [](RuvoLibEndpoint* me) {
         uint32_t reference = 0x1234;
         EXPECT_EQ(ruvo__detach(me, &reference), 0);
       }},
      {"timeout cancel", SC_TMO_CANCEL, CS_TMO_CANCEL,
       [](RuvoLibEndpoint* me) {
         uint32_t timeout = 0x5678;
         EXPECT_EQ(ruvo__cancel_tmo(me, &timeout), 0);
       }},
      {"receive", SC_RECEIVE, CS_RECEIVE,
       [](RuvoLibEndpoint* me) {
         void* signal = nullptr;
         errno = 0;
         EXPECT_EQ(ruvo__receive(me, &signal, nullptr), -1) << "the server's refusal, not the live buffer";
         EXPECT_EQ(signal, nullptr);
       }},
  };
  std::promise<ifSignal> liveSignal;
  std::promise<void> checked;
  auto done = client("short", spidA, [&](RuvoLibEndpoint* me) {
    void* live = ruvo__allocFL(__FILE__, __LINE__, me, 16, 0x99);
    const ifSignal descriptor = ruvolibsignal__descriptor(me, live);
    liveSignal.set_value(descriptor);
    for (const ShortAnswerCase& c : cases) {
      SCOPED_TRACE(c.what);
      c.call(me);
      EXPECT_EQ(ruvolibbuffer__byId(descriptor.bufferId, descriptor.userAddr), ruvolibbuffer__header(live))
          << "still the client's";
    }
    ruvo__free_bufFL(__FILE__, __LINE__, me, &live);
  });
  const ifSignal live = liveSignal.get_future().get();
  for (const ShortAnswerCase& c : cases) {
    SCOPED_TRACE(c.what);
    FakeMessageS request;
    ASSERT_TRUE(server_.nextOf(c.request, request, 5000));
    // Nobody's detach answer, naming the live buffer (a receive that reaches
    // nobody would give it back).
    ruvoScSigAnswerRec former = ruvoProtocol__serverMsg<ruvoScSigAnswerRec>(SC_DETACH);
    former.spid = foreignSpid;
    former.sig = live;
    ASSERT_TRUE(server_.sendRecord(former));
    ruvoScAnswerRec tooShort = ruvoProtocol__serverMsg<ruvoScAnswerRec>(c.type);
    tooShort.spid = spidA;
    ASSERT_TRUE(server_.sendRecord(tooShort));
    ruvoScSigAnswerRec whole = ruvoProtocol__serverMsg<ruvoScSigAnswerRec>(c.type);
    whole.spid = spidA;
    if (c.type == SC_RECEIVE) whole.result = 1124;
    ASSERT_TRUE(server_.sendRecord(whole));
  }
  done.get();
}

// Answers that end inside the spid word: each arrives in a buffer of its own
// size (the message before was taken over by its endpoint, and each is
// longer than the one before), so that the sanitizer sees any read past it.
TEST_F(RuvolibWire, AnAnswerThatEndsInsideItsSpidIsRefusedUnread) {
  auto done = client("brief", spidA, [](RuvoLibEndpoint* me) {
    char* name = nullptr;
    EXPECT_EQ(ruvo__get_name(me, foreignSpid, &name), 1698);
    EXPECT_EQ(ruvo__free_name(me, &name), 0);
    EXPECT_EQ(ruvo__getSpidType(me, foreignSpid), 1);
  });
  FakeMessageS request;
  ASSERT_TRUE(server_.nextOf(CS_GET_NAME, request, 5000));
  ASSERT_TRUE(server_.send(ruvoProtocol__scGetName(spidA, 1698, 0, nullptr)));
  ASSERT_TRUE(server_.nextOf(CS_GETSPIDTYPE, request, 5000));
  ruvoScAnswerRec answer = ruvoProtocol__serverMsg<ruvoScAnswerRec>(SC_GETSPIDTYPE);
  answer.spid = spidA;
  answer.result = 1;
  const std::vector<uint8_t> whole = ruvoProtocol__bytes(answer);
  for (uint32_t length : {49u, 50u, 51u}) {
    std::vector<uint8_t> cut(whole.begin(), whole.begin() + length);
    ruvoProtocol__setServerHeader(*reinterpret_cast<ruvoProtocol__Header*>(cut.data()), SC_GETSPIDTYPE, length);
    ASSERT_TRUE(server_.send(cut)) << length;
  }
  ASSERT_TRUE(server_.send(whole));
  done.get();
}

// Only a delivered signal comes as an appended part: behind any other message
// it is refused, and its copy goes back to the pools.
TEST_F(RuvolibWire, AnAppendedPartBehindAnyOtherMessageIsRefusedAndItsCopyFreed) {
  const std::string report = config_.workingDir() + "/D-libinfo/appended_buffer.txt";
  const uint32_t size = 44;
  auto done = client("appended", spidA, [&](RuvoLibEndpoint* me) {
    awaitMarker(me, true);
    std::ifstream in(report);
    ASSERT_TRUE(in) << report;
    std::string line;
    int inUse = 0;
    while (std::getline(in, line)) {
      if (line.rfind("heaAddr=", 0) == 0 && line.find(" sigsize=    44 ") != std::string::npos) ++inUse;
    }
    EXPECT_EQ(inUse, 0) << "copies left in use";
  });
  const std::vector<uint8_t> appended(size, 0x5A);
  ruvoScPingRec ping = ruvoProtocol__serverMsg<ruvoScPingRec>(SC_PING);
  ping.moduleRef = moduleRef;
  ping.hdr.appendedLength = size;
  ASSERT_TRUE(server_.send(ruvoProtocol__bytes(ping), appended.data(), size));
  ruvoScInfoCloseRec close = ruvoProtocol__serverMsg<ruvoScInfoCloseRec>(SC_INFO_CLOSE);
  close.spid = foreignSpid;
  close.hdr.appendedLength = size;
  ASSERT_TRUE(server_.send(ruvoProtocol__bytes(close), appended.data(), size));
  ruvoScAnswerRec sent = ruvoProtocol__serverMsg<ruvoScAnswerRec>(SC_SEND);
  sent.spid = spidA;
  sent.hdr.appendedLength = size;
  ASSERT_TRUE(server_.send(ruvoProtocol__bytes(sent), appended.data(), size));
  ruvoScDoJobRec job = ruvoProtocol__serverMsg<ruvoScDoJobRec>(SC_DO_JOB);
  job.moduleRef = moduleRef;
  job.jobNo = 1;
  ASSERT_TRUE(server_.sendRecord(job));
  ASSERT_TRUE(sendMarker());
  done.get();
}

TEST_F(RuvolibWire, FreeBufMarksTheBufferAndDoJobWritesTheBufferReport) {
  const std::string report = config_.workingDir() + "/D-libinfo/jobs_buffer.txt";
  auto done = client("jobs", spidA, [&](RuvoLibEndpoint* me) {
    void* signal = ruvo__allocFL("jobs.cpp", 7, me, 24, 0x4242);
    ruvolibbuffer__Header* header = ruvolibbuffer__header(signal);
    const uint64_t address = reinterpret_cast<uint64_t>(signal);
    EXPECT_EQ(ruvo__send(me, &signal, spidA), 0) << "to itself: by reference";
    awaitMarker(me, true);
    EXPECT_EQ(header->kind, 'F');
    EXPECT_EQ(ruvolibbuffer__byId(header->bufferId, address), header) << "still allocated";
    std::ifstream in(report);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("rFn sigsize=    24 sigNo=0x00004242 jobs.cpp:7"), std::string::npos)
        << report << "\n"
        << text.str();
  });
  FakeMessageS request;
  ASSERT_TRUE(server_.nextOf(CS_SEND_NOWAIT, request, 5000));
  ruvoCsSendRec send;
  ASSERT_TRUE(request.as(send));
  ruvoScFreeBufRec freeBuf = ruvoProtocol__serverMsg<ruvoScFreeBufRec>(SC_FREE_BUF);
  freeBuf.spid = spidA;
  freeBuf.sig = send.sig;
  ASSERT_TRUE(server_.sendRecord(freeBuf));
  ruvoScDoJobRec job = ruvoProtocol__serverMsg<ruvoScDoJobRec>(SC_DO_JOB);
  job.moduleRef = moduleRef;
  job.jobNo = 1;
  ASSERT_TRUE(server_.sendRecord(job));
  ASSERT_TRUE(sendMarker());
  done.get();
}

}  // namespace
