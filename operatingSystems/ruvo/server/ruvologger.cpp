#include "ruvologger.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "ruvocliserprint.h"
#include "ruvocrash.h"

namespace {

constexpr int kChannel = 'l';
constexpr size_t kLineBytes = 1000;
char lineBuffer[kLineBytes];

}  // namespace

void ruvologger__init() {}

void ruvologger__server(char level, const char* file, int line, const char* format, ...) {
  if (level == '.' || level == 'f') return;
  int used = snprintf(lineBuffer, kLineBytes, "%-20s:%5i: ", file, line);
  if (used < 0) used = 0;
  if (size_t(used) < kLineBytes) {
    va_list args;
    va_start(args, format);
    vsnprintf(lineBuffer + used, kLineBytes - used, format, args);
    va_end(args);
  }
  if (ruvocliserprint__Func print = ruvocliserprint__channelFunc(kChannel)) {
    print(kChannel, file, line, "%c %s", level, lineBuffer);
  }
  if (level == 'e') ruvocrash__exit(file, line, 1);
}

namespace {

uint32_t loggerWord(const uint8_t* message, uint32_t length, uint32_t offset) {
  if (offset + 4 > length) return 0;
  uint32_t value;
  std::memcpy(&value, message + offset, 4);
  return value;
}

// The NUL-terminated name at offset, or "" when it does not end inside the message.
const char* textAt(const uint8_t* message, uint32_t length, uint32_t offset) {
  if (offset >= length || !std::memchr(message + offset, 0, length - offset)) return "";
  return reinterpret_cast<const char*>(message + offset);
}

void trace(const char* file, int line, const char* format, ...) __attribute__((format(printf, 3, 4)));
void trace(const char* file, int line, const char* format, ...) {
  ruvocliserprint__Func print = ruvocliserprint__channelFunc(kChannel);
  if (!print) return;
  char text[kLineBytes];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  print(kChannel, file, line, "%s", text);
}

const char* csName(uint32_t type) {
  switch (type) {
    case 0x09: return "CS_PONG";
    case 0x16: return "CS_CLOSE";
    case 0x31: return "CS_SEND";
    case 0x36: return "CS_RECEIVE";
    case 0x48: return "CS_HUNT";
    case 0x4C: return "CS_ATTACH";
    case 0x4E: return "CS_DETACH";
    case 0x60: return "CS_TMO_REQUEST";
    case 0x62: return "CS_TMO_CANCEL";
    case 0x64: return "CS_TMO_MODIFY";
    case 0x66: return "CS_GETSPIDTYPE";
    case 0x68: return "CS_GETOWNER";
    case 0x6A: return "CS_GET_NAME";
    case 0x70: return "CS_CREATECONNECTION";
    case 0x72: return "CS_CREATELINK";
    case 0x74: return "CS_DB_LIST";
    case 0x76: return "CS_REMOVELINKANDCONNECTIONS";
    case 0x81: return "CS_DO_JOB_RESULT";
    case 0x82: return "CS_DO_JOB_READY";
    default: return nullptr;
  }
}

const char* scName(uint32_t type) {
  switch (type) {
    case 0x08: return "SC_PING";
    case 0x4A: return "SC_HUNT";
    case 0x4D: return "SC_ATTACH";
    case 0x4F: return "SC_DETACH";
    case 0x50: return "SC_FREE_BUF";
    case 0x61: return "SC_TMO_REQUEST";
    case 0x63: return "SC_TMO_CANCEL";
    case 0x65: return "SC_TMO_MODIFY";
    case 0x67: return "SC_GETSPIDTYPE";
    case 0x69: return "SC_GETOWNER";
    case 0x6B: return "SC_GET_NAME";
    case 0x71: return "SC_CREATECONNECTION";
    case 0x73: return "SC_CREATELINK";
    case 0x75: return "SC_DB_LIST";
    case 0x77: return "SC_REMOVELINKANDCONNECTIONS";
    case 0x80: return "SC_DO_JOB";
    case 0xF0: return "SC_TIMO_INIT";
    case 0xF1: return "SC_TIMO_UPDATE";
    default: return nullptr;
  }
}

}  // namespace

void ruvologger__tra_cs(const char* file, int line, const uint8_t* message, uint32_t length) {
  uint32_t type = loggerWord(message, length, 0) >> 24;
  const char* name = csName(type);
  if (!name) return;
  uint32_t spid = loggerWord(message, length, 48);
  switch (type) {
    case 0x09:
    case 0x81:
    case 0x82:
      trace(file, line, "%-12s  ", name);
      break;
    case 0x31:
      if (loggerWord(message, length, 76) == 0x5504) {
        trace(file, line, "%-12s  0x%08X to:0x%08X  ", name, spid, loggerWord(message, length, 56));
      }
      break;
    case 0x48:
      trace(file, line, "%-12s  0x%08X hunt=%s signal=0x%08X ", name, spid, textAt(message, length, 98),
            loggerWord(message, length, 76));
      break;
    case 0x68:
      trace(file, line, "%-12s  0x%08X 0x%08X  ", name, spid, loggerWord(message, length, 52));
      break;
    default:
      trace(file, line, "%-12s  0x%08X  ", name, spid);
      break;
  }
}

void ruvologger__tra_sc(const char* file, int line, const uint8_t* message, uint32_t length,
                        const char* name) {
  uint32_t type = loggerWord(message, length, 4);
  uint32_t spid = loggerWord(message, length, 48);
  switch (type) {
    case 0x02:
      trace(file, line, " ruvothreads__init()  moduleRef=0x%08X", loggerWord(message, length, 52));
      return;
    case 0x11:
      trace(file, line, " ruvothreads__open()  spid=0x%08X name=%s", spid, name);
      return;
    case 0x17:
      trace(file, line, " ruvothreads__clos() spid=0x%08X name=%s", spid, name);
      return;
    case 0x37:
      trace(file, line, " io spid=0x%08X recv=0x%08X from=0x%08X", spid, loggerWord(message, length, 76),
            loggerWord(message, length, 60));
      return;
    default:
      break;
  }
  const char* typeName = scName(type);
  if (!typeName) return;
  switch (type) {
    case 0x08:
    case 0x80:
    case 0xF0:
      trace(file, line, "%-12s  ", typeName);
      break;
    case 0xF1:
      trace(file, line, "%-12s   ", typeName);
      break;
    case 0x50:
      trace(file, line, "%-12s  0x%08X signal=0x%08X ", typeName, spid, loggerWord(message, length, 68));
      break;
    default:
      trace(file, line, "%-12s  0x%08X  ", typeName, spid);
      break;
  }
}

int ruvologger__in_mesg(const char*, int (*handler)(int, uint8_t*, uint32_t), int socket, uint8_t* message,
                        uint32_t length) {
  return handler(socket, message, length);
}

uint64_t ruvologger__in_timo_update(const char*, uint64_t (*function)(uint64_t), uint64_t nanoseconds) {
  return function(nanoseconds);
}
