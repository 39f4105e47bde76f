// Single lines to the system log through the logger command named in
// "./logger.txt". The command runs without a shell, so no character of the
// line is interpreted.

#include "ruvocliserprint.h"
#include "ruvocliserthread.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

int32_t ruvocliserprint__withSyslog = 1;
int32_t ruvocliserprint__withSyslogCliInit = 1;

namespace {

constexpr size_t commandSize = 300;

bool firstCall = true;
char command[commandSize];
size_t commandLength = 0;
char tag[5] = "xxxx";

// Only a file of the program's own user that nobody else may change names a
// command to run.
bool trustworthy(int fd) {
  struct stat info;
  return fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid() &&
         (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

void readCommand() {
  const int fd = open("./logger.txt", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  if (trustworthy(fd)) {
    const ssize_t got = read(fd, command, commandSize - 1);
    size_t length = got > 0 ? size_t(got) : 0;
    for (size_t i = 0; i < length; ++i) {
      if (uint8_t(command[i]) < 0x20) length = i;
    }
    command[length] = '\0';
    commandLength = length;
    ruvocliserprint__withSyslog = 1;
  }
  close(fd);
}

std::vector<std::string> commandWords() {
  std::vector<std::string> words;
  std::string word;
  for (size_t i = 0; i <= commandLength; ++i) {
    if (i == commandLength || command[i] == ' ') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += command[i];
    }
  }
  return words;
}

void run(const std::string& argument) {
  std::vector<std::string> words = commandWords();
  if (words.empty()) return;
  words.push_back(argument);
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child;
  if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return;
  int status;
  waitpid(child, &status, 0);
}

}  // namespace

void ruvocliserprint__SyslogCliInit(const char* name) {
  ruvocliserprint__withSyslogCliInit = 0;
  if (!name) name = "";
  if (std::strcmp(name, "ruvoStat") == 0) name = "stat";
  const size_t length = strnlen(name, 4);
  std::memcpy(tag, name, length);
  tag[length] = '\0';
}

void ruvocliserprint__Syslog(const char* file, int line, const char* fmt, ...) {
  if (firstCall) {
    firstCall = false;
    ruvocliserprint__withSyslog = 0;
    readCommand();
  }
  if (commandLength == 0) return;
  char argument[commandSize];
  const int used = std::snprintf(argument, sizeof argument, "%5i %s %4i %-20s ", int(gettid()), tag, line, file);
  if (used >= 0 && size_t(used) < sizeof argument) {
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(argument + used, sizeof argument - size_t(used), fmt, args);
    va_end(args);
  }
  // The whole command line, command, blank and argument, has at most 299 characters.
  const size_t room = commandLength + 2 < commandSize ? commandSize - 2 - commandLength : 0;
  argument[std::min(room, sizeof argument - 1)] = '\0';
  run(argument);
}
