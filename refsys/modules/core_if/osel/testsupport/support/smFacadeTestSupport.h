#pragma once
// A thread of the layer in this test process against a private kernel
// server, with outside processes played by script: the system manager
// ("smSysServerProc" and "smSysProc") and the backup process. Every request
// they get is kept; the system manager answers as set last.

#include "support/oselLayerProcess.h"
#include "support/smServiceReply.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

// An answer of the system manager: fixed bytes (empty: none), or for a
// service request the request echoed with the answer's fields.
struct SmAnswerS {
  SmAnswerS(OselBytes fixed = {}) : bytes(std::move(fixed)) {}
  static SmAnswerS service(SmFieldsT fields);
  OselBytes to(const OselBytes& request) const;

  OselBytes bytes;
  bool echo = false;
  SmFieldsT fields;
};

class SmFacadeTest : public OselLayerProcessTest {
 protected:
  SmFacadeTest() : OselLayerProcessTest("smFacadeTest") {}
  void SetUp() override;
  void TearDown() override;

  // The next answers of the system manager.
  void answerWith(const SmAnswerS& answer);
  // The requests the system manager got since the last call.
  std::vector<OselBytes> takeRequests();

  // Bytes of a signal of size bytes with number and fields at offsets.
  static OselBytes record(uint32_t sigNo, uint32_t size,
                          const std::vector<std::pair<unsigned, std::vector<uint8_t>>>& fields = {});

  std::unique_ptr<OselRecordingPeerC> systemManager_;
  std::unique_ptr<OselRecordingPeerC> smSysProc_;
  std::unique_ptr<OselRecordingPeerC> backup_;

 private:
  std::mutex mutex_;
  SmAnswerS answer_;
};
