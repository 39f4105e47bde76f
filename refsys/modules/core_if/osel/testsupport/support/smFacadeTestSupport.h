#pragma once
// A thread of the layer in this test process against a private kernel
// server, with outside processes played by script: the system manager
// ("smSysServerProc" and "smSysProc") and the backup process. Every request
// they get is kept; the system manager answers as set last.

#include "support/oselTestSupport.h"
#include "support/smServiceReply.h"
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

// An answer of the system manager: fixed bytes (empty: none), or for a
// service request the request echoed with the answer's fields.
struct SmAnswerS {
  SmAnswerS(std::vector<uint8_t> fixed = {}) : bytes(std::move(fixed)) {}
  static SmAnswerS service(SmFieldsT fields);
  std::vector<uint8_t> to(const std::vector<uint8_t>& request) const;

  std::vector<uint8_t> bytes;
  bool echo = false;
  SmFieldsT fields;
};

class SmFacadeTest : public OselRootTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The next answers of the system manager.
  void answerWith(const SmAnswerS& answer);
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
  SmAnswerS answer_;
  std::vector<SmRequestS> requests_;
  std::vector<SmRequestS> backupRequests_;
};
