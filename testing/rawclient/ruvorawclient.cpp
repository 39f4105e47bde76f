#include "ruvorawclient.h"

#include <arpa/inet.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const long long kRestOfMessageMs = 2000;

long long nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool isChatter(uint32_t type) { return type == SC_PING || type == SC_INFO_OPEN || type == SC_INFO_CLOSE; }

}  // namespace

uint32_t RuvoRawMessageS::type() const {
  uint32_t t = 0;
  if (bytes.size() >= 8) std::memcpy(&t, bytes.data() + 4, sizeof t);
  return t;
}

bool ruvoRaw__writeInPieces(int fd, const std::vector<uint8_t>& bytes, const std::vector<size_t>& pieces,
                            int pauseMs) {
  size_t done = 0;
  for (size_t turn = 0; done < bytes.size() && !pieces.empty(); ++turn) {
    const size_t length = std::min(pieces[turn % pieces.size()], bytes.size() - done);
    for (size_t put = 0; put < length;) {
      const ssize_t n = ::send(fd, bytes.data() + done + put, length - put, MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      put += static_cast<size_t>(n);
    }
    done += length;
    usleep(static_cast<useconds_t>(pauseMs) * 1000);
  }
  return done == bytes.size();
}

std::vector<uint8_t> ruvoRaw__patterned(uint32_t size) {
  std::vector<uint8_t> bytes(size);
  for (uint32_t j = 0; j < size; ++j) bytes[j] = static_cast<uint8_t>(j * 31 + size);
  return bytes;
}

ifSignal ruvoRaw__refSig(uint32_t sigNo, uint64_t userAddr, uint32_t bufferId, uint32_t moduleRef) {
  return ifSignal{userAddr, bufferId, sigNo, 4, moduleRef, 0, 0};
}

std::unique_ptr<RuvoRawClientC> RuvoRawClientC::connectUds(const std::string& path) {
  sockaddr_un addr{};
  if (path.size() >= sizeof addr.sun_path) return nullptr;
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return connectTo(AF_UNIX, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
}

std::unique_ptr<RuvoRawClientC> RuvoRawClientC::connectTcp(const std::string& ipv4, uint16_t port) {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  if (inet_pton(AF_INET, ipv4.c_str(), &addr.sin_addr) != 1) return nullptr;
  return connectTo(AF_INET, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
}

std::unique_ptr<RuvoRawClientC> RuvoRawClientC::connectTo(int family, const sockaddr* address, socklen_t length) {
  const int fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  if (connect(fd, address, length) != 0) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<RuvoRawClientC>(new RuvoRawClientC(fd));
}

RuvoRawClientC::~RuvoRawClientC() { closeNow(); }

void RuvoRawClientC::closeNow() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool RuvoRawClientC::sendBytes(const void* data, size_t length) {
  const auto* p = static_cast<const uint8_t*>(data);
  if (holding_) {
    held_.insert(held_.end(), p, p + length);
    return true;
  }
  while (length > 0) {
    const ssize_t n = ::send(fd_, p, length, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    length -= static_cast<size_t>(n);
  }
  return true;
}

void RuvoRawClientC::holdWrites() { holding_ = true; }

bool RuvoRawClientC::releaseWrites(const std::vector<size_t>& pieces, int pauseMs) {
  holding_ = false;
  std::vector<uint8_t> bytes;
  bytes.swap(held_);
  return ruvoRaw__writeInPieces(fd_, bytes, pieces, pauseMs);
}

bool RuvoRawClientC::sendMessage(const std::vector<uint8_t>& message, const void* appended, size_t appendedLength) {
  if (message.empty() || !sendBytes(message.data(), message.size())) return false;
  return appendedLength == 0 || sendBytes(appended, appendedLength);
}

RuvoRawResultE RuvoRawClientC::readExactly(uint8_t* to, size_t length, long long deadlineMs) {
  while (length > 0) {
    const long long left = deadlineMs - nowMs();
    if (left <= 0) return RuvoRawResultE::timeout;
    pollfd pfd{fd_, POLLIN, 0};
    const int ready = poll(&pfd, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) return RuvoRawResultE::timeout;
    const ssize_t n = ::recv(fd_, to, length, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return RuvoRawResultE::closed;
    to += n;
    length -= static_cast<size_t>(n);
  }
  return RuvoRawResultE::ok;
}

RuvoRawResultE RuvoRawClientC::receive(RuvoRawMessageS& out, int timeoutMs) {
  const long long deadline = nowMs() + timeoutMs;
  out.bytes.assign(4, 0);
  out.appended.clear();
  RuvoRawResultE r = readExactly(out.bytes.data(), 4, deadline);
  if (r != RuvoRawResultE::ok) return r;
  uint32_t word0;
  std::memcpy(&word0, out.bytes.data(), sizeof word0);
  const uint32_t total = ruvoProtocol__totalLength(word0);
  if (!ruvoProtocol__totalLengthValid(total)) return RuvoRawResultE::badLength;
  out.bytes.resize(total);
  // A begun message is read whole even past the caller's limit: giving up in
  // its middle would leave the stream out of step.
  const long long restDeadline = std::max(deadline, nowMs() + kRestOfMessageMs);
  r = readExactly(out.bytes.data() + 4, total - 4, restDeadline);
  if (r != RuvoRawResultE::ok) return r;
  uint32_t appendedLength;
  std::memcpy(&appendedLength, out.bytes.data() + offsetof(ruvoProtocol__Header, appendedLength),
              sizeof appendedLength);
  if (!ruvoProtocol__appendedLengthValid(appendedLength)) return RuvoRawResultE::badLength;
  out.appended.resize(appendedLength);
  return readExactly(out.appended.data(), appendedLength, restDeadline);
}

RuvoRawResultE RuvoRawClientC::waitFor(uint32_t type, RuvoRawMessageS& out, int timeoutMs) {
  const long long deadline = nowMs() + timeoutMs;
  for (;;) {
    const long long left = deadline - nowMs();
    if (left <= 0) return RuvoRawResultE::timeout;
    const RuvoRawResultE r = receive(out, static_cast<int>(left));
    if (r != RuvoRawResultE::ok || out.type() == type) return r;
  }
}

bool RuvoRawClientC::nothingFor(int timeoutMs, RuvoRawMessageS& out) {
  const long long deadline = nowMs() + timeoutMs;
  for (;;) {
    const long long left = deadline - nowMs();
    if (left <= 0) return true;
    const RuvoRawResultE r = receive(out, static_cast<int>(left));
    if (r == RuvoRawResultE::timeout) return true;
    if (r != RuvoRawResultE::ok || !isChatter(out.type())) return false;
  }
}

bool RuvoRawClientC::init(const char* moduleName, int64_t pid) {
  return sendMessage(ruvoProtocol__csInit(pid != 0 ? pid : getpid(), 0, 0, moduleName));
}

bool RuvoRawClientC::open(const char* name, uint64_t endpointHandle, int64_t owner) {
  return sendMessage(ruvoProtocol__csOpen(endpointHandle, owner != 0 ? owner : gettid(), 0, name));
}

bool RuvoRawClientC::spidValue(uint8_t type, uint32_t spid, uint32_t value) {
  auto rec = ruvoProtocol__request<ruvoCsSpidValueRec>(type);
  rec.spid = spid;
  rec.value = value;
  return sendRecord(rec);
}

bool RuvoRawClientC::spidSig(uint8_t type, uint32_t spid, uint32_t value, const ifSignal& sig) {
  auto rec = ruvoProtocol__request<ruvoCsSpidSigRec>(type);
  rec.spid = spid;
  rec.value = value;
  rec.sig = sig;
  return sendRecord(rec);
}

bool RuvoRawClientC::close(uint32_t spid) { return spidValue(CS_CLOSE, spid, 0); }

bool RuvoRawClientC::sendCopied(uint8_t type, uint32_t spid, uint32_t dest, uint32_t sigNo,
                                const std::vector<uint8_t>& payload, uint32_t namedSender) {
  std::vector<uint8_t> user(sizeof sigNo);
  std::memcpy(user.data(), &sigNo, sizeof sigNo);
  user.insert(user.end(), payload.begin(), payload.end());
  const ifSignal sig{0, 0, sigNo, static_cast<uint32_t>(user.size()), moduleRef_, 0, 0};
  const uint32_t mode = namedSender != 0 ? ruvoProtocol__sendNamedSender : ruvoProtocol__sendPlain;
  return sendRecord(ruvoProtocol__csSend(type, spid, mode, dest, namedSender, sig, user.data()));
}

bool RuvoRawClientC::sendByReference(uint8_t type, uint32_t spid, uint32_t dest, const ifSignal& sig,
                                     uint32_t namedSender) {
  const uint32_t mode = namedSender != 0 ? ruvoProtocol__sendNamedSender : ruvoProtocol__sendPlain;
  return sendRecord(ruvoProtocol__csSend(type, spid, mode, dest, namedSender, sig, nullptr));
}

bool RuvoRawClientC::receiveRequest(uint32_t spid, int32_t timeLimitMs, const std::vector<uint32_t>& filter,
                                    uint32_t sender) {
  const uint32_t mode = sender != 0           ? ruvoProtocol__recvLimitSender
                        : timeLimitMs == -1 ? ruvoProtocol__recvNoLimit
                                            : ruvoProtocol__recvLimit;
  return sendMessage(ruvoProtocol__csReceive(spid, mode, sender, timeLimitMs, filter.data(),
                                             static_cast<uint32_t>(filter.size())));
}

bool RuvoRawClientC::hunt(uint8_t type, uint32_t spid, const char* name, const ifSignal& sig, uint32_t otherSpid) {
  const uint32_t mode = otherSpid != 0 ? ruvoProtocol__huntForOther : ruvoProtocol__huntSelf;
  return sendMessage(ruvoProtocol__csHunt(type, spid, mode, otherSpid, sig, name));
}

bool RuvoRawClientC::attach(uint32_t spid, uint32_t target, const ifSignal& sig) {
  return spidSig(CS_ATTACH, spid, target, sig);
}

bool RuvoRawClientC::detach(uint32_t spid, uint32_t attachRef) { return spidValue(CS_DETACH, spid, attachRef); }

bool RuvoRawClientC::tmoRequest(uint32_t spid, uint32_t ms, const ifSignal& sig) {
  return spidSig(CS_TMO_REQUEST, spid, ms, sig);
}

bool RuvoRawClientC::tmoCancel(uint32_t spid, uint32_t tmoId) { return spidValue(CS_TMO_CANCEL, spid, tmoId); }

bool RuvoRawClientC::tmoModify(uint32_t spid, uint32_t tmoId, uint32_t ms) {
  auto rec = ruvoProtocol__request<ruvoCsTmoModifyRec>(CS_TMO_MODIFY);
  rec.spid = spid;
  rec.tmoId = tmoId;
  rec.ms = ms;
  return sendRecord(rec);
}

bool RuvoRawClientC::getSpidType(uint32_t spid, uint32_t asked) { return spidValue(CS_GETSPIDTYPE, spid, asked); }
bool RuvoRawClientC::getOwner(uint32_t spid, uint32_t asked) { return spidValue(CS_GETOWNER, spid, asked); }
bool RuvoRawClientC::getName(uint32_t spid, uint32_t asked) { return spidValue(CS_GET_NAME, spid, asked); }

uint32_t RuvoRawClientC::handshake(const char* moduleName, int timeoutMs) {
  RuvoRawMessageS env;
  ruvoScEnvRec rec;
  if (!init(moduleName) || waitFor(SC_ENV, env, timeoutMs) != RuvoRawResultE::ok || !env.as(rec)) return 0;
  moduleRef_ = rec.moduleRef;
  return moduleRef_;
}

uint32_t RuvoRawClientC::openProcess(const char* name, int timeoutMs) {
  RuvoRawMessageS answer;
  ruvoScOpenRec rec;
  if (!open(name) || waitFor(SC_OPEN, answer, timeoutMs) != RuvoRawResultE::ok || !answer.as(rec)) return 0;
  return rec.spid;
}
