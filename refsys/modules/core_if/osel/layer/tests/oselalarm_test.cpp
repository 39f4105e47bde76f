// Kernel timeouts, receive and hunt limits and alarms of a thread of the
// layer against a real kernel server. The alarm server runs as its own thread
// where timing matters; the cases about queued and removed alarms drive its
// passes themselves.

#include "support/oselLayerProcess.h"

#include "oselalarm.h"
#include "oselalarmlist.h"
#include "oselhunt.h"
#include "oselreceive.h"
#include "oselsignal.h"
#include "oselstartup.h"
#include "oselthread.h"
#include "oseltimeout.h"
#include "testpeersserver.h"
#include "testpeerstimeout.h"
#include "testtime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <thread>
#include <vector>
#include <unistd.h>

namespace oselalarm_test {

const uint32_t alarmSig = 0x4711;
const uint32_t timeoutSig = 0x4712;
// The alarm server's pass, and the passes a delivered alarm is kept for.
const double passMs = 1000;
const int removalPasses = 120;

struct Fired {
  uint32_t number;
  uint32_t alarmId;
  int64_t time;
};

Fired firedContent(const void* sig) {
  Fired fired{};
  const uint8_t* bytes = static_cast<const uint8_t*>(sig);
  memcpy(&fired.number, bytes, 4);
  memcpy(&fired.alarmId, bytes + 4, 4);
  memcpy(&fired.time, bytes + 8, 8);
  return fired;
}

class OselKernelTiming : public OselLayerProcessTest {
 protected:
  OselKernelTiming() : OselLayerProcessTest("timingtest") {}
  void SetUp() override {
    OselLayerProcessTest::SetUp();
    if (HasFatalFailure()) return;
    me_ = osel_getThreadId();
    ASSERT_NE(me_, 0u);
  }

  void startAlarmServer() {
    osel_createThread("osel_alarmSrv", osel_alarmSrv, 4096, 1, 0, 0, nullptr, nullptr, 0, oselThreadTypeStatic,
                      oselTerminationCancel);
  }

  // An alarm of this thread at when; the signal it holds.
  void* request(OselAlarmHandle* handle, time_t when, uint32_t periodSeconds) {
    void* sig = osel_allocSig(oselAlarmMinSigSize, alarmSig);
    EXPECT_EQ(osel_requestAlarmT(handle, &when, periodSeconds, sig), 1);
    return sig;
  }

  uint32_t me_ = 0;
};

TEST_F(OselKernelTiming, PeriodicAlarmFiresTwiceWithIdAndTime) {
  startAlarmServer();
  void* sig = osel_allocSig(oselAlarmMinSigSize, alarmSig);
  OselAlarmHandle handle{};
  const time_t when = time(nullptr) + 1;
  ASSERT_EQ(osel_requestAlarmT(&handle, &when, 1, sig), 1);
  EXPECT_EQ(handle.sigNo, alarmSig);
  EXPECT_GT(handle.alarmId, 1000u);

  int64_t previous = 0;
  for (int firing = 0; firing < 2; ++firing) {
    void* fired = osel_receiveSigWithTimeout(3000, alarmSig);
    ASSERT_NE(fired, nullptr) << "firing " << firing;
    const Fired content = firedContent(fired);
    EXPECT_EQ(content.number, alarmSig);
    EXPECT_EQ(content.alarmId, handle.alarmId);
    EXPECT_GE(content.time, static_cast<int64_t>(when));
    EXPECT_GT(content.time, previous);
    EXPECT_LE(content.time, static_cast<int64_t>(time(nullptr)));
    EXPECT_EQ(osel_sender(&fired), me_);
    previous = content.time;
    osel_freeSig(&fired);
  }

  void* back = osel_cancelAlarm(&handle);
  EXPECT_EQ(back, sig);
  osel_freeSig(&back);
  EXPECT_EQ(osel_cancelAlarm(&handle), nullptr);  // handed back once only
}

double wallClockMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Two periodic alarms, of 1 s and 2 s, fire from the same due second. Never
// before: each firing comes at or after its due second, each period counted
// from the second the firing before it carries. Late: a firing comes within
// one pass of its due second, and the median period is the alarm's; each
// wait of the server may be as late as this thread's waits of a pass are
// beside it, plus a fifth.
TEST_F(OselKernelTiming, AlarmsFireOnTheirSecondAndAgainAfterTheirPeriod) {
  startAlarmServer();
  const uint32_t periods[] = {1, 2};
  const size_t firings[] = {7, 4};
  const time_t when = time(nullptr) + 1;
  OselAlarmHandle handles[2]{};
  for (int i = 0; i < 2; ++i) request(&handles[i], when, periods[i]);
  auto lateness = std::async(std::launch::async, [] { return testtime__wakeLateness(int(passMs), 7 * passMs); });

  // Per alarm: how late each firing came after its due second, and when.
  std::vector<double> afterDueMs[2], arrivalsMs[2];
  int64_t due[2] = {when, when};
  while (arrivalsMs[0].size() < firings[0] || arrivalsMs[1].size() < firings[1]) {
    void* fired = osel_receiveSigWithTimeout(testwait__patienceMs, alarmSig);
    const double arrivedMs = wallClockMs();
    ASSERT_NE(fired, nullptr);
    const Fired content = firedContent(fired);
    osel_freeSig(&fired);
    const int i = content.alarmId == handles[0].alarmId ? 0 : 1;
    ASSERT_EQ(content.alarmId, handles[i].alarmId);
    EXPECT_GE(content.time, due[i]) << "period " << periods[i] << " s";
    afterDueMs[i].push_back(arrivedMs - due[i] * 1000.0);
    arrivalsMs[i].push_back(arrivedMs);
    due[i] = content.time + periods[i];
  }
  const TestLatenessS late = lateness.get();
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE("period " + std::to_string(periods[i]) + " s");
    for (double afterMs : afterDueMs[i]) EXPECT_EQ("", testtime__once(afterMs, passMs, late.mostMs, passMs));
    // A pass may see the next second begin just after the one before it.
    EXPECT_EQ("", testtime__periods(testtime__gaps(arrivalsMs[i]), periods[i] * passMs,
                                    periods[i] * late.medianMs, passMs));
  }
}

TEST_F(OselKernelTiming, CancelBeforeItFires) {
  startAlarmServer();
  OselAlarmHandle handle{};
  void* sig = request(&handle, time(nullptr) + 2, 0);
  EXPECT_EQ(osel_cancelAlarm(&handle), sig);
  EXPECT_EQ(osel_receiveSigWithTimeout(3500, alarmSig), nullptr);
  EXPECT_EQ(osel_getAlarmListHeadP(), nullptr);  // gone at the server's next pass
  EXPECT_FALSE(oselalarmlist__anyRequested());
  osel_freeSig(&sig);
}

TEST_F(OselKernelTiming, CancelWhileItsSignalIsQueuedDropsIt) {
  OselAlarmHandle handle{};
  const time_t now = time(nullptr);
  void* sig = request(&handle, now, 60);
  EXPECT_EQ(handle.alarmId, 1001u);  // the program's first alarm
  oselalarm__pass(now);  // fires: the copy waits in this thread's queue

  EXPECT_EQ(osel_cancelAlarm(&handle), sig);
  EXPECT_EQ(osel_receiveSigWithTimeout(300, alarmSig), nullptr);
  ASSERT_NE(osel_getAlarmListHeadP(), nullptr);
  EXPECT_EQ(osel_getAlarmListHeadP()->toBeRemoved, 1);
  oselalarm__pass(now);
  EXPECT_EQ(osel_getAlarmListHeadP(), nullptr);
  osel_freeSig(&sig);
}

TEST_F(OselKernelTiming, DeliveredOnceAlarmGoesAfterItsCountdown) {
  OselAlarmHandle handle{};
  const time_t now = time(nullptr);
  request(&handle, now, 0);
  oselalarm__pass(now);
  oselalarm__pass(now + 5);  // fires once only

  void* fired = osel_receiveSigWithTimeout(1000, alarmSig);
  ASSERT_NE(fired, nullptr);
  EXPECT_EQ(firedContent(fired).alarmId, handle.alarmId);
  osel_freeSig(&fired);
  EXPECT_EQ(osel_receiveSigWithTimeout(200, alarmSig), nullptr);

  // The pass after the firing counted down from 120 already; at 0 it goes.
  int passes = 1;
  while (osel_getAlarmListHeadP() != nullptr && passes < 2 * removalPasses) {
    oselalarm__pass(now);
    ++passes;
  }
  EXPECT_EQ(passes, removalPasses + 1);
  EXPECT_EQ(osel_cancelAlarm(&handle), nullptr);
}

TEST_F(OselKernelTiming, CancelAfterAOnceAlarmFiredGivesNothing) {
  OselAlarmHandle handle{};
  const time_t now = time(nullptr);
  request(&handle, now, 0);
  oselalarm__pass(now);
  EXPECT_EQ(osel_cancelAlarm(&handle), nullptr);
  EXPECT_EQ(osel_cancelAlarm(nullptr), nullptr);
  OselAlarmHandle unknown{alarmSig, 999999, 0};
  EXPECT_EQ(osel_cancelAlarm(&unknown), nullptr);
}

TEST_F(OselKernelTiming, PeriodInMinutes) {
  const time_t now = time(nullptr);
  const int64_t due = oselalarm__periodDue(now, 1440);
  struct tm local {};
  const time_t dueTime = static_cast<time_t>(due);
  localtime_r(&dueTime, &local);
  EXPECT_EQ(local.tm_sec, 0);
  EXPECT_GT(due, static_cast<int64_t>(now) + 86400 - 60 - 3600);
  EXPECT_LE(due, static_cast<int64_t>(now) + 86400 + 3600);

  void* sig = osel_allocSig(oselAlarmMinSigSize, alarmSig);
  OselAlarmHandle handle{};
  ASSERT_EQ(osel_requestAlarmPeriod(&handle, 1440, sig), 1);
  EXPECT_EQ(handle.sigNo, alarmSig);
  EXPECT_EQ(osel_getAlarmListHeadP()->period, 1440u * 60);
  EXPECT_EQ(osel_cancelAlarm(&handle), sig);

  OselAlarmHandle refused{1, 2, 3};
  EXPECT_EQ(osel_requestAlarmPeriod(&refused, 1441, sig), 0);
  EXPECT_EQ(refused.sigNo, 0u);
  EXPECT_EQ(refused.alarmId, 0u);
  EXPECT_EQ(refused.spare, 0u);
  osel_freeSig(&sig);  // still the caller's

  void* small = osel_allocSig(oselAlarmMinSigSize - 1, alarmSig);
  const time_t when = now + 60;
  EXPECT_EQ(osel_requestAlarmT(&refused, &when, 0, small), 0);
  osel_freeSig(&small);
}

std::atomic<bool> ownerRequested{false};

TEST_F(OselKernelTiming, AlarmsOfAnEndedThreadAreRemoved) {
  osel_createDynamicThread("alarmOwner", [] {
    OselAlarmHandle handle{};
    const time_t when = time(nullptr) + 3600;
    osel_requestAlarmT(&handle, &when, 0, osel_allocSig(oselAlarmMinSigSize, alarmSig));
    ownerRequested = true;
  }, 4096, 10, 0, 0, nullptr, oselTerminationShutdown);
  // The creator goes on before the body runs: wait for the request first.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while ((!ownerRequested || oselalarmlist__anyRequested() || !oselalarmlist__threads().empty()) &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(ownerRequested);
  EXPECT_FALSE(oselalarmlist__anyRequested());
  EXPECT_TRUE(oselalarmlist__threads().empty());
}

// How long wait takes, which must wait ms at the kernel for this thread, and
// how late a test peer's wait of the same length ends at the same kernel
// beside it: the medians of three runs.
struct KernelWaitTimesS {
  double tookMs;
  double referenceLateMs;
};

KernelWaitTimesS timeKernelWait(uint32_t ms, const std::function<void()>& wait) {
  std::vector<double> took, late;
  for (int run = 0; run < 3; ++run) {
    TestPeerTimeoutC reference(ms);
    const double startMs = testtime__nowMs();
    wait();
    took.push_back(testtime__nowMs() - startMs);
    late.push_back(reference.lateMs());
    EXPECT_GE(late.back(), 0) << "no kernel process for the reference";
  }
  return {testtime__median(took), testtime__median(late)};
}

// The same for a timeout that start asks for, until it is back.
KernelWaitTimesS timeTimeout(uint32_t ms, const std::function<void()>& start) {
  return timeKernelWait(ms, [ms, &start] {
    start();
    void* back = osel_receiveSigWithTimeout(ms + testwait__patienceMs, timeoutSig);
    EXPECT_NE(back, nullptr);
    osel_freeSig(&back);
  });
}

TEST_F(OselKernelTiming, TimeoutComesBack) {
  void* sig = osel_allocSig(8, timeoutSig);
  OseTmoCancelInfo info{};
  osel_requestTimeout(100, &sig, &info);
  EXPECT_EQ(sig, nullptr);
  EXPECT_EQ(info.sigNo, timeoutSig);
  ASSERT_FALSE(osel_isTimeoutUndef(&info));
  void* back = osel_receiveSigWithTimeout(2000, timeoutSig);
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(osel_timeoutMatchesSignalNumber(&info, back));
  osel_freeSig(&back);
  osel_setTimeoutIdUndef(&info);
  EXPECT_TRUE(osel_isTimeoutUndef(&info));
  EXPECT_EQ(info.sigNo, 0u);

  void* none = nullptr;  // the kernel library's own timeout signal
  osel_requestTimeout(50, &none, &info);
  EXPECT_EQ(info.sigNo, 249u);
  back = osel_receiveSigWithTimeout(2000, 249);
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(osel_timeoutMatchesSignalNumber(&info, back));
  osel_freeSig(&back);
}

TEST_F(OselKernelTiming, CancelAndModifyTimeouts) {
  OseTmoCancelInfo none{};
  EXPECT_EQ(osel_cancelTimeout(&none), -1);

  void* sig = osel_allocSig(4, timeoutSig);
  OseTmoCancelInfo info{};
  osel_requestTimeout(200, &sig, &info);
  EXPECT_EQ(osel_cancelTimeout(&info), 0);
  EXPECT_TRUE(osel_isTimeoutUndef(&info));
  EXPECT_EQ(info.sigNo, 0u);
  EXPECT_EQ(osel_receiveSigWithTimeout(500, timeoutSig), nullptr);

  // Far from the time first asked for: a modify that kept it comes 9 s late.
  const KernelWaitTimesS modified = timeTimeout(500, [] {
    void* sig = osel_allocSig(4, timeoutSig);
    OseTmoCancelInfo running{};
    osel_requestTimeout(10000, &sig, &running);
    EXPECT_EQ(osel_modifyTimeout(&running, 500), 0);
  });
  EXPECT_EQ("", testtime__once(modified.tookMs, 500, modified.referenceLateMs));
}

TEST_F(OselKernelTiming, TimeoutComesBackAfterItsTime) {
  const KernelWaitTimesS timed = timeTimeout(500, [] {
    void* sig = osel_allocSig(8, timeoutSig);
    OseTmoCancelInfo info{};
    osel_requestTimeout(500, &sig, &info);
  });
  EXPECT_EQ("", testtime__once(timed.tookMs, 500, timed.referenceLateMs));
}

// Nothing comes and nothing of that name opens: each gives up after its limit.
TEST_F(OselKernelTiming, ReceiveAndHuntGiveUpAfterTheirLimit) {
  const KernelWaitTimesS received =
      timeKernelWait(500, [] { EXPECT_EQ(osel_receiveSigWithTimeout(500, timeoutSig), nullptr); });
  EXPECT_EQ("", testtime__once(received.tookMs, 500, received.referenceLateMs));
  const KernelWaitTimesS hunted = timeKernelWait(500, [] { EXPECT_EQ(osel_huntWithTimeout("neverProc", 500), 0u); });
  EXPECT_EQ("", testtime__once(hunted.tookMs, 500, hunted.referenceLateMs));
}

TEST_F(OselKernelTiming, ThreadWithoutEndpointGetsNoTimeout) {
  std::thread foreign([] {
    void* sig = nullptr;
    OseTmoCancelInfo info{1, 1};
    osel_requestTimeout(100, &sig, &info);
    EXPECT_TRUE(osel_isTimeoutUndef(&info));
    EXPECT_EQ(osel_cancelTimeout(&info), -1);
    EXPECT_EQ(osel_modifyTimeout(&info, 100), -1);
  });
  foreign.join();
}

}  // namespace
