#pragma once
// A raw connection to a kernel server for its tests: it writes requests built
// from ruvoProtocol.h (or any bytes at all) and reads server messages as they
// come, without the client library's threads or checks.
//
//   auto c = RuvoRawClientC::connectUds(path);
//   RuvoRawMessageS env;
//   c->init("tmod1");                      // CS_INIT
//   c->waitFor(SC_ENV, env, 2000);         // skips pings and info messages
//   uint32_t spid = c->openProcess("proc1");  // CS_OPEN, waits for SC_OPEN

#include "ruvoProtocol.h"
#include "testwait.h"

#include <sys/socket.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One server message: header and body as read, and the appended part.
struct RuvoRawMessageS {
  std::vector<uint8_t> bytes;
  std::vector<uint8_t> appended;

  uint32_t type() const;  // the 32-bit word at byte 4
  // The fixed record of the message; false when the message is shorter.
  template <class T>
  bool as(T& rec) const {
    return ruvoProtocol__read(bytes.data(), bytes.size(), rec);
  }
};

enum class RuvoRawResultE { ok, timeout, closed, badLength };

class RuvoRawClientC {
 public:
  // Null when the connection cannot be made.
  static std::unique_ptr<RuvoRawClientC> connectUds(const std::string& path);
  static std::unique_ptr<RuvoRawClientC> connectTcp(const std::string& ipv4, uint16_t port);
  ~RuvoRawClientC();
  RuvoRawClientC(const RuvoRawClientC&) = delete;
  RuvoRawClientC& operator=(const RuvoRawClientC&) = delete;

  int fd() const { return fd_; }
  void closeNow();  // ends the connection as a crashing program would

  // Raw bytes, garbage included; false when the write fails.
  bool sendBytes(const void* data, size_t length);
  // From holdWrites on, what is sent is collected; releaseWrites writes it as
  // ruvoRaw__writeInPieces does.
  void holdWrites();
  bool releaseWrites(const std::vector<size_t>& pieces, int pauseMs);
  // A message followed by its appended part.
  bool sendMessage(const std::vector<uint8_t>& message, const void* appended = nullptr, size_t appendedLength = 0);
  // A fixed record; a copied CS_SEND takes its appended part from the record's
  // header (address and length).
  template <class T>
  bool sendRecord(const T& rec) {
    return sendMessage(ruvoProtocol__bytes(rec), reinterpret_cast<const void*>(rec.hdr.appendedAddr),
                       rec.hdr.appendedLength);
  }

  // The next server message, read as the client library reads it; the whole
  // message must arrive within timeoutMs.
  RuvoRawResultE receive(RuvoRawMessageS& out, int timeoutMs);
  // Reads messages until one of the type arrives; the others are dropped.
  RuvoRawResultE waitFor(uint32_t type, RuvoRawMessageS& out, int timeoutMs);
  // True when no message arrives within timeoutMs other than pings and info
  // messages; else the unexpected message is in out.
  bool nothingFor(int timeoutMs, RuvoRawMessageS& out);

  // ---- requests ----
  bool init(const char* moduleName, int64_t pid = 0);  // pid 0: this process
  bool open(const char* name, uint64_t endpointHandle = 0, int64_t owner = 0);
  bool close(uint32_t spid);
  // sigNo becomes the signal's first word; payload the bytes behind it.
  bool sendCopied(uint8_t type, uint32_t spid, uint32_t dest, uint32_t sigNo, const std::vector<uint8_t>& payload,
                  uint32_t namedSender = 0);
  bool sendByReference(uint8_t type, uint32_t spid, uint32_t dest, const ifSignal& sig, uint32_t namedSender = 0);
  bool receiveRequest(uint32_t spid, int32_t timeLimitMs, const std::vector<uint32_t>& filter = {},
                      uint32_t sender = 0);  // mode from timeLimitMs (-1: none) and sender
  bool hunt(uint8_t type, uint32_t spid, const char* name, const ifSignal& sig, uint32_t otherSpid = 0);
  bool attach(uint32_t spid, uint32_t target, const ifSignal& sig);
  bool detach(uint32_t spid, uint32_t attachRef);
  bool tmoRequest(uint32_t spid, uint32_t ms, const ifSignal& sig);
  bool tmoCancel(uint32_t spid, uint32_t tmoId);
  bool tmoModify(uint32_t spid, uint32_t tmoId, uint32_t ms);
  bool getSpidType(uint32_t spid, uint32_t asked);
  bool getOwner(uint32_t spid, uint32_t asked);
  bool getName(uint32_t spid, uint32_t asked);

  // ---- conversations ----
  // CS_INIT and the SC_ENV answer; the module reference, 0 on failure.
  uint32_t handshake(const char* moduleName, int timeoutMs = testwait__patienceMs);
  // CS_OPEN and its SC_OPEN; the new spid, 0 on failure.
  uint32_t openProcess(const char* name, int timeoutMs = testwait__patienceMs);

  uint32_t moduleRef() const { return moduleRef_; }

 private:
  explicit RuvoRawClientC(int fd) : fd_(fd) {}
  static std::unique_ptr<RuvoRawClientC> connectTo(int family, const sockaddr* address, socklen_t length);
  RuvoRawResultE readExactly(uint8_t* to, size_t length, long long deadlineMs);
  bool spidValue(uint8_t type, uint32_t spid, uint32_t value);
  bool spidSig(uint8_t type, uint32_t spid, uint32_t value, const ifSignal& sig);

  int fd_;
  uint32_t moduleRef_ = 0;
  bool holding_ = false;
  std::vector<uint8_t> held_;
};

// Writes bytes in pieces of the given sizes in turn (over again from the
// first), with a pause of pauseMs after each, so that the reader finds each
// piece alone; false when a write fails.
bool ruvoRaw__writeInPieces(int fd, const std::vector<uint8_t>& bytes, const std::vector<size_t>& pieces,
                            int pauseMs);

// size bytes in a pattern that shows any byte out of place.
std::vector<uint8_t> ruvoRaw__patterned(uint32_t size);

// A by-reference descriptor for hunt, attach and timeout signals.
ifSignal ruvoRaw__refSig(uint32_t sigNo, uint64_t userAddr = 0x1000, uint32_t bufferId = 1, uint32_t moduleRef = 0);
