// Lookups by thread id of a thread that ends meanwhile: each answer is the
// thread's own or none, never one read from a record its thread has freed.

#include "support/oselLayerProcess.h"

#include "oselalarm.h"
#include "oseldelay.h"
#include "oselsignal.h"
#include "oselthread.h"
#include "oselthreadprio.h"

#include <gtest/gtest.h>

#include <atomic>
#include <ctime>

namespace oselrecordlifetime_test {

const int32_t priority = 10;
std::atomic<uint32_t> lifetimeMs{0};

class RecordLifetime : public OselLayerProcessTest {};

TEST_F(RecordLifetime, PriorityAndAlarmLookupsOfAThreadThatEnds) {
  for (int round = 0; round < 100; ++round) {
    lifetimeMs = round % 5;
    const uint32_t tid = osel_createDynamicThread("shortLived", [] {
      OselAlarmHandle handle{};
      const time_t when = time(nullptr) + 3600;
      osel_requestAlarmT(&handle, &when, 0, osel_allocSig(oselAlarmMinSigSize, 0x4711));
      osel_delayMilliSecond(lifetimeMs);
    }, 4096, priority, 0, 0, nullptr, oselTerminationShutdown);
    if (tid == 0) continue;  // ended before its creator looked it up; 0 would be the main thread
    for (int32_t old = priority; old != -1;) {
      old = osel_setPrioToThread(priority, tid);
      oselalarm__pass(time(nullptr));
      ASSERT_TRUE(old == -1 || old == priority) << "round " << round << ": " << old;
    }
  }
}

}  // namespace
