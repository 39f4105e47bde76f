#pragma once
// A thread of the layer in this test process against a private kernel
// server, with outside processes played by script: the system manager
// ("smSysServerProc" and "smSysProc") and the backup process. Every request
// they get is kept; the system manager answers with the bytes set last.

#include "testpeersprocess.h"
#include "testpeersserver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

struct SmRequestS {
  std::vector<uint8_t> bytes;
};

class SmFacadeTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The next answer of the system manager (empty: none).
  void answerWith(const std::vector<uint8_t>& answer);
  // The requests the system manager got since the last call.
  std::vector<SmRequestS> takeRequests();

  // Bytes of a signal of size bytes with number and fields at offsets.
  static std::vector<uint8_t> record(uint32_t sigNo, uint32_t size,
                                     const std::vector<std::pair<unsigned, std::vector<uint8_t>>>& fields = {});

  TestPeerServerC server_;
  std::unique_ptr<TestPeerScriptC> systemManager_;
  std::unique_ptr<TestPeerScriptC> smSysProc_;
  std::unique_ptr<TestPeerScriptC> backup_;
  std::mutex mutex_;
  std::vector<uint8_t> answer_;
  std::vector<SmRequestS> requests_;
  std::vector<SmRequestS> backupRequests_;
};
