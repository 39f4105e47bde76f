#include "oseldrzsoc.h"

#include "oselappname.h"
#include "oselramlog.h"
#include "oseltrace.h"
#include "runSettings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <syslog.h>

namespace {

const char source[] = "oseldrzsoc";
const int exitValueUnknown = 214;

struct KnownModel {
  const char* text;
  uint32_t type;
  const char* logFormat;
  int logLine;
};

const KnownModel knownModels[] = {
    {"Cavium ThunderX CN81XX board", oseldrzsocModelCn81xx, "[%s]: %5i oseldrzsoc - modelTypeQAVRWith81xx\n", 176},
    {"CN9130-DLQ8", oseldrzsocModelCn9130, "[%s]: %5i oseldrzsoc - modelTypeQAVRWith9130\n", 191},
    {"CN9130-CRB-A", oseldrzsocModelCn9130TestBoard, "[%s]: %5i oseldrzsoc - modelTypeQAVRWith9130TestBoard\n",
     206},
};

char modelName[256];
uint32_t modelType = oseldrzsocModelUnknown;
int exitValue = 0;
bool firstReport = true;

void logNotice(const char* format, int line) {
  char text[256];
  snprintf(text, sizeof text, format, osLibApplicationName(), line);
  syslog(LOG_NOTICE, "%s", text);
  runsettings__copySyslogLine(text);
}

void readModelName() {
  const std::string path = runsettings__productPath("/proc/device-tree/model");
  oselTrace__Printf(source, 133, "fp = fopen(\"%s\", \"r\")", path.c_str());
  FILE* file = fopen(path.c_str(), "r");
  if (file == nullptr) return;
  oselTrace__Printf(source, 150, "if (fp != NULL) == true");
  const size_t length = fread(modelName, 1, sizeof modelName - 1, file);
  modelName[length] = '\0';
  oselTrace__Printf(source, 154, "read model name >%s<", modelName);
  oselTrace__Printf(source, 156, "  feof  (fp) => %i", feof(file));
  oselTrace__Printf(source, 157, "  ferror(fp) => %i", ferror(file));
  const int closed = fclose(file);
  oselTrace__Printf(source, 160, "  fclose(fp) => %i", closed);
}

[[noreturn]] void endOnUnknownModel() {
  oselramlog__printf("    CPU INFO: exit(4096)!!! check /proc/device-tree/model\n");
  exit(oseldrzsocExitUnknownModel);
}

}  // namespace

void oseldrzsoc__doStaticInitialisaion() {
  oselTrace__Printf(source, 126, "Start: %s", " ");
  readModelName();
  for (const KnownModel& known : knownModels) {
    if (strstr(modelName, known.text) == nullptr) continue;
    modelType = known.type;
    logNotice(known.logFormat, known.logLine);
    break;
  }
  if (modelType == oseldrzsocModelUnknown) exitValue = exitValueUnknown;
  oselTrace__Printf(source, 216, "  modelType is %i", static_cast<int>(modelType));
}

bool oseldrzsoc__checkIf9130() {
  if (exitValue != 0) {
    oselramlog__printf("    CPU INFO: exit value set!!! exit_value=%i\n", exitValue);
    endOnUnknownModel();
  }
  if (modelType == oseldrzsocModelUnknown) {
    oselramlog__printf("    CPU INFO: modelType unknown!!! modelName=>%s<\n", modelName);
    endOnUnknownModel();
  }
  if (firstReport) {
    static const char* const reports[] = {"", "    CPU INFO: 81xx\n", "    CPU INFO: 9130\n",
                                          "    CPU INFO: 9130 test  board\n"};
    oselramlog__printf("%s", reports[modelType]);
    firstReport = false;
  }
  return modelType == oseldrzsocModelCn9130 || modelType == oseldrzsocModelCn9130TestBoard;
}

uint32_t oseldrzsoc__modelType() { return modelType; }
