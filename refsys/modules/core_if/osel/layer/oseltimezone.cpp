#include "oseltimezone.h"

#include "runSettings.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const size_t linkTargetMax = 4351;

std::string localtimePath() { return runsettings__productPath("/etc/localtime"); }
std::string zoneDirectory() { return runsettings__productPath("/usr/share/zoneinfo/"); }

}  // namespace

int osel_getTimezone(char* buffer, size_t size) {
  const std::string link = localtimePath();
  struct stat info {};
  if (lstat(link.c_str(), &info) != 0) return -1;
  if (!S_ISLNK(info.st_mode)) return 0;
  char target[linkTargetMax + 1];
  const ssize_t length = readlink(link.c_str(), target, linkTargetMax);
  if (size > 0) buffer[0] = '\0';
  if (length < 0) return -1;
  target[length] = '\0';
  const std::string directory = zoneDirectory();
  if (strncmp(target, directory.c_str(), directory.size()) != 0) return -1;
  const char* name = target + directory.size();
  if (strlen(name) + 1 > size) return -1;
  memcpy(buffer, name, strlen(name) + 1);
  return 0;
}

int osel_setTimezone(const char* name) {
  if (name == nullptr || name[0] == '\0' || strstr(name, "..") != nullptr) return -1;
  const std::string zoneFile = zoneDirectory() + name;
  if (access(zoneFile.c_str(), R_OK) != 0) return -1;
  const std::string link = localtimePath();
  if (unlink(link.c_str()) != 0 && errno != ENOENT) return -1;
  return symlink(zoneFile.c_str(), link.c_str()) == 0 ? 0 : -1;
}
