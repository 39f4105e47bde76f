#include "runSettings.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace {

std::string envText(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// Settings live until the process ends: the exit handlers still log after
// the static destructors have run.
const std::string& kept(std::string value) { return *new std::string(std::move(value)); }

bool envFlag(const char* name) {
  const char* value = std::getenv(name);
  return value && std::strcmp(value, "1") == 0;
}

// A decimal number of milliseconds from 1 to highest; otherwise when not
// set or not such a number.
uint32_t envMs(const char* name, uint32_t highest, uint32_t otherwise) {
  const std::string text = envText(name);
  char* end = nullptr;
  const unsigned long value = std::strtoul(text.c_str(), &end, 10);
  return !text.empty() && *end == '\0' && value >= 1 && value <= highest ? uint32_t(value) : otherwise;
}

}  // namespace

std::string runsettings__productPath(const char* absolutePath) {
  static const std::string& root = kept(envText("OSEL_ROOT"));
  return root + absolutePath;
}

bool runsettings__noRealTime() {
  static const bool set = envFlag("OSEL_NO_RT");
  return set;
}

const std::string& runsettings__syslogCopyFile() {
  static const std::string& path = kept(envText("OSEL_SYSLOG_FILE"));
  return path;
}

void runsettings__copySyslogLine(const char* line) {
  const std::string& path = runsettings__syslogCopyFile();
  if (path.empty()) return;
  std::string text(line);
  if (text.empty() || text.back() != '\n') text += '\n';
  // One write on an O_APPEND descriptor keeps lines of parallel writers whole.
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const ssize_t written = write(fd, text.data(), text.size());
  (void)written;
  close(fd);
}

bool runsettings__noClockSet() {
  static const bool set = envFlag("OSEL_NO_CLOCK_SET");
  return set;
}

const std::string& runsettings__curlCaInfo() {
  static const std::string& path = kept(envText("OSEL_CURL_CAINFO"));
  return path;
}

const std::string& runsettings__ruvostat() {
  static const std::string& path = kept(envText("OSEL_RUVOSTAT").empty() ? "ruvostat" : envText("OSEL_RUVOSTAT"));
  return path;
}

const std::string& runsettings__callManagerName() {
  static const std::string& name = kept(envText("OSEL_CALLMGR_NAME").empty() ? "zorp" : envText("OSEL_CALLMGR_NAME"));
  return name;
}

uint32_t runsettings__ruvoModeBits(uint32_t builtIn) {
  const std::string text = envText("OSEL_RUVO_MODE_BITS");
  if (text.empty()) return builtIn;
  char* end = nullptr;
  const unsigned long value = std::strtoul(text.c_str(), &end, 0);
  return *end == '\0' && value <= 0xFFFFFFFFul ? uint32_t(value) : builtIn;
}

uint32_t runsettings__ruvoLinkDelayMs() {
  static const uint32_t ms = envMs("OSEL_RUVO_LINK_DELAY_MS", 5000, 0);
  return ms;
}

uint32_t runsettings__smReplyWaitMs(uint32_t builtIn) { return envMs("OSEL_SM_REPLY_WAIT_MS", builtIn, builtIn); }

uint32_t runsettings__masterTimeWaitMs(uint32_t builtIn) {
  return envMs("OSEL_MASTER_TIME_WAIT_MS", builtIn, builtIn);
}

uint32_t runsettings__dspMonPauseMs(uint32_t builtIn) { return envMs("OSEL_DSPMON_PAUSE_MS", builtIn, builtIn); }
