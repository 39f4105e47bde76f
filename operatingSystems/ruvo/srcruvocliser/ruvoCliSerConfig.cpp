#include "ruvoCliSerConfig.h"

#include "ruvoCliSerConfigKeys.h"
#include "ruvoCliSerFs.h"
#include "ruvoCliSerStr.h"
#include "ruvocliserprint.h"
#include "ruvocliserthread.h"
#include "runSettings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <pthread.h>
#include <string>
#include <unistd.h>
#include <vector>

const char* ruvoCliSerConfig__WhoAmI = nullptr;
int32_t iAmTheServer = 0;
const char* ruvoCliSerConfig__LogDir = nullptr;
const char* ruvoCliSerConfig__ConfigDir = nullptr;
const char* ruvoCliSerConfig__MemmoryDir = nullptr;
const char* ruvoCliSerConfig__LibStatDir = nullptr;
const char* ruvoCliSerConfig__CliSerPrint = nullptr;
const char* ruvoCliSerConfig__CliSerPrintOutputFile = nullptr;
const char* ruvoCliSerConfig__CliSerPrintOutputFile2 = nullptr;
const char* ruvoCliSerConfig__CliSerPrintOutputFileThreadInfos = nullptr;
int32_t ruvoCliSerConfig__callersUid = -1;

const char* ruvoCliSerConfig__ServerBindToIpV4Addr = nullptr;
uint16_t ruvoCliSerConfig__ServerBindToPortNo = 41459;
const char* ruvoCliSerConfig__SerLinxBindToIpV4Addr = "0.0.0.0";
uint16_t ruvoCliSerConfig__SerLinxBindToPortNo = 19790;
const char* ruvoCliSerConfig__ClientConnectToIpV4Addr = nullptr;
uint16_t ruvoCliSerConfig__ClientConnectToPortNo = 41459;
uint32_t ruvoCliSerConfig__ClientConnectTimeOut = 6;
uint32_t ruvoCliSerConfig__ClientConnectIfDownAction = 4;
const char* ruvoCliSerConfig__UdsFileName = "/tmp/ruvoSock.uds";
int32_t ruvoCliSerConfig__fifoSchedPriority = 91;

namespace {

constexpr int cannotEnterWorkingDir = 2;
constexpr uint64_t rereadEveryNs = 60ULL * 1000000000ULL;

uint64_t nextReadNs = 0;

const char* join(std::initializer_list<const char*> parts) {
  std::vector<const char*> list(parts);
  list.push_back(nullptr);
  return ruvoCliSerStr__Adder(list.data());
}

const char* productPath(const char* path) { return ruvoCliSerStr__Add(runsettings__productPath(path).c_str(), ""); }

const char* threadName() {
  char name[16];
  if (pthread_getname_np(pthread_self(), name, sizeof name) != 0) return "unknown";
  return ruvoCliSerStr__Add(name, "");
}

std::string inConfigDir(const char* name) { return std::string(ruvoCliSerConfig__ConfigDir) + "/" + name; }

std::string exampleName(const char* keyName) {
  std::string name = inConfigDir(keyName);
  return name.substr(0, name.size() - 4) + ".example.txt";
}

// False when a missing example file cannot be created.
bool readKey(const ruvoCliSerConfigKeys__Key& key) {
  if (FILE* file = std::fopen(inConfigDir(key.name).c_str(), "r")) {
    const std::string word = ruvoCliSerConfigKeys__valueWord(file);
    std::fclose(file);
    if (!word.empty()) key.take(word);
    return true;
  }
  const std::string example = exampleName(key.name);
  if (FILE* file = std::fopen(example.c_str(), "r")) {
    std::fclose(file);
    return true;
  }
  FILE* file = std::fopen(example.c_str(), "w");
  if (!file) return false;
  std::fputs(key.example, file);
  std::fclose(file);
  return true;
}

void formDerivedNames() {
  const char* who = ruvoCliSerConfig__WhoAmI;
  const char* work = ruvoCliSerFs__workingDir;
  ruvoCliSerConfig__MemmoryDir = join({work, "/", "D-memory"});
  ruvoCliSerConfig__LibStatDir = join({work, "/", "D-libinfo"});
  ruvoCliSerConfig__CliSerPrint = join({ruvoCliSerConfig__ConfigDir, "/", "_", who, "_CliSerPrint.txt"});
  ruvoCliSerConfig__CliSerPrintOutputFile = join({ruvoCliSerConfig__LogDir, "/", who, "_CliSerPrint.log"});
  ruvoCliSerConfig__CliSerPrintOutputFile2 = join({ruvoCliSerConfig__LogDir, "/", who, "_CliSerPrintOld.log"});
}

const char* orEmpty(const char* text) { return text ? text : ""; }

void writeConfigLog() {
  const std::string name = std::string(ruvoCliSerConfig__LogDir) + "/" + ruvoCliSerConfig__WhoAmI + "_config.log";
  FILE* log = std::fopen(name.c_str(), "w");
  if (!log) return;
  std::fprintf(log, "\n\n\n");
  std::fprintf(log, "ruvo callers UID                         : >%i<\n", ruvoCliSerConfig__callersUid);
  std::fprintf(log, "\n");
  std::fprintf(log, "ruvo working directory                   : >%s<\n", ruvoCliSerFs__workingDir);
  std::fprintf(log, "ruvo file name path seperator            : >%s<\n", "/");
  std::fprintf(log, "ruvo server binds to ip address          : >%s<\n", orEmpty(ruvoCliSerConfig__ServerBindToIpV4Addr));
  std::fprintf(log, "ruvo server binds to port no             : >%u<\n", unsigned(ruvoCliSerConfig__ServerBindToPortNo));
  std::fprintf(log, "ruvo client connect to server ip address : >%s<\n",
               orEmpty(ruvoCliSerConfig__ClientConnectToIpV4Addr));
  std::fprintf(log, "ruvo client connect to server port no    : >%u<\n",
               unsigned(ruvoCliSerConfig__ClientConnectToPortNo));
  std::fprintf(log, "ruvo client connect to server timeout    : >%u<\n", ruvoCliSerConfig__ClientConnectTimeOut);
  std::fprintf(log, "ruvo client connect to server down action: >%u<\n", ruvoCliSerConfig__ClientConnectIfDownAction);
  std::fprintf(log, "ruvo IPC via UDS file name               : >%s<\n", orEmpty(ruvoCliSerConfig__UdsFileName));
  std::fprintf(log, "ruvo FIFO sched priority                 : >%i<\n", ruvoCliSerConfig__fifoSchedPriority);
  std::fclose(log);
}

}  // namespace

int ruvoCliSerConfig__init(int32_t iAmServer, const char* name, void (*func)()) {
  iAmTheServer = iAmServer;
  if (name) {
    ruvoCliSerConfig__WhoAmI = ruvoCliSerStr__Add(name, "");
  } else if (!ruvoCliSerConfig__WhoAmI) {
    ruvoCliSerConfig__WhoAmI = threadName();
  }

  ruvoCliSerConfig__CliSerPrintOutputFileThreadInfos = productPath("/home/ruvo/threads.c");
  const char* dir = std::getenv("RUVO_WORKINGDIR");
  ruvoCliSerFs__workingDir = dir ? ruvoCliSerStr__Add(dir, "") : productPath("/home/ruvo");
  ruvoCliSerFs__MkDir(ruvoCliSerFs__workingDir);
  if (iAmServer) {
    if (chdir(ruvoCliSerFs__workingDir) != 0) return cannotEnterWorkingDir;
    RUVOCLISERPRINT(ruvocliserprint__channelConfig, "server: ruvo dir is %s - change working dir to this dir",
                    ruvoCliSerFs__workingDir);
  } else {
    RUVOCLISERPRINT(ruvocliserprint__channelConfig, "cliLib: ruvo dir is %s - change not working dir",
                    ruvoCliSerFs__workingDir);
  }
  if (func) func();

  ruvoCliSerConfig__LogDir = join({ruvoCliSerFs__workingDir, "/", "logs"});
  if (std::strcmp(ruvoCliSerConfig__WhoAmI, "Server") == 0) {
    const std::string lastLogs = std::string(ruvoCliSerFs__workingDir) + "/last_logs";
    ruvoCliSerFs__MkDir(lastLogs.c_str());
    ruvoCliSerFs__rename(ruvoCliSerConfig__LogDir, lastLogs.c_str());
  }
  ruvoCliSerConfig__ConfigDir = join({ruvoCliSerFs__workingDir, "/", "config"});
  ruvoCliSerFs__MkDir(ruvoCliSerConfig__LogDir);
  ruvoCliSerFs__MkDir(ruvoCliSerConfig__ConfigDir);
  // Formed ahead of the keys so that the print channels and memory reports
  // have their names even when an example file cannot be written.
  formDerivedNames();

  for (const ruvoCliSerConfigKeys__Key& key : ruvoCliSerConfigKeys__keys) {
    if (!readKey(key)) return 0;
  }
  writeConfigLog();
  ruvoCliSerConfig__dynamicRead();
  return 0;
}

void ruvoCliSerConfig__dynamicRead() {
  const ruvocliserthread__Data* data = ruvocliserthread__dataPtr;
  const uint64_t elapsed = data ? data->elapsedNs : 0;
  if (elapsed < nextReadNs) return;
  nextReadNs = elapsed + rereadEveryNs;
  if (!ruvoCliSerConfig__CliSerPrint) return;
  ruvocliserprint__printToFileSync();
  RUVOCLISERPRINT(ruvocliserprint__channelReread, "ruvoCliSerConfig__dynamicRead() - I am %s", ruvoCliSerConfig__WhoAmI);
  const char kind = data ? data->kind : (iAmTheServer ? 'S' : 'C');
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (FILE* file = std::fopen(ruvoCliSerConfig__CliSerPrint, "r")) {
      ruvocliserprint__read_ConfigFile(ruvoCliSerConfig__WhoAmI, file, ruvoCliSerConfig__CliSerPrint);
      std::fclose(file);
      return;
    }
    FILE* file = std::fopen(ruvoCliSerConfig__CliSerPrint, "w");
    if (!file) return;
    ruvocliserprint__writeConfigFile(kind, file);
    std::fclose(file);
  }
}
