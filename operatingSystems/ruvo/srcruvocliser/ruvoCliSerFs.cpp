#include "ruvoCliSerFs.h"

#include "ruvocliserprint.h"

#include <cstdio>
#include <cstring>
#include <ftw.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int removeEntry(const char* path, const struct stat*, int, struct FTW*) {
  remove(path);
  return 0;
}

std::string numberedName(const char* dir, const char* name, int number) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03i", number);
  return std::string(dir) + "/" + name + digits;
}

}  // namespace

const char* ruvoCliSerFs__workingDir = nullptr;

int ruvoCliSerFs__MkDir(const char* dir) {
  RUVOCLISERPRINT(ruvocliserprint__channelNotice, "mkdir %s", dir);
  mkdir(dir, 0755);
  return 0;
}

int ruvoCliSerFs__RmDir(const char* dir) {
  RUVOCLISERPRINT(ruvocliserprint__channelNotice, "rmdir %s", dir);
  nftw(dir, removeEntry, 16, FTW_DEPTH | FTW_PHYS);
  return 0;
}

int ruvoCliSerFs__rename(const char* from, const char* to) {
  std::rename(from, to);
  return 0;
}

void ruvoCliSerFs__DirNameShift(const char* dir, const char* name, int first, int last) {
  ruvoCliSerFs__RmDir(numberedName(dir, name, last).c_str());
  for (int i = last - 1; i >= first; --i) {
    ruvoCliSerFs__rename(numberedName(dir, name, i).c_str(), numberedName(dir, name, i + 1).c_str());
  }
}
