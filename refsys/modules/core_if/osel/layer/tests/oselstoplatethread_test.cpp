// A thread the stop does not know of, made after it began (a phantom for a
// sender whose signal came late), must still be freed when it ends in its
// receive: under ThreadSanitizer a thread neither joined nor detached is
// reported at exit.

#include "support/oselLayerProcess.h"

#include "oselcancellist.h"
#include "oselreceive.h"
#include "oselthread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace oselstoplatethread_test {

std::atomic<bool> bodyEnded{false};

class OselStopLateThread : public OselLayerProcessTest {};

TEST_F(OselStopLateThread, AThreadMadeAfterTheStopBeganFreesItselfInItsReceive) {
  oselcancellist__beginShutdown();
  const unsigned long listed = oselcancellist__entries();
  osel_createThread("lateThread", [] {
    // Never returns: the receive ends the thread while the stop runs.
    void* sig = osel_receiveAll();
    (void)sig;
    bodyEnded = true;
  }, 4096, 0, 0, 0, nullptr, nullptr, 0, oselThreadTypeStatic, oselTerminationShutdown);
  // The list is frozen: the new thread is not in it, so nobody would join it.
  EXPECT_EQ(oselcancellist__entries(), listed);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(bodyEnded);
}

}  // namespace
