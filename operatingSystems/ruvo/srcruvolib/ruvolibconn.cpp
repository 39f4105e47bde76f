#include "ruvolibconn.h"

#include "ruvolibbuffer.h"
#include "ruvolibmodule.h"
#include "ruvolibnocancel.h"
#include "ruvolibprint.h"
#include "ruvolibthread.h"
#include "ruvoCliSerConfig.h"
#include "ruvOCsdBase.h"
#include "ruvoProtocol.h"
#include "ruvocliserprint.h"
#include "ruvocliserthread.h"
#include "ruvoclisermemory.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const int connectTries = 20;
const useconds_t connectPauseUs = 500000;
const uint32_t silenceBeforeEnv = 24;

const char* noIfName() { return ""; }

std::atomic<ruvolibconn__IfNameFunc> ifNameFunc{noIfName};
pthread_mutex_t send2server_mutex;
// Written under the send mutex; the reader reads its module's without it.
std::atomic<int> sockets[ruvolibmodule__count];
fd_set readSet;
std::atomic<int> recv_sc_env{0};

std::string withoutBlanks(const char* text) {
  std::string result;
  for (; *text != '\0'; ++text) {
    if (*text != ' ') result += *text;
  }
  return result;
}

std::string registryModuleName() {
  return withoutBlanks(ruvocliserthread__dataPtr != nullptr ? ruvocliserthread__dataPtr->process->moduleName : "");
}

void setBlocking(int sd, bool blocking) {
  const int flags = fcntl(sd, F_GETFL, 0);
  fcntl(sd, F_SETFL, blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK);
}

// One connect try; the socket or -1 with errno.
int tryConnect() {
  const bool tcp = ruvoCliSerConfig__ClientConnectToIpV4Addr != nullptr;
  FD_ZERO(&readSet);
  int sd = ruvOCsd_Base__socket(__FILE_NAME__, __LINE__, tcp ? AF_INET : AF_UNIX, SOCK_STREAM, 0);
  if (sd < 0) return -1;
  FD_SET(sd, &readSet);
  setBlocking(sd, true);
  RUVOCLISERPRINT('C', "%-8s: to RUVO-server waiting ...", "connect");
  int result;
  if (tcp) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(ruvoCliSerConfig__ClientConnectToPortNo);
    address.sin_addr.s_addr = inet_addr(ruvoCliSerConfig__ClientConnectToIpV4Addr);
    result = connect(sd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  } else {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const char* path = ruvoCliSerConfig__UdsFileName != nullptr ? ruvoCliSerConfig__UdsFileName : "";
    if (std::strlen(path) >= sizeof(address.sun_path)) {
      errno = ENAMETOOLONG;
      result = -1;
    } else {
      std::strcpy(address.sun_path, path);
      result = connect(sd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    }
  }
  const int connectErrno = errno;
  if (result != 0) RUVOCLISERPRINT(0xFE, "%-8s: to RUVO-server  retInt=%i  errno=%i", "connect", result, connectErrno);
  setBlocking(sd, false);
  if (result == 0) return sd;
  ruvOCsd_Base__free(__FILE_NAME__, __LINE__, &sd);
  errno = connectErrno;
  return -1;
}

// Address (SIOCGIFADDR) or netmask (SIOCGIFNETMASK) of an interface, network
// byte order; 0 when the query fails.
uint32_t interfaceAddress(int sd, const char* ifName, unsigned long request) {
  ifreq query{};
  std::strncpy(query.ifr_name, ifName, IFNAMSIZ - 1);
  if (ioctl(sd, request, &query) != 0) return 0;
  return reinterpret_cast<sockaddr_in*>(&query.ifr_addr)->sin_addr.s_addr;
}

int sendInit(int* error, int module, int32_t pid) {
  const char* ifName = ifNameFunc.load()();
  uint32_t ipv4 = 0;
  uint32_t netmask = 0;
  if (ifName != nullptr && ifName[0] != '\0') {
    const int sd = socket(AF_INET, SOCK_DGRAM, 0);
    if (sd >= 0) {
      ipv4 = interfaceAddress(sd, ifName, SIOCGIFADDR);
      netmask = interfaceAddress(sd, ifName, SIOCGIFNETMASK);
      close(sd);
    }
  }
  const std::vector<uint8_t> init = ruvoProtocol__csInit(pid, ipv4, netmask, ruvolibmodule__slot(module)->name);
  return ruvolibconn__send2Server(error, init.data());
}

// Writes length bytes; false when the write ended early (errno set).
bool writeAll(int sd, const uint8_t* bytes, uint32_t length) {
  while (length > 0) {
    const ssize_t written = send(sd, bytes, length, MSG_NOSIGNAL);
    if (written > 0) {
      bytes += written;
      length -= static_cast<uint32_t>(written);
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno != EAGAIN) return false;
    fd_set writeSet;
    FD_ZERO(&writeSet);
    FD_SET(sd, &writeSet);
    timeval limit{1, 0};
    if (select(sd + 1, nullptr, &writeSet, nullptr, &limit) != 1) {
      if (errno == 0 || errno == EAGAIN) errno = ETIMEDOUT;
      return false;
    }
  }
  return true;
}

// Writes a message and its appended part, in one call when the socket takes
// both. Returns 0, 635 (message) or 647 (appended part) when a write ended early.
int writeMessage(int sd, const uint8_t* message, uint32_t length, const uint8_t* appended, uint32_t appendedLength) {
  iovec parts[2] = {{const_cast<uint8_t*>(message), length}, {const_cast<uint8_t*>(appended), appendedLength}};
  msghdr both{};
  both.msg_iov = parts;
  both.msg_iovlen = appendedLength != 0 ? 2 : 1;
  ssize_t written = sendmsg(sd, &both, MSG_NOSIGNAL);
  if (written < 0) {
    if (errno != EAGAIN && errno != EINTR) return 635;
    written = 0;
  }
  const uint32_t first = std::min(static_cast<uint32_t>(written), length);
  if (!writeAll(sd, message + first, length - first)) return 635;
  const uint32_t second = static_cast<uint32_t>(written) - first;
  if (!writeAll(sd, appended + second, appendedLength - second)) return 647;
  return 0;
}

// idle: nothing taken, the server is down and silent; the reader may leave.
enum class ReadResult { done, endOfStream, failed, idle };

// Bytes from the server not yet taken, per module; only the thread whose turn
// it is to read touches them. One recv brings as much as there is, several
// messages often.
struct Inbox {
  uint8_t* bytes;
  uint32_t start;
  uint32_t end;
  bool drained;            // the last recv found no more: the next one waits first
  uint32_t silentSeconds;  // whole seconds without a byte, whoever waited them
};
const uint32_t inboxSize = 16384;
// A rest at least this long goes from the socket straight to its place.
const uint32_t directRead = 4096;
Inbox inboxes[ruvolibmodule__count];

// How a read may end early: only while nothing of a message is taken.
struct ReadStart {
  bool atStart;      // nothing taken: the reader leaves once the server is down
  bool cancellable;  // the thread may be cancelled in the wait
};
const ReadStart inside{false, false};

// Waits at most a second for the socket to be readable.
int waitReadable(int sd, fd_set& ready, bool cancellable) {
  timeval wait{1, 0};
  if (!cancellable) return select(sd + 1, &ready, nullptr, nullptr, &wait);
  pthread_setcancelstate(PTHREAD_CANCEL_ENABLE, nullptr);
  const int selected = select(sd + 1, &ready, nullptr, nullptr, &wait);
  pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, nullptr);
  return selected;
}

// One recv of at most length bytes, waiting for them at most a second at a
// time; silence longer than the limit takes the server down, and so does
// each further silent second.
ReadResult receiveSome(int module, uint8_t* to, uint32_t length, uint32_t& got, ReadStart start) {
  Inbox& inbox = inboxes[module];
  const int sd = sockets[module];
  if (sd < 0) return ReadResult::endOfStream;
  for (;;) {
    if (!inbox.drained) {
      const ssize_t n = recv(sd, to, length, 0);
      if (n > 0) {
        got = static_cast<uint32_t>(n);
        inbox.drained = got < length;
        inbox.silentSeconds = 0;
        return ReadResult::done;
      }
      if (n == 0) return ReadResult::endOfStream;
      if (errno == ECONNRESET) return ReadResult::failed;
    }
    inbox.drained = false;
    fd_set ready = readSet;
    const int selected = waitReadable(sd, ready, start.cancellable);
    ruvocliserthread__stamp();
    ruvolibthread__serverDownCheck(module);
    if (selected < 0 && errno == EINTR) continue;
    if (selected < 0 || (selected > 0 && !FD_ISSET(sd, &ready))) return ReadResult::failed;
    if (selected > 0) continue;
    const uint32_t limit = recv_sc_env ? ruvoCliSerConfig__ClientConnectTimeOut : silenceBeforeEnv;
    if (++inbox.silentSeconds > limit) {
      RUVOCLISERPRINT('C', "%-8s: client wait for messages - timeout after %u seconds", "timeout",
                      ruvoCliSerConfig__ClientConnectTimeOut);
      ruvolib__ServerDownDetect(ETIMEDOUT, module);
      ruvolibthread__serverDownCheck(module);
    }
    // A waiting thread that reads was woken by the down server: it goes.
    if (start.atStart && ruvolibmodule__slot(module)->serverDown) return ReadResult::idle;
  }
}

// Reads length bytes: first what the inbox holds, a long rest straight from
// the socket, a short one through the inbox.
ReadResult readAll(int module, uint8_t* bytes, uint32_t length, ReadStart start = inside) {
  if (sockets[module] < 0) return ReadResult::endOfStream;
  Inbox& inbox = inboxes[module];
  if (inbox.bytes == nullptr) inbox.bytes = new uint8_t[inboxSize];
  while (length > 0) {
    const uint32_t taken = std::min(length, inbox.end - inbox.start);
    std::memcpy(bytes, inbox.bytes + inbox.start, taken);
    inbox.start += taken;
    bytes += taken;
    length -= taken;
    if (inbox.start == inbox.end) inbox.start = inbox.end = 0;
    if (length == 0) break;
    if (taken != 0) start = inside;
    uint32_t got = 0;
    const bool direct = length >= directRead;
    const ReadResult result = direct ? receiveSome(module, bytes, length, got, start)
                                     : receiveSome(module, inbox.bytes, inboxSize, got, start);
    if (result != ReadResult::done) return result;
    start = inside;
    if (direct) {
      bytes += got;
      length -= got;
    } else {
      inbox.end = got;
    }
  }
  return ReadResult::done;
}

// Ends a read: the end of the stream, a length the pools cannot hold, or a
// failure. After the library closed the connection itself, any failure is
// just the end of the stream.
int endRead(int* error, int module, ReadResult result, int step, int* endOfStream) {
  if (result == ReadResult::endOfStream || sockets[module] < 0) {
    *endOfStream = 1;
    return 0;
  }
  if (error != nullptr) *error = errno;
  ruvolib__ServerDownDetect(errno, module);
  return step;
}

int refuseLength(int module, uint32_t length, int* endOfStream) {
  RUVOLIB_ERROR("length from server", static_cast<int>(length));
  ruvolib__ServerDownDetect(EPROTO, module);
  *endOfStream = 1;
  return 0;
}

}  // namespace

void ruvolibconn__setIpV4DefaultIfNameFunc(ruvolibconn__IfNameFunc func) {
  ifNameFunc = func != nullptr ? func : noIfName;
}

int ruvolibconn__onceInit(int* error) {
  const int result = pthread_mutex_init(&send2server_mutex, nullptr);
  if (result != 0) {
    if (error != nullptr) *error = result;
    return 1026;
  }
  for (std::atomic<int>& sd : sockets) sd = -1;
  return 0;
}

int ruvolibconn__init(int* error, int module) {
  int32_t pid = 0;
  ruvolibmodule__getProcPid(error, module, &pid);
  if (ruvoCliSerConfig__ClientConnectToIpV4Addr != nullptr) {
    RUVOCLISERPRINT('C', "%-8s: ruvolibconn() IpV4 => %s", "init", ruvoCliSerConfig__ClientConnectToIpV4Addr);
  } else {
    RUVOCLISERPRINT('C', "%-8s: ruvolibconn()  UDS => %s", "init", ruvoCliSerConfig__UdsFileName);
  }
  recv_sc_env = 0;
  for (int attempt = 1; attempt <= connectTries; ++attempt) {
    const int sd = tryConnect();
    if (sd >= 0) {
      inboxes[module].start = inboxes[module].end = 0;
      inboxes[module].drained = false;
      inboxes[module].silentSeconds = 0;
      sockets[module] = sd;
      RUVOCLISERPRINT(0xFE, "success: connect to RUVO-server. >%s<", registryModuleName().c_str());
      sendInit(error, module, pid);
      return 0;
    }
    const int connectErrno = errno;
    if (error != nullptr) *error = connectErrno;
    RUVOCLISERPRINT('C', "%-8s: connect to RUVO-server try=%4i errno=%i", "failed", attempt, connectErrno);
    if (connectErrno != ECONNREFUSED) {
      RUVOCLISERPRINT('C', "%-8s: connect(blocked) to RUVO-server try=%4i errno=%i", "failed", attempt,
                      connectErrno);
    }
    usleep(connectPauseUs);
  }
  FD_ZERO(&readSet);
  ruvolib__ServerDownDetect(0, module);
  return 0;
}

int ruvolibconn__send2Server(int* error, const void* message) {
  RuvoLibEndpoint* endpoint = ruvolib__threadPtr;
  if (endpoint == nullptr) {
    if (error != nullptr) *error = EFAULT;
    return -1;
  }
  const int module = endpoint->module;
  // Cancelled mid-write, a thread would leave half a message on the shared
  // socket and the send mutex taken.
  const RuvoLibNoCancel wholeMessage;
  if (pthread_mutex_lock(&send2server_mutex) != 0) return 619;
  const int sd = sockets[module];
  int result = 0;
  ruvoProtocol__Header header;
  std::memcpy(&header, message, sizeof(header));
  if (sd < 0) {
    result = 625;
  } else {
    result = writeMessage(sd, static_cast<const uint8_t*>(message), ruvoProtocol__totalLength(header.lengthAndType),
                          reinterpret_cast<const uint8_t*>(header.appendedAddr), header.appendedLength);
  }
  const int writeErrno = errno;
  if (result == 635 || result == 647) {
    if (error != nullptr) *error = writeErrno;
    ruvolib__ServerDownDetect(writeErrno, module);
  }
  if (pthread_mutex_unlock(&send2server_mutex) != 0) {
    if (error != nullptr) *error = errno;
    return 660;
  }
  return result;
}

int ruvolibconn__recvFromServer(int* error, int module, int* endOfStream, uint32_t* bufferSize, uint8_t** message,
                                bool cancellable) {
  *endOfStream = 0;
  uint32_t word0 = 0;
  ReadResult result = readAll(module, reinterpret_cast<uint8_t*>(&word0), sizeof(word0), ReadStart{true, cancellable});
  if (result == ReadResult::idle) return ruvolibconn__noMessage;
  if (result != ReadResult::done) return endRead(error, module, result, 803, endOfStream);
  const uint32_t total = ruvoProtocol__totalLength(word0);
  if (!ruvoProtocol__totalLengthValid(total)) return refuseLength(module, total, endOfStream);
  if (*message == nullptr || *bufferSize < total) {
    ruvoclisermemory__free(__FILE_NAME__, __LINE__, ruvolib__module, reinterpret_cast<void**>(message));
    *message = static_cast<uint8_t*>(ruvoclisermemory__malloc(__FILE_NAME__, __LINE__, ruvolib__module, total));
    *bufferSize = total;
  }
  result = readAll(module, *message + sizeof(word0), total - sizeof(word0));
  if (result != ReadResult::done) return endRead(error, module, result, 840, endOfStream);
  std::memcpy(*message, &word0, sizeof(word0));
  ruvoProtocol__Header header;
  std::memcpy(&header, *message, sizeof(header));
  if (header.appendedLength == 0) return 0;
  if (header.appendedLength < ruvolibbuffer__minSize || !ruvoProtocol__appendedLengthValid(header.appendedLength)) {
    return refuseLength(module, header.appendedLength, endOfStream);
  }
  void* signal = ruvo__allocFL(__FILE_NAME__, __LINE__, ruvolib__threadPtr, header.appendedLength, 0);
  result = readAll(module, static_cast<uint8_t*>(signal), header.appendedLength);
  if (result != ReadResult::done) {
    ruvo__free_bufFL(__FILE_NAME__, __LINE__, ruvolib__threadPtr, &signal);
    return endRead(error, module, result, 876, endOfStream);
  }
  header.appendedAddr = reinterpret_cast<uint64_t>(signal);
  std::memcpy(*message, &header, sizeof(header));
  return 0;
}

void ruvolibconn__sc_env() { recv_sc_env = 1; }

void ruvolibconn__exit(int module) {
  if (sockets[module] < 0) return;
  const RuvoLibNoCancel closing;
  pthread_mutex_lock(&send2server_mutex);
  int sd = sockets[module];
  sockets[module] = -1;
  ruvOCsd_Base__free(__FILE_NAME__, __LINE__, &sd);
  pthread_mutex_unlock(&send2server_mutex);
}
