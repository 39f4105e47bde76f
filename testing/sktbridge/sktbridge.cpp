#include "sktbridge.h"

#include "testwait.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstring>

namespace {

const uint32_t receivePollMs = 10;
const unsigned dataHeader = 76;

int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

template <typename T>
T at(const void* signal, size_t offset) {
  T value;
  memcpy(&value, static_cast<const uint8_t*>(signal) + offset, sizeof value);
  return value;
}

template <typename T>
void put(SktBridgeBytes& bytes, size_t offset, T value) {
  memcpy(bytes.data() + offset, &value, sizeof value);
}

SktBridgeBytes signalOf(uint32_t sigNo, size_t size) {
  SktBridgeBytes bytes(size, 0);
  put(bytes, 0, sigNo);
  return bytes;
}

void sendBytes(RuvoLibEndpoint* me, uint32_t to, const SktBridgeBytes& bytes) {
  void* signal = ruvo__allocFL(__FILE__, __LINE__, me, static_cast<uint32_t>(bytes.size()), 0);
  if (signal == nullptr) return;
  memcpy(signal, bytes.data(), bytes.size());
  if (ruvo__send(me, &signal, to) != 0 && signal != nullptr) ruvo__free_bufFL(__FILE__, __LINE__, me, &signal);
}

// A loopback listener on port, or on a free one when port is 0 (port then
// tells which); -1 on failure.
int listenOnLoopback(uint16_t& port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  const int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  socklen_t length = sizeof address;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 4) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(fd);
    return -1;
  }
  port = ntohs(address.sin_port);
  return fd;
}

int acceptFrom(int listener, sockaddr_in& peer) {
  socklen_t length = sizeof peer;
  const int fd = accept4(listener, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_NONBLOCK);
  return fd;
}

// A data buffer signal: the header bytes zero but for the number, then the data.
SktBridgeBytes dataSignal(uint32_t sigNo, const uint8_t* data, uint16_t length) {
  SktBridgeBytes bytes = signalOf(sigNo, dataHeader + length + 4);
  put<uint16_t>(bytes, 68, length);
  put<uint16_t>(bytes, 70, length);
  memcpy(bytes.data() + dataHeader, data, length);
  return bytes;
}

// The payload of a data buffer signal.
std::pair<const uint8_t*, uint16_t> payloadOf(const void* signal, uint32_t size) {
  const uint16_t length = at<uint16_t>(signal, 68);
  const uint16_t offset = at<uint16_t>(signal, 72);
  if (size < dataHeader || dataHeader + offset + length > size) return {nullptr, 0};
  return {static_cast<const uint8_t*>(signal) + dataHeader + offset, length};
}

// Reads what a client sent unless its last data waits for acknowledgement:
// a data indication with the bytes (empty: nothing read). closed when the
// client went.
SktBridgeBytes readClient(int fd, bool& awaitingAck, bool& closed) {
  if (closed || awaitingAck) return {};
  uint8_t buffer[4096];
  const ssize_t n = read(fd, buffer, sizeof buffer);
  if (n > 0) {
    awaitingAck = true;
    return dataSignal(0x4905, buffer, static_cast<uint16_t>(n));
  }
  if (n == 0 || (errno != EAGAIN && errno != EINTR)) closed = true;
  return {};
}

// Writes what the client's socket takes now, never waiting and never raising
// SIGPIPE; false when the connection failed.
bool flushPending(int fd, std::string& pending) {
  size_t done = 0;
  while (done < pending.size()) {
    const ssize_t written = send(fd, pending.data() + done, pending.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (written <= 0) return false;
    done += static_cast<size_t>(written);
  }
  pending.erase(0, done);
  return true;
}

// What keeping a signal of size bytes costs, its bookkeeping included.
size_t keptCost(size_t size) { return size + 64; }

}  // namespace

// What a bridged TCP connection and a device connection share: the
// client's stream and the socket its indications go to.
struct SktBridgeC::StreamS {
  int fd = -1;
  uint64_t socket = 0;
  uint32_t owner = 0;
  bool awaitingAck = false;
  int64_t closeAt = 0;
  // Output the client has not taken yet.
  std::string pending;

  // Queues data for the client; false when the client is gone or lets more
  // than pendingLimit wait, and is then closed at the next poll.
  bool queue(const uint8_t* data, size_t length) {
    if (fd < 0) return false;
    pending.append(reinterpret_cast<const char*>(data), length);
    if (flushPending(fd, pending) && pending.size() <= pendingLimit) return true;
    pending.clear();
    closeAt = nowMs();
    return false;
  }

  // Hands the socket what it takes now of the output still waiting, then
  // closes it.
  void end() {
    if (fd >= 0) {
      flushPending(fd, pending);
      close(fd);
    }
    fd = -1;
    closeAt = 0;
    pending.clear();
  }
};

struct SktBridgeC::BsdS : StreamS {
  uint16_t applicationPort = 0;
  uint32_t type = 0;
  int listenFd = -1;
  sockaddr_in peer{};
  sockaddr_in local{};
  int64_t sendAllowedAt = 0;
};

struct SktBridgeC::DeviceS : StreamS {
  uint64_t device = 0;
  uint16_t portRef = 0;
  uint16_t channel = 0;
};

SktBridgeC::SktBridgeC(SktBridgePortsS ports) : ports_(ports), devicePort_(ports.devicePort) {}

SktBridgeC::~SktBridgeC() { stop(); }

bool SktBridgeC::start() {
  deviceListener_ = listenOnLoopback(devicePort_);
  if (deviceListener_ < 0) return false;
  eventHandler_ = std::thread(
      [this] { serve("isSktEventHandlerProc", &SktBridgeC::handleEventHandlerSignal, &SktBridgeC::pollBsdSockets); });
  dataLink_ =
      std::thread([this] { serve("dlPrcProc", &SktBridgeC::handleDataLinkSignal, &SktBridgeC::pollDevices); });
  while (opened_ + failed_ < 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return failed_ == 0;
}

void SktBridgeC::stop() {
  stopping_ = true;
  if (eventHandler_.joinable()) eventHandler_.join();
  if (dataLink_.joinable()) dataLink_.join();
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& entry : bsd_) {
    if (entry.second->listenFd >= 0) close(entry.second->listenFd);
    if (entry.second->fd >= 0) close(entry.second->fd);
  }
  bsd_.clear();
  for (auto& device : devices_)
    if (device->fd >= 0) close(device->fd);
  devices_.clear();
  if (deviceListener_ >= 0) close(deviceListener_);
  deviceListener_ = -1;
}

uint16_t SktBridgeC::tcpPort(uint16_t applicationPort, int limitMs) const {
  const int64_t deadline = nowMs() + limitMs;
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      auto found = tcpPorts_.find(applicationPort);
      if (found != tcpPorts_.end()) return found->second;
    }
    if (nowMs() > deadline) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

std::vector<SktBridgeBytes> SktBridgeC::received(uint32_t sigNo) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = got_.find(sigNo);
  if (found == got_.end()) return {};
  return std::vector<SktBridgeBytes>(found->second.begin(), found->second.end());
}

bool SktBridgeC::waitFor(uint32_t sigNo, size_t count, int limitMs) const {
  return testwait__until([&] { return received(sigNo).size() >= count; }, limitMs, 5);
}

bool SktBridgeC::waitForDeviceClients(int count, int limitMs) const {
  return testwait__until([&] { return deviceClients_ >= count; }, limitMs, 5);
}

void SktBridgeC::forget() {
  std::lock_guard<std::mutex> lock(mutex_);
  got_.clear();
  keptOrder_.clear();
  keptBytes_ = 0;
}

void SktBridgeC::saturateNextSend(int delayMs) { saturateDelayMs_ = delayMs; }

void SktBridgeC::setLog(std::function<void(const std::string&)> log) { log_ = std::move(log); }

void SktBridgeC::tell(const std::string& line) const {
  if (log_) log_(line);
}

void SktBridgeC::keep(const void* signal, uint32_t size) {
  const auto* bytes = static_cast<const uint8_t*>(signal);
  const uint32_t sigNo = at<uint32_t>(signal, 0);
  got_[sigNo].emplace_back(bytes, bytes + size);
  keptOrder_.push_back(sigNo);
  keptBytes_ += keptCost(size);
  while (keptBytes_ > ports_.keepLimit && !keptOrder_.empty()) {
    std::deque<SktBridgeBytes>& oldest = got_[keptOrder_.front()];
    keptBytes_ -= keptCost(oldest.front().size());
    oldest.pop_front();
    keptOrder_.pop_front();
  }
}

void SktBridgeC::serve(const char* name, void (SktBridgeC::*handle)(RuvoLibEndpoint*, void*, uint32_t),
                       void (SktBridgeC::*poll)(RuvoLibEndpoint*)) {
  RuvoLibEndpoint* me = ruvo__open(name, 0, 0);
  if (me == nullptr) {
    failed_++;
    return;
  }
  opened_++;
  while (!stopping_) {
    void* signal = nullptr;
    ruvo__receive_w_tmo(me, &signal, receivePollMs, nullptr);
    if (signal != nullptr) {
      const uint32_t size = ruvo__sigsize(me, &signal);
      std::lock_guard<std::mutex> lock(mutex_);
      keep(signal, size);
      (this->*handle)(me, signal, size);
      ruvo__free_bufFL(__FILE__, __LINE__, me, &signal);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    (this->*poll)(me);
  }
  ruvo__close(me);
}

bool SktBridgeC::pollStream(RuvoLibEndpoint* me, StreamS& stream, int64_t now,
                            const std::function<void(SktBridgeBytes&)>& addresses) {
  if (!flushPending(stream.fd, stream.pending)) stream.closeAt = now;
  bool closed = stream.closeAt != 0 && now >= stream.closeAt;
  SktBridgeBytes data = readClient(stream.fd, stream.awaitingAck, closed);
  if (!data.empty()) {
    put(data, 8, stream.socket);
    addresses(data);
    sendBytes(me, stream.owner, data);
  }
  if (!closed) return false;
  stream.end();
  SktBridgeBytes indication = signalOf(0x4907, 20);
  put(indication, 8, stream.socket);
  sendBytes(me, stream.owner, indication);
  return true;
}

void SktBridgeC::handleEventHandlerSignal(RuvoLibEndpoint* me, void* signal, uint32_t size) {
  const uint32_t sigNo = at<uint32_t>(signal, 0);
  const uint32_t sender = ruvo__sender(me, &signal);
  if (silent_ || size < 16) return;
  const uint64_t bsd = at<uint64_t>(signal, 8);
  auto found = bsd_.find(bsd);
  BsdS* socket = found == bsd_.end() ? nullptr : found->second.get();
  switch (sigNo) {
    case 0x4B01: {
      if (size < 48) return;
      auto entry = std::make_unique<BsdS>();
      entry->applicationPort = static_cast<uint16_t>(at<uint32_t>(signal, 16));
      entry->type = ntohl(at<uint32_t>(signal, 24));
      entry->socket = at<uint64_t>(signal, 32);
      entry->owner = sender;
      bsd_[bsd] = std::move(entry);
      SktBridgeBytes answer = signalOf(0x4B03, 16);
      answer[12] = 1;
      sendBytes(me, sender, answer);
      return;
    }
    case 0x4B02: {
      SktBridgeBytes answer = signalOf(0x4B03, 16);
      if (socket != nullptr && socket->type == 1 && socket->listenFd < 0 && size >= 48) {
        uint16_t port = ports_.listenOffset < 0 ? 0 : static_cast<uint16_t>(socket->applicationPort + ports_.listenOffset);
        socket->socket = at<uint64_t>(signal, 32);
        socket->listenFd = listenOnLoopback(port);
        if (socket->listenFd >= 0) {
          tcpPorts_[socket->applicationPort] = port;
          answer[12] = 1;
        }
        tell("application port " + std::to_string(socket->applicationPort) +
             (socket->listenFd >= 0 ? " listens on 127.0.0.1:" + std::to_string(port)
                                    : ": no listener on 127.0.0.1:" + std::to_string(port)));
      }
      if (answer[12] == 0) put<uint32_t>(answer, 8, htonl(1));
      sendBytes(me, sender, answer);
      return;
    }
    case 0x4B00:
      if (socket != nullptr) socket->awaitingAck = false;
      return;
    case 0x4B04: {
      SktBridgeBytes answer = signalOf(0x4B05, 20);
      put(answer, 8, bsd);
      if (socket != nullptr) {
        if (socket->listenFd >= 0) {
          close(socket->listenFd);
          tcpPorts_.erase(socket->applicationPort);
        }
        socket->end();
        bsd_.erase(found);
        answer[16] = 1;
      }
      sendBytes(me, sender, answer);
      return;
    }
    case 0x4B08: {
      SktBridgeBytes answer = signalOf(0x4B09, 16);
      const auto payload = payloadOf(signal, size);
      if (socket == nullptr || payload.first == nullptr || !socket->queue(payload.first, payload.second)) {
        put<uint32_t>(answer, 12, htonl(1));
      } else {
        const int delay = saturateDelayMs_.exchange(-1);
        if (delay >= 0) {
          put<uint32_t>(answer, 12, htonl(17));
          socket->sendAllowedAt = nowMs() + delay;
        } else {
          answer[8] = 1;
        }
      }
      sendBytes(me, sender, answer);
      return;
    }
    case 0x4B0A:
      sendBytes(me, sender, signalOf(0x4B0B, 12));
      return;
    case 0x4B0C:
      if (socket != nullptr && size >= 20) socket->owner = ntohl(at<uint32_t>(signal, 16));
      return;
    case 0x4B0D:
      if (socket != nullptr && size >= 20) socket->closeAt = nowMs() + ntohl(at<uint32_t>(signal, 16));
      return;
    case 0x4B06: {
      SktBridgeBytes answer = signalOf(0x4B07, 16);
      put<uint32_t>(answer, 12, htonl(9));
      sendBytes(me, sender, answer);
      return;
    }
    default:
      return;
  }
}

void SktBridgeC::pollBsdSockets(RuvoLibEndpoint* me) {
  const int64_t now = nowMs();
  for (auto& entry : bsd_) {
    BsdS& socket = *entry.second;
    if (socket.listenFd >= 0) {
      const int fd = acceptFrom(socket.listenFd, socket.peer);
      if (fd >= 0) {
        // The listening socket becomes the connection.
        close(socket.listenFd);
        socket.listenFd = -1;
        tcpPorts_.erase(socket.applicationPort);
        socket.fd = fd;
        socklen_t length = sizeof socket.local;
        getsockname(fd, reinterpret_cast<sockaddr*>(&socket.local), &length);
        SktBridgeBytes incoming = signalOf(0x4900, 28);
        put(incoming, 8, socket.socket);
        put(incoming, 16, socket.local.sin_addr.s_addr);
        put(incoming, 20, socket.peer.sin_addr.s_addr);
        put(incoming, 24, socket.peer.sin_port);
        put(incoming, 26, socket.local.sin_port);
        sendBytes(me, socket.owner, incoming);
      }
    }
    if (socket.sendAllowedAt != 0 && now >= socket.sendAllowedAt) {
      socket.sendAllowedAt = 0;
      SktBridgeBytes allowed = signalOf(0x4904, 32);
      put(allowed, 8, socket.socket);
      put<uint32_t>(allowed, 16, htonl(255));
      sendBytes(me, socket.owner, allowed);
    }
    if (socket.fd < 0) continue;
    pollStream(me, socket, now, [&socket](SktBridgeBytes& data) {
      put<uint32_t>(data, 16, htonl(1));
      put(data, 24, socket.peer.sin_addr.s_addr);
      put(data, 28, socket.peer.sin_port);
      put(data, 32, socket.local.sin_addr.s_addr);
      put(data, 36, socket.local.sin_port);
    });
  }
}

void SktBridgeC::handleDataLinkSignal(RuvoLibEndpoint* me, void* signal, uint32_t size) {
  const uint32_t sigNo = at<uint32_t>(signal, 0);
  const uint32_t sender = ruvo__sender(me, &signal);
  if (size < 16) return;
  auto deviceAt = [this, signal](size_t offset) -> DeviceS* {
    const uint64_t handle = at<uint64_t>(signal, offset);
    for (auto& device : devices_)
      if (device->device == handle) return device.get();
    return nullptr;
  };
  switch (sigNo) {
    case 0x490A:
      if (size >= 34)
        registry_[at<uint64_t>(signal, 8)] = {ntohl(at<uint32_t>(signal, 16)), ntohl(at<uint32_t>(signal, 20)),
                                               ntohs(at<uint16_t>(signal, 32)), false};
      return;
    case 0x490C:
      registry_.erase(at<uint64_t>(signal, 8));
      return;
    case 0x4913: {
      auto found = registry_.find(at<uint64_t>(signal, 8));
      if (found != registry_.end() && size >= 17) found->second.listening = at<uint8_t>(signal, 16) != 0;
      SktBridgeBytes answer = signalOf(0x4914, 16);
      put(answer, 8, at<uint64_t>(signal, 8));
      sendBytes(me, sender, answer);
      return;
    }
    case 0x490E: {
      SktBridgeBytes answer = signalOf(0x490F, 32);
      const uint16_t port = size >= 26 ? ntohs(at<uint16_t>(signal, 24)) : 0;
      for (const auto& entry : registry_) {
        if (entry.second.role == 1 && entry.second.listening && entry.second.port == port) {
          put(answer, 8, entry.first);
          put(answer, 28, htonl(entry.second.owner));
          break;
        }
      }
      sendBytes(me, sender, answer);
      return;
    }
    case 0x4A0E: {
      SktBridgeBytes answer = signalOf(0x4A0F, 24);
      DeviceS* free = nullptr;
      for (auto& device : devices_)
        if (device->device == 0 && device->fd >= 0) free = device.get();
      if (free == nullptr || size < 40) {
        put<uint32_t>(answer, 8, htonl(5));
      } else {
        free->device = nextDevice_++;
        free->portRef = at<uint16_t>(signal, 16);
        free->channel = at<uint16_t>(signal, 18);
        free->socket = at<uint64_t>(signal, 32);
        free->owner = sender;
        put(answer, 16, free->device);
      }
      sendBytes(me, sender, answer);
      return;
    }
    case 0x4A03: {
      DeviceS* device = size >= 24 ? deviceAt(16) : nullptr;
      const auto payload = payloadOf(signal, size);
      SktBridgeBytes answer = signalOf(0x4A10, 20);
      if (device == nullptr || payload.first == nullptr || !device->queue(payload.first, payload.second))
        put<uint32_t>(answer, 16, htonl(1));
      sendBytes(me, sender, answer);
      return;
    }
    case 0x4A05:
      sendBytes(me, sender, signalOf(0x4A10, 20));
      return;
    case 0x4A07:
      if (DeviceS* device = size >= 24 ? deviceAt(16) : nullptr) device->awaitingAck = false;
      return;
    case 0x4A09: {
      if (DeviceS* device = deviceAt(8)) {
        device->end();
        device->device = 0;
      }
      sendBytes(me, sender, signalOf(0x4A0A, 16));
      return;
    }
    case 0x4A14:
      if (DeviceS* device = size >= 24 ? deviceAt(16) : nullptr) device->owner = ntohl(at<uint32_t>(signal, 8));
      sendBytes(me, sender, signalOf(0x4A15, 16));
      return;
    case 0x4A16:
      if (DeviceS* device = size >= 20 ? deviceAt(8) : nullptr)
        device->closeAt = nowMs() + ntohl(at<uint32_t>(signal, 16));
      return;
    default:
      return;
  }
}

void SktBridgeC::pollDevices(RuvoLibEndpoint* me) {
  sockaddr_in peer{};
  const int fd = acceptFrom(deviceListener_, peer);
  if (fd >= 0) {
    devices_.push_back(std::make_unique<DeviceS>());
    devices_.back()->fd = fd;
    ++deviceClients_;
  }
  const int64_t now = nowMs();
  for (auto& device : devices_) {
    if (device->fd < 0 || device->device == 0) continue;
    const bool closed = pollStream(me, *device, now, [&device](SktBridgeBytes& data) {
      put<uint32_t>(data, 16, htonl(0));
      put(data, 20, htons(device->portRef));
      put(data, 22, htons(device->channel));
    });
    if (closed) device->device = 0;
  }
  // A simulator runs for long: connections that ended go.
  devices_.erase(std::remove_if(devices_.begin(), devices_.end(), [](const auto& device) { return device->fd < 0; }),
                 devices_.end());
}
