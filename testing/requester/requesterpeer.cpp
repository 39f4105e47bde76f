#include "requesterpeer.h"
#include "testwait.h"

#include <arpa/inet.h>
#include <cstring>

namespace {

const int pollMs = 20;

void putNet16(RequesterBytes& bytes, size_t offset, uint16_t value) {
  const uint16_t net = htons(value);
  memcpy(bytes.data() + offset, &net, 2);
}

void putNet32(RequesterBytes& bytes, size_t offset, uint32_t value) {
  const uint32_t net = htonl(value);
  memcpy(bytes.data() + offset, &net, 4);
}

RequesterBytes signal(uint32_t sigNo, size_t size) {
  RequesterBytes bytes(size, 0);
  memcpy(bytes.data(), &sigNo, 4);
  return bytes;
}

}  // namespace

uint32_t RequesterSignalS::sigNo() const {
  uint32_t value = 0;
  if (bytes.size() >= 4) memcpy(&value, bytes.data(), 4);
  return value;
}

uint16_t RequesterSignalS::net16(size_t offset) const {
  uint16_t value = 0;
  if (offset + 2 <= bytes.size()) memcpy(&value, bytes.data() + offset, 2);
  return ntohs(value);
}

uint32_t RequesterSignalS::net32(size_t offset) const {
  uint32_t value = 0;
  if (offset + 4 <= bytes.size()) memcpy(&value, bytes.data() + offset, 4);
  return ntohl(value);
}

RequesterPeerC::RequesterPeerC(std::string name) : name_(std::move(name)) {}

RequesterPeerC::~RequesterPeerC() { stop(); }

bool RequesterPeerC::start() {
  thread_ = std::thread([this] { run(); });
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return state_ != 0; });
  return state_ == 1;
}

void RequesterPeerC::stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  if (thread_.joinable()) thread_.join();
}

void RequesterPeerC::send(const RequesterBytes& request) {
  std::lock_guard<std::mutex> lock(mutex_);
  outbox_.push_back(request);
}

RequesterClock::time_point RequesterPeerC::lastSentAt() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lastSentAt_;
}

std::vector<RequesterSignalS> RequesterPeerC::received(uint32_t sigNo) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<RequesterSignalS> out;
  for (const RequesterSignalS& got : received_)
    if (got.sigNo() == sigNo) out.push_back(got);
  return out;
}

bool RequesterPeerC::waitFor(uint32_t sigNo, size_t count, int limitMs) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(limitMs), [&] {
    size_t n = 0;
    for (const RequesterSignalS& got : received_) n += got.sigNo() == sigNo ? 1 : 0;
    return n >= count;
  });
}

void RequesterPeerC::run() {
  RuvoLibEndpoint* me = testpeers__open(name_.c_str());
  const uint32_t switching = me != nullptr ? testpeers__hunt(me, "crSwiContProc", testwait__patienceMs) : 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    state_ = switching != 0 ? 1 : -1;
    changed_.notify_all();
  }
  if (me == nullptr) return;
  for (;;) {
    std::vector<RequesterBytes> out;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_ || state_ != 1) break;
      out.swap(outbox_);
    }
    for (const RequesterBytes& request : out) {
      const RequesterClock::time_point leaving = RequesterClock::now();
      testpeers__send(me, switching, RequesterSignalS{request, {}}.sigNo(), static_cast<uint32_t>(request.size()),
                      {request.begin() + 4, request.end()});
      std::lock_guard<std::mutex> lock(mutex_);
      lastSentAt_ = leaving;
    }
    void* got = nullptr;
    const int size = ruvo__receive_w_tmo(me, &got, pollMs, nullptr);
    if (got != nullptr) {
      const auto* bytes = static_cast<const uint8_t*>(got);
      std::lock_guard<std::mutex> lock(mutex_);
      received_.push_back({RequesterBytes(bytes, bytes + size), RequesterClock::now()});
      changed_.notify_all();
      testpeers__free(me, got);
    } else if (size < 0) {
      break;
    }
  }
  ruvo__close(me);
}

namespace requester {

RequesterBytes analog(uint32_t sigNo, uint16_t portRef, uint32_t info, bool on, uint32_t value, uint8_t digit) {
  RequesterBytes bytes = signal(sigNo, 28);
  putNet16(bytes, 10, portRef);
  putNet32(bytes, 12, info);
  bytes[16] = on ? 1 : 0;
  putNet32(bytes, 20, value);
  bytes[24] = digit;
  return bytes;
}

RequesterBytes fskModulator(uint16_t portRef, uint32_t channel, bool start, bool container, uint32_t reference,
                            uint32_t hookState, const std::string& text) {
  RequesterBytes bytes = signal(0x6C30, 32 + text.size() + 1);
  putNet16(bytes, 10, portRef);
  putNet32(bytes, 12, channel);
  bytes[16] = start ? 1 : 0;
  bytes[17] = container ? 1 : 0;
  putNet32(bytes, 20, reference);
  putNet32(bytes, 24, hookState);
  bytes[29] = static_cast<uint8_t>(text.size());
  memcpy(bytes.data() + 30, text.data(), text.size());
  return bytes;
}

RequesterBytes alert(uint16_t portRef, uint32_t channel, uint32_t hookState, uint32_t reference) {
  RequesterBytes bytes = signal(0x6C32, 24);
  putNet16(bytes, 10, portRef);
  putNet32(bytes, 12, channel);
  putNet32(bytes, 16, hookState);
  putNet32(bytes, 20, reference);
  return bytes;
}

RequesterBytes packetStart(uint16_t portRef, uint32_t channel, bool autonomous, bool onHook,
                           const std::string& packet, int lengthByte) {
  RequesterBytes bytes = signal(0x6C36, 20 + packet.size());
  putNet16(bytes, 8, portRef);
  putNet32(bytes, 12, channel);
  bytes[16] = autonomous ? 1 : 0;
  bytes[17] = onHook ? 1 : 0;
  bytes[18] = static_cast<uint8_t>(lengthByte < 0 ? int(packet.size()) : lengthByte);
  memcpy(bytes.data() + 19, packet.data(), packet.size());
  return bytes;
}

RequesterBytes packetStop(uint16_t portRef, uint32_t channel, bool autonomous) {
  RequesterBytes bytes = signal(0x6C37, 20);
  putNet16(bytes, 8, portRef);
  putNet32(bytes, 12, channel);
  bytes[16] = autonomous ? 1 : 0;
  return bytes;
}

RequesterBytes congestion(uint16_t portRef, uint32_t channel, bool start, uint32_t reporter) {
  RequesterBytes bytes = signal(0x6C3A, 28);
  putNet16(bytes, 10, portRef);
  putNet32(bytes, 12, channel);
  bytes[16] = start ? 1 : 0;
  putNet32(bytes, 20, reporter);
  return bytes;
}

}  // namespace requester
