// Lookups by thread id of a thread that ends meanwhile: each answer is the
// thread's own or none, never one read from a record its thread has freed.

#include "support/oselLayerProcess.h"

#include "oselalarm.h"
#include "oselsignal.h"
#include "oselthread.h"
#include "oselthreadprio.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

const int32_t priority = 10;

class RecordLifetime : public OselLayerProcessTest {};

TEST_F(RecordLifetime, PriorityAndAlarmLookupsOfAThreadThatEnds) {
  for (int round = 0; round < 100; ++round) {
    const uint32_t tid = osel_createDynamicThread("shortLived", [] {
      OselAlarmHandle handle{};
      const time_t when = time(nullptr) + 3600;
      osel_requestAlarmT(&handle, &when, 0, osel_allocSig(oselAlarmMinSigSize, 0x4711));
    }, 4096, priority, 0, 0, nullptr, oselTerminationShutdown);
    ASSERT_NE(tid, 0u);
    for (int32_t old = priority; old != -1;) {
      old = osel_setPrioToThread(priority, tid);
      oselalarm__pass(time(nullptr));
      ASSERT_TRUE(old == -1 || old == priority) << "round " << round << ": " << old;
    }
  }
}

}  // namespace
