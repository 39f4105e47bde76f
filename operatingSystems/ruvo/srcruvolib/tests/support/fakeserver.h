#pragma once
// A scripted stand-in for the kernel server on a Unix-domain socket: the
// test reads the library's requests byte for byte and answers what it wants
// (or nothing, or garbage).

#include "ruvoProtocol.h"
#include "testwait.h"

#include <cstdint>
#include <string>
#include <vector>

struct FakeMessageS {
  std::vector<uint8_t> bytes;
  std::vector<uint8_t> appended;

  uint8_t type() const { return bytes.size() >= 4 ? bytes[3] : 0; }
  template <class T>
  bool as(T& rec) const {
    return ruvoProtocol__read(bytes.data(), bytes.size(), rec);
  }
};

class FakeServerC {
 public:
  explicit FakeServerC(const std::string& udsPath);
  ~FakeServerC();
  FakeServerC(const FakeServerC&) = delete;
  FakeServerC& operator=(const FakeServerC&) = delete;

  bool accept(int limitMs);
  // The next request; false when none came within limitMs.
  bool next(FakeMessageS& out, int limitMs);
  // The next request of a type; others are dropped.
  bool nextOf(uint8_t type, FakeMessageS& out, int limitMs);
  bool send(const std::vector<uint8_t>& message, const void* appended = nullptr, size_t appendedLength = 0);
  template <class T>
  bool sendRecord(const T& rec) {
    return send(ruvoProtocol__bytes(rec));
  }
  // Bytes in pieces, as ruvoRaw__writeInPieces writes them.
  bool sendInPieces(const std::vector<uint8_t>& bytes, const std::vector<size_t>& pieces, int pauseMs);
  void closeClient();
  // Closes once the client's next bytes wait unread, which resets the
  // connection: the client's next read fails with ECONNRESET.
  bool resetClient(int limitMs);

  // Accepts, reads CS_INIT into init and answers SC_ENV with moduleRef.
  bool handshake(uint32_t moduleRef, FakeMessageS& init, int limitMs = testwait__patienceMs);
  // Reads CS_OPEN into open and answers SC_OPEN with spid (server process
  // 0x00010001), followed by SC_INFO_OPEN for it.
  bool answerOpen(uint32_t spid, FakeMessageS& open, int limitMs = testwait__patienceMs);

  uint32_t moduleRef() const { return moduleRef_; }
  // When the last send began (testtime__nowMs): the client can have read
  // nothing of it before, so a silence it counts starts no sooner.
  double lastSendMs() const { return lastSendMs_; }

 private:
  bool readExactly(uint8_t* to, size_t length, int limitMs);

  int listenFd_ = -1;
  int fd_ = -1;
  uint32_t moduleRef_ = 0;
  double lastSendMs_ = 0;
};
