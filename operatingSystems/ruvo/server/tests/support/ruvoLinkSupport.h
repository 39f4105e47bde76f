#pragma once
// Links in tests: the requests that configure a link on a test server and a
// fake peer server that speaks the link protocol over one TCP connection.

#include <cstdint>
#include <string>
#include <vector>

#include "ruvoServerProcess.h"
#include "ruvorawclient.h"
#include "testwait.h"

// CS_CREATECONNECTION for "127.0.0.1:<peerPort>", then CS_CREATELINK; the
// results of both answers (-1 for a missing answer).
struct RuvoTestLinkResultS {
  int64_t connection = -1;
  std::string connectionName;
  int64_t link = -1;
};
RuvoTestLinkResultS ruvoTest__createLink(RuvoRawClientC& client, uint32_t spid, const std::string& connectionName,
                                         uint16_t peerPort, const std::string& linkName, uint32_t supervisionMs);
// CS_DB_LIST: the link names; false without an answer.
bool ruvoTest__linkNames(RuvoRawClientC& client, uint32_t spid, std::vector<std::string>& names);

// One link-protocol message: the 16-byte header fields and the payload.
struct RuvoLinkMsgS {
  uint8_t type = 0;
  uint8_t version = 3;
  uint32_t source = 0;
  uint32_t destination = 0;
  std::vector<uint8_t> payload;

  uint16_t rlnhType() const { return payload.size() >= 4 ? uint16_t(payload[2] << 8 | payload[3]) : 0; }
  uint32_t rlnhWord(size_t offset) const;  // big-endian
  std::string rlnhName() const;            // the text at byte 8
};

// An RLNH payload: type, one big-endian word and an optional NUL-terminated
// name, rounded up to a multiple of 4.
std::vector<uint8_t> ruvoTest__rlnh(uint16_t type, uint32_t value, const char* name = nullptr);

class RuvoLinkPeerC {
 public:
  // Connects to 127.0.0.1:port; ok() tells whether it worked.
  explicit RuvoLinkPeerC(uint16_t port);
  ~RuvoLinkPeerC();
  bool ok() const { return fd_ >= 0; }

  bool send(const RuvoLinkMsgS& msg);
  bool sendRaw(const std::vector<uint8_t>& bytes);
  // The next message (the size taken from header bytes 14 and 15).
  bool receive(RuvoLinkMsgS& msg, int timeoutMs = testwait__patienceMs);
  // Reads until an RLNH message of the type (or a data message when type is
  // 0) arrives; others are dropped.
  bool awaitRlnh(uint16_t type, RuvoLinkMsgS& msg, int timeoutMs = testwait__patienceMs);
  bool awaitData(RuvoLinkMsgS& msg, int timeoutMs = testwait__patienceMs);
  // True when the server has closed the connection within timeoutMs.
  bool closedWithin(int timeoutMs);

 private:
  bool readExactly(uint8_t* to, size_t length, long long deadlineMs);
  int fd_ = -1;
};
