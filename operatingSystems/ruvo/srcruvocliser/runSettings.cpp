#include "runSettings.h"

#include <cstdlib>
#include <cstring>

namespace {

std::string envText(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

bool envFlag(const char* name) {
  const char* value = std::getenv(name);
  return value && std::strcmp(value, "1") == 0;
}

}  // namespace

std::string runsettings__productPath(const char* absolutePath) {
  static const std::string root = envText("OSEL_ROOT");
  return root + absolutePath;
}

bool runsettings__noRealTime() {
  static const bool set = envFlag("OSEL_NO_RT");
  return set;
}

const std::string& runsettings__syslogCopyFile() {
  static const std::string path = envText("OSEL_SYSLOG_FILE");
  return path;
}

bool runsettings__noClockSet() {
  static const bool set = envFlag("OSEL_NO_CLOCK_SET");
  return set;
}
