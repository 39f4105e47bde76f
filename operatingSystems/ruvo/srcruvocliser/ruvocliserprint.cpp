#include "ruvocliserprint.h"

#include "ruvoCliSerConfig.h"
#include "ruvocliserprintlog.h"
#include "ruvocliserthread.h"
#include "runSettings.h"

#include <algorithm>
#include <csignal>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>
#include <syslog.h>
#include <unistd.h>

const char* ruvocliserprint__prefixStrPtr = "";
int32_t ruvocliserprint__dontPrintTo_func = 0;
int32_t ruvocliserprint__dontPrintTo_stdout = 0;

namespace {

ruvocliserprint__MonFunc monitorHook = nullptr;

char channelChar(int channel) { return channel < 0x20 || channel >= 0x80 ? '?' : char(channel); }

// Appends to the buffer, cut at its end; returns the new fill.
size_t appendFormatted(char* buffer, size_t size, size_t used, const char* fmt, va_list args) {
  if (used >= size - 1) return used;
  const int written = std::vsnprintf(buffer + used, size - used, fmt, args);
  return written < 0 ? used : std::min(size - 1, used + size_t(written));
}

size_t appendf(char* buffer, size_t size, size_t used, const char* fmt, ...) __attribute__((format(printf, 4, 5)));
size_t appendf(char* buffer, size_t size, size_t used, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  used = appendFormatted(buffer, size, used, fmt, args);
  va_end(args);
  return used;
}

void toSyslog(ruvocliserthread__Data* data, const char* line) {
  if (data->tag[1] == ' ') std::memcpy(data->tag, data->process->tag, sizeof data->tag);
  const char* indent = data->kind == 'S' ? "" : "    ";
  syslog(LOG_USER | LOG_INFO, "%s%s%s\n", indent, data->tag, line);
  std::string copy = std::string(indent) + data->tag + line;
  runsettings__copySyslogLine(copy.c_str());
}

// The fatal channel ends the program itself, never a thread id recorded earlier.
[[noreturn]] void endProgram(ruvocliserthread__Data* data) {
  ruvocliserprintlog__close(data);
  sync();
  sleep(1);
  kill(getpid(), SIGKILL);
  std::exit(12);
}

void setStartupFlags(const char* letters, uint16_t flags) {
  for (const char* c = letters; *c; ++c) ruvocliserthread__dataPtr->printData.flags[uint8_t(*c)] |= flags;
}

}  // namespace

void ruvocliserprint__setFunctions(ruvocliserprint__Data* printData) {
  for (int channel = 0; channel < 256; ++channel) {
    printData->func[channel] = (printData->flags[channel] & 0xFF) ? ruvocliserprint__func : nullptr;
  }
}

ruvocliserprint__Func ruvocliserprint__channelFunc(int channel) {
  const ruvocliserthread__Data* data = ruvocliserthread__dataPtr;
  return data ? data->printData.func[channel & 0xFF] : nullptr;
}

void ruvocliserprint__func(int channel, const char* file, int line, const char* fmt, ...) {
  ruvocliserthread__Data* data = ruvocliserthread__dataPtr;
  if (!data) return;
  channel &= 0xFF;
  char* buffer = data->printBuffer;
  const size_t size = data->printBufferSize;
  const size_t prefixLength = appendf(buffer, size, 0, "%s ", ruvocliserprint__prefixStrPtr);
  size_t used = appendf(buffer, size, prefixLength, "0x%02X %c %-18s %4u %s.%s ", unsigned(channel),
                        channelChar(channel), file, unsigned(line), data->secText, data->nsText);
  va_list args;
  va_start(args, fmt);
  appendFormatted(buffer, size, used, fmt, args);
  va_end(args);
  const char* withoutPrefix = buffer + prefixLength;

  const uint16_t flags = data->printData.flags[channel];
  if ((flags & ruvocliserprint__flagFunc) && ruvocliserprint__dontPrintTo_func == 0 && monitorHook) {
    monitorHook(buffer);
  }
  if ((flags & ruvocliserprint__flagFile) && ruvoCliSerConfig__CliSerPrintOutputFile) {
    ruvocliserprintlog__write(data, withoutPrefix);
  }
  if (flags & ruvocliserprint__flagSyslog) toSyslog(data, withoutPrefix);
  if (channel == ruvocliserprint__channelFatal) endProgram(data);
}

void ruvocliserprint__initForServer() {
  setStartupFlags("Ff\xFF", ruvocliserprint__flagSyslog);
  setStartupFlags("abcdefghijklmnopqrstuvw", ruvocliserprint__flagSyslog);
  ruvocliserprint__setFunctions(&ruvocliserthread__dataPtr->printData);
}

void ruvocliserprint__initForClient() {
  setStartupFlags("Ff\xFF", ruvocliserprint__flagFunc | ruvocliserprint__flagSyslog);
  setStartupFlags("ABCDEFGHIJKLMNOPQRSTUVW", ruvocliserprint__flagSyslog);
  ruvocliserprint__setFunctions(&ruvocliserthread__dataPtr->printData);
}

int ruvocliserprint__setPrintfMonFunc(const char* prefix, ruvocliserprint__MonFunc hook) {
  ruvocliserprint__prefixStrPtr = prefix ? prefix : "";
  monitorHook = hook;
  RUVOCLISERPRINT(ruvocliserprint__channelNotice, "ruvo__setLibPrintfMonFunc() ptr=0x%016lX",
                  (unsigned long)reinterpret_cast<uintptr_t>(hook));
  return 0;
}
