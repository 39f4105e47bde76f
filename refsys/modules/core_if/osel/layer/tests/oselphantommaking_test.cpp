// The first signal of an outside process, received while another thread is
// still making that process's phantom: the receive hands the signal out only
// once the phantom has its thread id, so its sender is known.

#include "support/oselLayerProcess.h"

#include "oselphantom.h"
#include "oselreceive.h"
#include "oselsignal.h"
#include "oselthread.h"
#include "oselthreaddata.h"

#include <gtest/gtest.h>

#include <atomic>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace oselphantommaking_test {

const uint32_t firstSignal = 0x4714;
const int32_t receiveLimitMs = 30000;
// How long the phantom stays in the making after the signal was sent: the
// receive must not hand the signal out meanwhile.
const int makingMs = 300;

class PhantomInTheMaking : public OselLayerProcessTest {};

void waitFor(const std::atomic<bool>& flag) {
  while (!flag) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST_F(PhantomInTheMaking, ReceiveWaitsUntilThePhantomHasItsThreadId) {
  const uint32_t mainSpid = td_getSpid(getThreadData());
  std::atomic<uint32_t> outsiderSpid{0};
  std::atomic<bool> opened{false}, listed{false}, sent{false}, made{false}, release{false};
  std::thread outsider([&] {
    RuvoLibEndpoint* me = testpeers__open("outsider");
    outsiderSpid = me != nullptr ? ruvo__get_spid(me) : 0;
    opened = true;
    if (me == nullptr) return;
    waitFor(listed);
    testpeers__send(me, mainSpid, firstSignal);
    sent = true;
    waitFor(release);
    ruvo__close(me);
  });
  waitFor(opened);
  if (outsiderSpid == 0) {
    outsider.join();
    FAIL() << "the outsider could not open";
  }

  // A thread that starts as the outsider's phantom does: listed under the
  // remote kernel id first, its own thread id stored later, the creation lock
  // held throughout.
  char name[oselThreadNameSize];
  oselphantom__name("outsider", outsiderSpid, name);
  OselThreadData* record = td_newThreadData();
  td_setName(record, name);
  td_setThreadType(record, oselThreadTypePhantom);
  td_setSpid(record, outsiderSpid);
  std::atomic<uint32_t> phantomTid{0};
  std::thread maker([&] {
    oselthread__lockPhantomCreation();
    td_addThreadData(record);
    listed = true;
    waitFor(sent);
    std::this_thread::sleep_for(std::chrono::milliseconds(makingMs));
    phantomTid = static_cast<uint32_t>(syscall(SYS_gettid));
    td_setTid(record, phantomTid);
    made = true;
    oselthread__unlockPhantomCreation();
  });
  waitFor(listed);

  void* sig = osel_receiveSigWithTimeout(receiveLimitMs, firstSignal);
  EXPECT_TRUE(made) << "handed out while the phantom was in the making";
  EXPECT_NE(sig, nullptr);
  if (sig != nullptr) {
    EXPECT_EQ(osel_sender(&sig), phantomTid.load());
  }
  osel_freeSig(&sig);

  maker.join();
  release = true;
  outsider.join();
  td_removeThreadData(record);
  td_deleteThreadData(&record);
}

}  // namespace
