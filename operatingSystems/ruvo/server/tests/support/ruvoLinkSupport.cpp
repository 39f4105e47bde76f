#include "ruvoLinkSupport.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "ruvoProtocol.h"
#include "ruvoTestModule.h"

namespace {

long long nowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

RuvoTestLinkResultS ruvoTest__createLink(RuvoRawClientC& client, uint32_t spid, const std::string& connectionName,
                                         uint16_t peerPort, const std::string& linkName, uint32_t supervisionMs) {
  RuvoTestLinkResultS result;
  std::string address = "127.0.0.1:" + std::to_string(peerPort);
  const char* connection[4] = {connectionName.c_str(), address.c_str(), "", ""};
  if (!client.sendMessage(ruvoProtocol__csCreateConnection(spid, connection, 0, supervisionMs))) return result;
  RuvoRawMessageS answer;
  ruvoScStringListRec list{};
  const char* names = nullptr;
  if (client.waitFor(SC_CREATECONNECTION, answer, testwait__patienceMs) != RuvoRawResultE::ok ||
      !ruvoProtocol__readScStringList(answer.bytes.data(), answer.bytes.size(), list, names)) {
    return result;
  }
  result.connection = list.result;
  result.connectionName = names;
  std::string connections = result.connectionName + std::string(1, '\0');
  const char* link[3] = {linkName.c_str(), "", ""};
  if (!client.sendMessage(ruvoProtocol__csCreateLink(spid, link, connections.c_str()))) return result;
  ruvoScAnswerRec linkAnswer{};
  if (ruvoTest__await(client, SC_CREATELINK, linkAnswer)) result.link = linkAnswer.result;
  return result;
}

bool ruvoTest__linkNames(RuvoRawClientC& client, uint32_t spid, std::vector<std::string>& names) {
  if (!client.sendMessage(ruvoProtocol__csDbList(spid))) return false;
  RuvoRawMessageS answer;
  ruvoScStringListRec rec{};
  const char* list = nullptr;
  if (client.waitFor(SC_DB_LIST, answer, testwait__patienceMs) != RuvoRawResultE::ok ||
      !ruvoProtocol__readScStringList(answer.bytes.data(), answer.bytes.size(), rec, list)) {
    return false;
  }
  names.clear();
  for (const char* name = list; *name; name += std::strlen(name) + 1) names.emplace_back(name);
  return true;
}

uint32_t RuvoLinkMsgS::rlnhWord(size_t offset) const {
  if (payload.size() < offset + 4) return 0;
  return uint32_t(payload[offset]) << 24 | uint32_t(payload[offset + 1]) << 16 | uint32_t(payload[offset + 2]) << 8 |
         payload[offset + 3];
}

std::string RuvoLinkMsgS::rlnhName() const {
  if (payload.size() <= 8) return "";
  return std::string(reinterpret_cast<const char*>(payload.data() + 8), strnlen(reinterpret_cast<const char*>(payload.data() + 8), payload.size() - 8));
}

std::vector<uint8_t> ruvoTest__rlnh(uint16_t type, uint32_t value, const char* name) {
  size_t nameBytes = name ? std::strlen(name) + 1 : 0;
  std::vector<uint8_t> bytes((8 + nameBytes + 3) / 4 * 4, 0);
  const uint8_t head[8] = {0, 0, uint8_t(type >> 8), uint8_t(type), uint8_t(value >> 24), uint8_t(value >> 16),
                           uint8_t(value >> 8), uint8_t(value)};
  std::memcpy(bytes.data(), head, sizeof head);
  if (name) std::memcpy(bytes.data() + 8, name, nameBytes);
  return bytes;
}

RuvoLinkPeerC::RuvoLinkPeerC(uint16_t port) : fd_(ruvoTest__connectLoopback(port)) {}

RuvoLinkPeerC::~RuvoLinkPeerC() {
  if (fd_ >= 0) close(fd_);
}

bool RuvoLinkPeerC::sendRaw(const std::vector<uint8_t>& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += size_t(n);
  }
  return true;
}

bool RuvoLinkPeerC::send(const RuvoLinkMsgS& msg) {
  std::vector<uint8_t> bytes(16);
  bytes[0] = msg.type;
  bytes[1] = msg.version;
  auto put = [&](size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(value >> (24 - 8 * i));
  };
  put(4, msg.source);
  put(8, msg.destination);
  put(12, uint32_t(msg.payload.size()));
  bytes.insert(bytes.end(), msg.payload.begin(), msg.payload.end());
  return sendRaw(bytes);
}

bool RuvoLinkPeerC::readExactly(uint8_t* to, size_t length, long long deadlineMs) {
  size_t got = 0;
  while (got < length) {
    long long left = deadlineMs - nowMs();
    if (left <= 0) return false;
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, int(left)) <= 0) continue;
    ssize_t n = recv(fd_, to + got, length - got, 0);
    if (n <= 0) return false;
    got += size_t(n);
  }
  return true;
}

bool RuvoLinkPeerC::receive(RuvoLinkMsgS& msg, int timeoutMs) {
  long long deadline = nowMs() + timeoutMs;
  uint8_t header[16];
  if (!readExactly(header, sizeof header, deadline)) return false;
  msg.type = header[0];
  msg.version = header[1];
  msg.source = uint32_t(header[4]) << 24 | uint32_t(header[5]) << 16 | uint32_t(header[6]) << 8 | header[7];
  msg.destination = uint32_t(header[8]) << 24 | uint32_t(header[9]) << 16 | uint32_t(header[10]) << 8 | header[11];
  msg.payload.assign(size_t(header[14]) << 8 | header[15], 0);
  return readExactly(msg.payload.data(), msg.payload.size(), deadline);
}

bool RuvoLinkPeerC::awaitRlnh(uint16_t type, RuvoLinkMsgS& msg, int timeoutMs) {
  long long deadline = nowMs() + timeoutMs;
  while (receive(msg, int(deadline - nowMs()))) {
    if (msg.type == 'U' && msg.source == 0 && msg.destination == 0 && msg.rlnhType() == type) return true;
  }
  return false;
}

bool RuvoLinkPeerC::awaitData(RuvoLinkMsgS& msg, int timeoutMs) {
  long long deadline = nowMs() + timeoutMs;
  while (receive(msg, int(deadline - nowMs()))) {
    if (msg.type == 'U' && msg.source != 0 && msg.destination != 0) return true;
  }
  return false;
}

bool RuvoLinkPeerC::closedWithin(int timeoutMs) {
  long long deadline = nowMs() + timeoutMs;
  uint8_t byte;
  while (nowMs() < deadline) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    ssize_t n = recv(fd_, &byte, 1, 0);
    if (n <= 0) return true;
  }
  return false;
}
