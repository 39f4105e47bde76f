// The baselines: client A and client B talk through a relay process that
// forwards each message from one to the other in a select loop. Asked, the
// relay holds A's messages until B asks for each with a request of its own,
// as a kernel process asks the server for every signal it receives: what a
// one-way stream costs when each message needs a round trip to the relay.

#include "ruvobench.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <sys/select.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const uint32_t headerLength = 48;
const uint32_t kindEcho = 1;
const uint32_t kindData = 2;
const uint32_t kindAck = 3;
const uint32_t kindStop = 4;
const uint32_t kindAsk = 5;
// An ask is as long as a kernel receive request without filter.
const uint32_t askPayload = 24;

struct Message {
  std::vector<uint8_t> bytes;  // header and payload
  uint32_t kind() const {
    uint32_t kind;
    std::memcpy(&kind, bytes.data() + 4, 4);
    return kind;
  }
};

bool readAll(int fd, uint8_t* to, size_t length) {
  while (length > 0) {
    const ssize_t got = read(fd, to, length);
    if (got <= 0) return false;
    to += got;
    length -= static_cast<size_t>(got);
  }
  return true;
}

bool writeAll(int fd, const uint8_t* from, size_t length) {
  while (length > 0) {
    const ssize_t put = write(fd, from, length);
    if (put <= 0) return false;
    from += put;
    length -= static_cast<size_t>(put);
  }
  return true;
}

bool readMessage(int fd, Message& message) {
  uint8_t header[headerLength];
  if (!readAll(fd, header, headerLength)) return false;
  uint32_t total;
  std::memcpy(&total, header, 4);
  total &= 0xFFFFFF;
  message.bytes.resize(total);
  std::memcpy(message.bytes.data(), header, headerLength);
  return readAll(fd, message.bytes.data() + headerLength, total - headerLength);
}

bool writeMessage(int fd, uint32_t kind, uint32_t payload) {
  std::vector<uint8_t> bytes(headerLength + payload, 0x5A);
  const uint32_t total = headerLength + payload;
  std::memcpy(bytes.data(), &total, 4);
  std::memcpy(bytes.data() + 4, &kind, 4);
  return writeAll(fd, bytes.data(), bytes.size());
}

sockaddr_un addressOf(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
  return address;
}

int connectTo(const std::string& path) {
  const sockaddr_un address = addressOf(path);
  for (int attempt = 0; attempt < 200; ++attempt) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) return fd;
    close(fd);
    usleep(10000);
  }
  return -1;
}

[[noreturn]] void relay(int listenFd, bool asked) {
  const int a = accept(listenFd, nullptr, nullptr);
  const int b = accept(listenFd, nullptr, nullptr);
  Message message;
  std::deque<Message> forB;  // asked: A's messages that B has not asked for yet
  bool bAsks = false;
  const auto forward = [](int to, const Message& m) {
    if (!writeAll(to, m.bytes.data(), m.bytes.size())) _exit(1);
  };
  for (;;) {
    fd_set ready;
    FD_ZERO(&ready);
    FD_SET(a, &ready);
    FD_SET(b, &ready);
    if (select(std::max(a, b) + 1, &ready, nullptr, nullptr, nullptr) < 0) _exit(1);
    for (const int from : {a, b}) {
      if (!FD_ISSET(from, &ready)) continue;
      if (!readMessage(from, message)) _exit(0);
      if (!asked) {
        forward(from == a ? b : a, message);
      } else if (from == a && bAsks) {
        forward(b, message);
        bAsks = false;
      } else if (from == a) {
        forB.push_back(std::move(message));
      } else if (message.kind() != kindAsk) {
        forward(a, message);
      } else if (forB.empty()) {
        bAsks = true;
      } else {
        forward(b, forB.front());
        forB.pop_front();
      }
    }
  }
}

// Client B: echoes round-trip messages, counts data and acknowledges.
[[noreturn]] void echo(const std::string& path, bool asked) {
  const int fd = connectTo(path);
  Message message;
  uint32_t received = 0;
  while ((!asked || writeMessage(fd, kindAsk, askPayload)) && readMessage(fd, message)) {
    switch (message.kind()) {
      case kindEcho:
        writeAll(fd, message.bytes.data(), message.bytes.size());
        break;
      case kindData:
        if (++received % ruvobench__window == 0) writeMessage(fd, kindAck, 0);
        break;
      case kindStop:
        _exit(0);
    }
  }
  _exit(1);
}

// The relay and client B as child processes, client A here.
struct RelayRun {
  std::string path;
  pid_t relayPid = -1;
  pid_t echoPid = -1;
  int fd = -1;
};

bool startRelay(RelayRun& run, bool asked) {
  run.path = "/tmp/ruvobench" + std::to_string(getpid()) + ".uds";
  unlink(run.path.c_str());
  const int listenFd = socket(AF_UNIX, SOCK_STREAM, 0);
  const sockaddr_un address = addressOf(run.path);
  if (bind(listenFd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 || listen(listenFd, 2) != 0) {
    close(listenFd);
    return false;
  }
  run.relayPid = fork();
  if (run.relayPid == 0) relay(listenFd, asked);
  close(listenFd);
  run.fd = connectTo(run.path);  // A connects first
  run.echoPid = fork();
  if (run.echoPid == 0) echo(run.path, asked);
  return run.fd >= 0;
}

bool oneWay(const RelayRun& run, RuvoBenchResultS& result) {
  Message reply;
  bool ok = true;
  const RuvoBenchCpuS cpu = ruvobench__cpuStart(getpid(), run.relayPid, run.echoPid);
  const double start = ruvobench__nowUs();
  for (uint32_t n = 1; n <= ruvobench__oneWayCount && ok; ++n) {
    ok = writeMessage(run.fd, kindData, ruvobench__oneWaySize);
    if (ok && n % ruvobench__window == 0) ok = readMessage(run.fd, reply);
  }
  result.oneWayPerSecond = ruvobench__oneWayCount / ((ruvobench__nowUs() - start) / 1e6);
  ruvobench__cpuEnd(cpu, result);
  return ok;
}

void stopRelay(RelayRun& run) {
  if (run.fd >= 0) {
    writeMessage(run.fd, kindStop, 0);
    close(run.fd);
  }
  if (run.echoPid > 0) waitpid(run.echoPid, nullptr, 0);
  if (run.relayPid > 0) {
    kill(run.relayPid, SIGKILL);
    waitpid(run.relayPid, nullptr, 0);
  }
  unlink(run.path.c_str());
}

}  // namespace

bool ruvobench__relay(RuvoBenchResultS& result) {
  RelayRun run;
  bool ok = startRelay(run, false);
  Message reply;
  for (size_t i = 0; i < 4 && ok; ++i) {
    const uint32_t size = ruvobench__sizes[i];
    for (uint32_t n = 0; n < ruvobench__samples(size) + 100 && ok; ++n) {
      const double start = ruvobench__nowUs();
      ok = writeMessage(run.fd, kindEcho, size) && readMessage(run.fd, reply);
      if (n >= 100) result.roundTripUs[i].push_back(ruvobench__nowUs() - start);
    }
  }
  ok = ok && oneWay(run, result);
  stopRelay(run);
  return ok;
}

bool ruvobench__relayAsked(RuvoBenchResultS& result) {
  RelayRun run;
  const bool ok = startRelay(run, true) && oneWay(run, result);
  stopRelay(run);
  return ok;
}
