#include "oselbuildinfo.h"

#include "runSettings.h"

#include <cstdio>
#include <cstring>
#include <glob.h>
#include <string>
#include <unistd.h>

namespace {

const char callManagerProgram[] = "zorp";
const char thisSource[] = "/refsys/modules/core_if/osel/layer/oselbuildinfo.cpp";

// The directory in which the build ran: this file's path without its place
// in the tree.
std::string buildBase() {
  const std::string file = __FILE__;
  const size_t tail = strlen(thisSource);
  if (file.size() < tail || file.compare(file.size() - tail, tail, thisSource) != 0) return file;
  return file.substr(0, file.size() - tail);
}

void appendFile(const char* from, FILE* to) {
  FILE* in = fopen(from, "r");
  if (in == nullptr) return;
  char block[4096];
  size_t length = 0;
  while ((length = fread(block, 1, sizeof block, in)) > 0) fwrite(block, 1, length, to);
  fclose(in);
}

// The build files of the previous run, collected into one and removed.
void collectPreviousFiles() {
  const std::string crash = runsettings__productPath("/home/orbalin/crash/");
  glob_t found{};
  if (glob((crash + "build_*.log").c_str(), 0, nullptr, &found) == 0) {
    FILE* old = fopen((crash + "old.build_xxxx.log").c_str(), "a");
    for (size_t index = 0; index < found.gl_pathc; ++index) {
      if (old != nullptr) appendFile(found.gl_pathv[index], old);
      unlink(found.gl_pathv[index]);
    }
    if (old != nullptr) fclose(old);
  }
  globfree(&found);
}

}  // namespace

int oselorbl__createStrings(const char* programName) {
  if (programName == nullptr || strchr(programName, '/') != nullptr) return 0;
  if (strcmp(programName, callManagerProgram) == 0) collectPreviousFiles();
  const std::string strings[] = {"ORBALINBUILD_VER=1",   "ORBALINBUILDARCH=arm64",
                                 "ORBALINBUILDDVAR=",    "ORBALINBUILDBASE=" + buildBase(),
                                 "ORBALINBUILDPLAT=drz", "ORBALINBUILDFLAV=rom"};
  const std::string path =
      runsettings__productPath("/home/orbalin/crash/build_") + programName + ".log";
  FILE* file = fopen(path.c_str(), "w");
  if (file == nullptr) return 0;
  fprintf(file, "\n#        file name %s\n# application name %s\n\n", path.c_str(), programName);
  for (const std::string& text : strings) fprintf(file, "%s\n", text.c_str());
  fprintf(file, "\n");
  return fclose(file);
}
