#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/uio.h>

#include "ruvOCsdBase.h"
#include "ruvOCsd_internal.h"
#include "ruvocliserbase.h"
#include "ruvomemory.h"

uint32_t ruvOCsd__waitingQueues;

namespace {

constexpr size_t kMaxPiece = 65535;

void noteIoError(RuvOCsdRecord* record, int line) {
  record->ioErrors += errno == ECONNRESET ? 2 : 1;
  ruvOCsd__setError(record, -1, line);
}

// One sendmsg() of at most 65,535 bytes over the given parts; 0 when nothing
// went out.
size_t sendPiece(RuvOCsdRecord* record, iovec* parts, int count) {
  size_t total = 0;
  for (int i = 0; i < count; ++i) {
    if (parts[i].iov_len > kMaxPiece - total) parts[i].iov_len = kMaxPiece - total;
    total += parts[i].iov_len;
  }
  msghdr message{};
  message.msg_iov = parts;
  message.msg_iovlen = size_t(count);
  ssize_t sent = sendmsg(record->sd, &message, MSG_NOSIGNAL);
  if (sent > 0) return size_t(sent);
  if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
    noteIoError(record, __LINE__);
    RUVOCSD_TRACE("%s %-24s send errNo=%i %s", ruvOCsd_Base__sdText(record->sd), record->label, errno,
                  strerror(errno));
  }
  return 0;
}

const uint8_t* segmentData(const RuvOCsdWriteSegment& segment) {
  if (segment.copy) return segment.copy;
  return static_cast<const uint8_t*>(segment.owned ? *segment.owned : segment.borrowed);
}

void freeSegmentData(RuvOCsdWriteSegment& segment) {
  void* copy = segment.copy;
  ruvoclisermemory__free(__FILE__, __LINE__, RUVOMEMORY__MODULE, &copy);
  segment.copy = nullptr;
  if (segment.owned) ruvoclisermemory__free(__FILE__, __LINE__, RUVOMEMORY__MODULE, segment.owned);
}

void validate(const RuvOCsdWriteRequest* request) {
  if (request->segments < 1 || request->segments > 2) {
    ruvocliserbase__abort1WhileParaInvalid(__FILE__, __LINE__);
  }
  for (int i = 0; i < request->segments; ++i) {
    const RuvOCsdWriteSegment& segment = request->segment[i];
    bool hasOwned = segment.owned && *segment.owned;
    if (segment.sent != 0 || segment.length == 0 || hasOwned == (segment.borrowed != nullptr)) {
      ruvocliserbase__abort1WhileParaInvalid(__FILE__, __LINE__);
    }
  }
}

// Private copies of what is left of every segment; owned blocks are freed.
void makeCopies(RuvOCsdRecord* record, RuvOCsdWriteRequest* request) {
  for (int i = 0; i < request->segments; ++i) {
    RuvOCsdWriteSegment& segment = request->segment[i];
    if (segment.copy || segment.sent == segment.length) continue;
    auto* copy =
        static_cast<uint8_t*>(ruvoclisermemory__malloc(__FILE__, __LINE__, RUVOMEMORY__MODULE, segment.length));
    std::memcpy(copy, segmentData(segment), segment.length);
    if (segment.owned) ruvoclisermemory__free(__FILE__, __LINE__, RUVOMEMORY__MODULE, segment.owned);
    segment.owned = nullptr;
    segment.borrowed = nullptr;
    segment.copy = copy;
    record->queuedBytes += segment.length - segment.sent;
  }
}

void append(RuvOCsdRecord* record, RuvOCsdWriteRequest* request) {
  makeCopies(record, request);
  request->next = nullptr;
  if (record->queueTail) {
    record->queueTail->next = request;
  } else {
    record->queueHead = request;
  }
  record->queueTail = request;
  if (record->queuedBytes > RUVOCSD__WRITE_QUEUE_CAP && !record->closeRequests) {
    RUVOCSD_TRACE("%s %-24s write queue above %lu bytes: closed", ruvOCsd_Base__sdText(record->sd),
                  record->label, static_cast<unsigned long>(RUVOCSD__WRITE_QUEUE_CAP));
    ++record->closeRequests;
  }
}

// Sends what is left of the request's segments, head and appended part in
// one call; false when it has to wait.
bool sendRequest(RuvOCsdRecord* record, RuvOCsdWriteRequest* request) {
  for (;;) {
    iovec parts[2];
    int count = 0;
    for (int i = 0; i < request->segments; ++i) {
      const RuvOCsdWriteSegment& segment = request->segment[i];
      if (segment.sent == segment.length) continue;
      parts[count++] = {const_cast<uint8_t*>(segmentData(segment)) + segment.sent,
                        size_t(segment.length - segment.sent)};
    }
    if (count == 0) return true;
    size_t sent = sendPiece(record, parts, count);
    if (sent == 0) return false;
    for (int i = 0; i < request->segments && sent > 0; ++i) {
      RuvOCsdWriteSegment& segment = request->segment[i];
      size_t taken = std::min(sent, size_t(segment.length - segment.sent));
      if (taken == 0) continue;
      segment.sent = uint16_t(segment.sent + taken);
      if (segment.copy) record->queuedBytes -= taken;
      sent -= taken;
      if (segment.sent == segment.length) freeSegmentData(segment);
    }
  }
}

void freeRequest(RuvOCsdWriteRequest* request) {
  for (int i = 0; i < request->segments; ++i) freeSegmentData(request->segment[i]);
  void* p = request;
  ruvoclisermemory__free(__FILE__, __LINE__, RUVOMEMORY__MODULE, &p);
}

}  // namespace

void ruvOCsd__sendQueue(RuvOCsdRecord* record) {
  while (RuvOCsdWriteRequest* request = record->queueHead) {
    if (!sendRequest(record, request)) {
      ++ruvOCsd__waitingQueues;
      return;
    }
    record->queueHead = request->next;
    if (!record->queueHead) record->queueTail = nullptr;
    freeRequest(request);
  }
}

void ruvOCsd__discardQueue(RuvOCsdRecord* record) {
  while (RuvOCsdWriteRequest* request = record->queueHead) {
    record->queueHead = request->next;
    freeRequest(request);
  }
  record->queueTail = nullptr;
  record->queuedBytes = 0;
}

void ruvOCsd__retryQueues() {
  ruvOCsd__waitingQueues = 0;
  ruvOCsd__forEach([](RuvOCsdRecord* record) {
    if (record->queueHead && !record->closed) ruvOCsd__sendQueue(record);
  });
}

void ruvOCsd__dataWriteWithSd(int sd, RuvOCsdWriteRequest** requestPtr) {
  if (sd == 0) ruvocliserbase__abort1WhileParaInvalid(__FILE__, __LINE__);
  if (sd == -1) {
    RUVOCSD_TRACE("%s  ??? ", ruvOCsd_Base__sdText(sd));
    return;
  }
  RuvOCsdRecord* record = ruvOCsd__record(sd);
  // A connection that is to be closed takes nothing more.
  if (!record || record->closed || record->closeRequests || !requestPtr || !*requestPtr) return;
  RuvOCsdWriteRequest* request = *requestPtr;
  *requestPtr = nullptr;
  validate(request);

  if (request->queueOnly) {
    ++ruvOCsd__waitingQueues;
    append(record, request);
    return;
  }
  if (record->queueHead) {
    append(record, request);
    ruvOCsd__sendQueue(record);
    return;
  }
  if (!sendRequest(record, request)) {
    ++ruvOCsd__waitingQueues;
    append(record, request);
    return;
  }
  std::memset(request, 0, sizeof *request);
  *requestPtr = request;
}

void ruvOCsd__dataWrite(uint32_t sdRef, RuvOCsdWriteRequest** request) {
  ruvOCsd__dataWriteWithSd(ruvOCsd__getSd(sdRef), request);
}

void ruvOCsd__data_Read(const char* file, int line, int sd, RuvOCsdReadDesc* desc) {
  if (sd == 0 || sd == -1 || !desc) ruvocliserbase__abort1WhileParaInvalid(__FILE__, __LINE__);
  desc->error = 0;
  RuvOCsdRecord* record = ruvOCsd__record(sd);
  if (!record || record->closed || !record->connection.readyForRead) return;
  if (desc->want == 0) {
    desc->error = RUVOCSD__READ_NOTHING_WANTED;
    ruvocliserbase__abort1WhileParaInvalid(__FILE__, __LINE__);
  }
  uint32_t needed = desc->have + desc->want;
  if (desc->size > RUVOCSD__MAX_READ) {
    desc->error = RUVOCSD__READ_BUFFER_TOO_BIG;
    return;
  }
  if (needed > RUVOCSD__MAX_READ) {
    desc->error = RUVOCSD__READ_REQUEST_TOO_BIG;
    return;
  }
  if (!desc->buffer || desc->size < needed) {
    auto* buffer = static_cast<uint8_t*>(ruvoclisermemory__malloc(file, line, RUVOMEMORY__MODULE, needed));
    if (desc->buffer) {
      std::memcpy(buffer, desc->buffer, desc->have);
      ruvoclisermemory__free(file, line, RUVOMEMORY__MODULE, reinterpret_cast<void**>(&desc->buffer));
    }
    desc->buffer = buffer;
    desc->size = needed;
  }
  ssize_t got = recv(sd, desc->buffer + desc->have, desc->want, 0);
  if (got == 0) {
    record->connection.readyForRead = nullptr;
    desc->error = RUVOCSD__READ_END_OF_STREAM;
  } else if (got < 0) {
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
      noteIoError(record, __LINE__);
      RUVOCSD_TRACE("%s %-24s __setErrorData errNo=%i %s line=%i", ruvOCsd_Base__sdText(sd), record->label,
                    errno, strerror(errno), __LINE__);
    }
  } else {
    desc->want -= uint32_t(got);
    desc->have += uint32_t(got);
  }
}

void ruvOCsd__freeReadDesc(RuvOCsdReadDesc* desc) {
  ruvoclisermemory__free(__FILE__, __LINE__, RUVOMEMORY__MODULE, reinterpret_cast<void**>(&desc->buffer));
  desc->size = desc->have = desc->want = 0;
}
