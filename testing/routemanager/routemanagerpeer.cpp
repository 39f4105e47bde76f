#include "routemanagerpeer.h"

#include <arpa/inet.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

const uint32_t routeQuery = 0x3103;
const uint32_t pollMs = 50;

void put16(RouteBytes& bytes, size_t offset, uint16_t value)
{
  const uint16_t net = htons(value);
  std::memcpy(bytes.data() + offset, &net, sizeof net);
}

void put32(RouteBytes& bytes, size_t offset, uint32_t value)
{
  const uint32_t net = htonl(value);
  std::memcpy(bytes.data() + offset, &net, sizeof net);
}

// A side from its port reference at offset on; the destination side has
// two unused bytes after its port reference, the source side none.
void putSide(RouteBytes& bytes, size_t portOffset, size_t channelOffset, const RouteSideS& side)
{
  put16(bytes, portOffset, side.portRef);
  put32(bytes, channelOffset, side.channel);
  put32(bytes, channelOffset + 4, side.ipAddress);
  put16(bytes, channelOffset + 8, side.udpPort);
  put32(bytes, channelOffset + 12, side.value);
  std::memcpy(bytes.data() + channelOffset + 16, side.crypto.data(), std::min<size_t>(side.crypto.size(), 140));
}

}  // namespace

bool RouteManagerPeerC::awaitRelease(const std::shared_future<void>& release) const
{
  while (release.wait_for(std::chrono::milliseconds(pollMs)) != std::future_status::ready) {
    if (stopping_) return false;
  }
  return true;
}

RouteBytes routemanager__answer(const RouteAnswerS& answer)
{
  RouteBytes bytes(404, 0);
  const uint32_t sigNo = 0x3104;
  std::memcpy(bytes.data(), &sigNo, sizeof sigNo);
  put16(bytes, 8, answer.routeId);
  put32(bytes, 12, answer.status);
  put32(bytes, 16, answer.routeType);
  put32(bytes, 20, answer.codec);
  put32(bytes, 24, answer.frameLength);
  std::fill(bytes.begin() + 28, bytes.begin() + 60, answer.auxiliaryFill);
  std::fill(bytes.begin() + 60, bytes.begin() + 84, answer.t38Fill);
  bytes[84] = answer.fopToneDetection ? 1 : 0;
  putSide(bytes, 86, 88, answer.source);
  putSide(bytes, 244, 248, answer.destination);
  return bytes;
}

RouteManagerPeerC::RouteManagerPeerC(std::map<uint16_t, std::vector<RouteReplyS>> table) : table_(std::move(table)) {}

RouteManagerPeerC::~RouteManagerPeerC() { stop(); }

bool RouteManagerPeerC::start()
{
  thread_ = std::thread([this] { run(); });
  while (state_ == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return state_ == 1;
}

void RouteManagerPeerC::stop()
{
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
}

std::vector<RouteBytes> RouteManagerPeerC::queries() const
{
  std::lock_guard<std::mutex> lock(mutex_);
  return queries_;
}

void RouteManagerPeerC::setReplies(uint16_t routeId, std::vector<RouteReplyS> replies)
{
  std::lock_guard<std::mutex> lock(mutex_);
  table_[routeId] = std::move(replies);
}

void RouteManagerPeerC::run()
{
  RuvoLibEndpoint* me = testpeers__open("mrNwkManProc");
  if (me == nullptr) {
    state_ = -1;
    return;
  }
  state_ = 1;
  while (!stopping_) {
    void* signal = testpeers__waitSignal(me, routeQuery, pollMs);
    if (signal == nullptr) continue;
    const auto* bytes = static_cast<const uint8_t*>(signal);
    const RouteBytes query(bytes, bytes + ruvo__sigsize(me, &signal));
    {
      std::lock_guard<std::mutex> lock(mutex_);
      queries_.push_back(query);
    }
    const uint32_t asker = ruvo__sender(me, &signal);
    testpeers__free(me, signal);
    if (query.size() < 10) continue;
    uint16_t routeId;
    std::memcpy(&routeId, query.data() + 8, sizeof routeId);
    std::vector<RouteReplyS> replies;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      auto listed = table_.find(ntohs(routeId));
      if (listed == table_.end()) continue;
      replies = listed->second;
    }
    for (const RouteReplyS& reply : replies) {
      std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
      if (reply.heldUntil.valid() && !awaitRelease(reply.heldUntil)) break;
      void* out = ruvo__allocFL(__FILE__, __LINE__, me, static_cast<uint32_t>(reply.bytes.size()), 0);
      std::memcpy(out, reply.bytes.data(), reply.bytes.size());
      ruvo__send(me, &out, asker);
    }
  }
  ruvo__close(me);
}
