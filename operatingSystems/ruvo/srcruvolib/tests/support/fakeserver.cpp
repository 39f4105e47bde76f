#include "fakeserver.h"

#include "ruvorawclient.h"
#include "testtime.h"

#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const uint32_t ruvoSpid = 0x00010001;

}  // namespace

FakeServerC::FakeServerC(const std::string& udsPath) {
  listenFd_ = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, udsPath.c_str(), sizeof(address.sun_path) - 1);
  unlink(udsPath.c_str());
  bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  listen(listenFd_, 4);
}

FakeServerC::~FakeServerC() {
  closeClient();
  close(listenFd_);
}

bool FakeServerC::accept(int limitMs) {
  pollfd ready{listenFd_, POLLIN, 0};
  if (poll(&ready, 1, limitMs) != 1) return false;
  fd_ = ::accept(listenFd_, nullptr, nullptr);
  return fd_ >= 0;
}

bool FakeServerC::readExactly(uint8_t* to, size_t length, int limitMs) {
  while (length > 0) {
    pollfd ready{fd_, POLLIN, 0};
    if (poll(&ready, 1, limitMs) != 1) return false;
    const ssize_t got = recv(fd_, to, length, 0);
    if (got <= 0) return false;
    to += got;
    length -= static_cast<size_t>(got);
  }
  return true;
}

bool FakeServerC::next(FakeMessageS& out, int limitMs) {
  uint32_t word0 = 0;
  if (!readExactly(reinterpret_cast<uint8_t*>(&word0), 4, limitMs)) return false;
  const uint32_t total = ruvoProtocol__totalLength(word0);
  if (total < ruvoProtocol__headerLength) return false;
  out.bytes.assign(total, 0);
  std::memcpy(out.bytes.data(), &word0, 4);
  if (!readExactly(out.bytes.data() + 4, total - 4, limitMs)) return false;
  ruvoProtocol__Header header;
  std::memcpy(&header, out.bytes.data(), sizeof(header));
  out.appended.assign(header.appendedLength, 0);
  return header.appendedLength == 0 || readExactly(out.appended.data(), header.appendedLength, limitMs);
}

bool FakeServerC::nextOf(uint8_t type, FakeMessageS& out, int limitMs) {
  while (next(out, limitMs)) {
    if (out.type() == type) return true;
  }
  return false;
}

bool FakeServerC::send(const std::vector<uint8_t>& message, const void* appended, size_t appendedLength) {
  lastSendMs_ = testtime__nowMs();
  if (::send(fd_, message.data(), message.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(message.size())) return false;
  return appendedLength == 0 ||
         ::send(fd_, appended, appendedLength, MSG_NOSIGNAL) == static_cast<ssize_t>(appendedLength);
}

bool FakeServerC::sendInPieces(const std::vector<uint8_t>& bytes, const std::vector<size_t>& pieces, int pauseMs) {
  lastSendMs_ = testtime__nowMs();
  return ruvoRaw__writeInPieces(fd_, bytes, pieces, pauseMs);
}

void FakeServerC::closeClient() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

bool FakeServerC::resetClient(int limitMs) {
  pollfd ready{fd_, POLLIN, 0};
  if (poll(&ready, 1, limitMs) != 1) return false;
  closeClient();
  return true;
}

bool FakeServerC::handshake(uint32_t moduleRef, FakeMessageS& init, int limitMs) {
  if (!accept(limitMs) || !next(init, limitMs) || init.type() != CS_INIT) return false;
  moduleRef_ = moduleRef;
  return sendRecord(ruvoProtocol__scEnv(ruvoProtocol__processSlots, moduleRef));
}

bool FakeServerC::answerOpen(uint32_t spid, FakeMessageS& open, int limitMs) {
  ruvoCsOpenRec request;
  if (!nextOf(CS_OPEN, open, limitMs) || !open.as(request)) return false;
  ruvoScOpenRec answer = ruvoProtocol__serverMsg<ruvoScOpenRec>(SC_OPEN);
  answer.spid = spid;
  answer.ruvoSpid = ruvoSpid;
  answer.endpointHandle = request.endpointHandle;
  const char* name = reinterpret_cast<const char*>(open.bytes.data() + ruvoCsOpen__nameOffset);
  return sendRecord(answer) && send(ruvoProtocol__scInfoOpen(spid, moduleRef_, name));
}
