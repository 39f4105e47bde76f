#include "ruvoconcli.h"

#include <cstdio>
#include <cstring>
#include <pthread.h>
#include <unistd.h>

#include "ruvOCsd.h"
#include "ruvocliserthread.h"
#include "ruvocpthread.h"
#include "ruvocrash.h"
#include "ruvologger.h"

namespace {

constexpr size_t kReadChars = 257;
constexpr size_t kSendBuffer = 512;
constexpr long kLongestWaitUs = 100000;
constexpr useconds_t kTakenPollUs = 10000;

pthread_mutex_t inputMutex = PTHREAD_MUTEX_INITIALIZER;
char inputLine[kReadChars + 1];
bool lineReady = false;
int callFlag = 0;
uint32_t consoleConnection = 0;

bool visible(unsigned char c) { return c > ' ' && c <= '~'; }

// Leading invisible characters go, a run of them after a visible one keeps
// only its first, A to Z are lowered, and an invisible one at the end goes.
void clean(char* line) {
  size_t kept = 0;
  bool afterVisible = false;
  for (const char* c = line; *c; ++c) {
    const unsigned char ch = static_cast<unsigned char>(*c);
    if (visible(ch)) {
      line[kept++] = char(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
      afterVisible = true;
    } else if (afterVisible) {
      line[kept++] = char(ch);
      afterVisible = false;
    }
  }
  if (kept && !visible(static_cast<unsigned char>(line[kept - 1]))) --kept;
  line[kept] = '\0';
}

bool lineTaken() {
  pthread_mutex_lock(&inputMutex);
  const bool taken = !lineReady;
  pthread_mutex_unlock(&inputMutex);
  return taken;
}

// One line at a time: the select loop takes it in its input check.
void* readInput(void*) {
  ruvocliserthread__server_open();
  char line[kReadChars + 1];
  while (std::fgets(line, sizeof line, stdin)) {
    clean(line);
    pthread_mutex_lock(&inputMutex);
    std::memcpy(inputLine, line, sizeof inputLine);
    lineReady = true;
    callFlag = 1;
    pthread_mutex_unlock(&inputMutex);
    while (!lineTaken()) usleep(kTakenPollUs);
  }
  ruvocrash__exit(__FILE__, __LINE__, 0);
}

void workInTimeout(int, void*) {
  pthread_mutex_lock(&inputMutex);
  callFlag = 0;
  if (lineReady) {
    std::printf("\x1b[1A\x1b[2KInput: %s\n", inputLine);
    std::fflush(stdout);
    if (std::strcmp(inputLine, "exit") == 0) {
      pthread_mutex_unlock(&inputMutex);
      ruvocrash__exit(__FILE__, __LINE__, 0);
    }
    if (consoleConnection) {
      // The line, its zero and one byte more.
      char payload[kSendBuffer] = {};
      const size_t length = strnlen(inputLine, sizeof payload - 2);
      std::memcpy(payload, inputLine, length);
      ruvOCCcon__dataWrite(consoleConnection, payload, uint16_t(length + 2));
    }
    lineReady = false;
  }
  pthread_mutex_unlock(&inputMutex);
}

void consoleConnected(uint32_t connection) { consoleConnection = connection; }

void consoleDataIn(uint32_t, uint32_t length, uint8_t* payload) {
  const char* text = reinterpret_cast<const char*>(payload);
  std::printf("%.*s\n", int(strnlen(text, length)), text);
  std::fflush(stdout);
}

void consoleClosed(uint32_t connection) {
  if (consoleConnection == connection) consoleConnection = 0;
}

}  // namespace

RuvOCCconFuncs ruvoconcli__getFuncs() { return RuvOCCconFuncs{consoleConnected, consoleDataIn, consoleClosed}; }

void ruvoconcli__start() {
  ruvOCsd__setSelectTimeOutMax(kLongestWaitUs);
  ruvOCsd__setSelectTimeOutFunc(&callFlag, workInTimeout, nullptr);
  RuvocpthreadRequest* request = ruvocpthread__getCreateStorage();
  if (!request) return;
  std::snprintf(request->name, sizeof request->name, "%s", "stdinReadThread");
  request->start = readInput;
  int result = ruvocpthread__create(request);
  if (result) RUVOLOG('d', "ruvocpthread__create() => %i\n", result);
}
