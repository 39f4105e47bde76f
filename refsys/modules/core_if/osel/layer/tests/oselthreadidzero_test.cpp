// Thread id 0 as the layer's lookups take it: the main thread's record
// (its remote thread id is 0), while a send to it is still refused.

#include "support/oselLayerProcess.h"

#include "oselhunt.h"
#include "oselsignal.h"
#include "oselthread.h"
#include "oselthreaddata.h"
#include "oselthreadprio.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace oselthreadidzero_test {

class ThreadIdZero : public OselLayerProcessTest {};

TEST_F(ThreadIdZero, NamePriorityAndAttachFindTheMainThread) {
  const uint32_t mainTid = osel_getThreadId();
  char name[oselThreadNameSize] = "";
  EXPECT_EQ(osel_getNameFromThreadId(0, name), 0);
  EXPECT_STREQ(name, "oselTester");
  EXPECT_EQ(osel_getThreadType(0), static_cast<uint32_t>(oselThreadTypeStatic));
  EXPECT_EQ(osel_getPrioFromThread(0), 1);
  EXPECT_EQ(osel_setPrioToThread(7, 0), 1);
  EXPECT_EQ(osel_getPrioFromThread(mainTid), 7);

  uint32_t reference = osel_attachToThreadId(0, nullptr);
  EXPECT_NE(reference, 0u);
  EXPECT_EQ(osel_detach(&reference), 0);
}

TEST_F(ThreadIdZero, SendsToItAreRefusedAndTheBufferStays) {
  void* sig = osel_allocSig(8, 0x4713);
  errno = 0;
  EXPECT_EQ(osel_sendSigToThreadId(0, &sig), -1);
  EXPECT_EQ(errno, EINVAL);
  ASSERT_NE(sig, nullptr);
  EXPECT_EQ(osel_sendSigToThreadIdWithSender(0, osel_getThreadId(), &sig), 0);
  EXPECT_EQ(osel_sendSigToThreadIdWithSender(osel_getThreadId(), 0, &sig), 0);
  ASSERT_NE(sig, nullptr);
  osel_freeSig(&sig);
}

}  // namespace
